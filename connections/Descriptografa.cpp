/*
 * Undoes the settings file's password scrambling: XOR with a repeating key, per 16-bit character.
 */
#include "connections/Descriptografa.h"

namespace qv {

QString Descriptografa(const QString& texto, const QString& chave) {
    if (chave.isEmpty()) return texto;
    QString resultado(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        const char16_t k = chave.at(i % chave.size()).unicode();
        // Equal characters would XOR to zero, so they stay.
        resultado[i] = QChar(c == k ? c : static_cast<char16_t>(c ^ k));
    }
    return resultado;
}

} // namespace qv
