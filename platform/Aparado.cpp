/*
 * Skips every code unit up to U+0020 from both ends and returns what lies between; all-blank text
 * gives an empty string.
 */
#include "platform/Aparado.h"

namespace qv {

QString aparado(const QString& texto) {
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace qv
