/*
 * Implements the console UserInterface. Each message goes to its stream with a flush, then to the
 * log callback once one is set. Status goes to standard output, alerts are written only when of
 * the press-ESC kind, and every question is answered false.
 */
#include "ui/ConsoleUserInterface.h"

#include "platform/Erro.h"

namespace qv {

void ConsoleUserInterface::escreve(const QString& texto) {
    std::fprintf(saida_, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(saida_);
    // Until defineRegistro is called, messages only reach the console.
    if (!registro_) return;
    try {
        registro_(contexto_, texto);
    } catch (const Erro& e) {
        std::fprintf(saida_, "%s\n", e.mensagem().toLocal8Bit().constData());
    }
}

void ConsoleUserInterface::MostraStatus(const QString& texto) {
    // Writes to stdout rather than saida_, and skips empty texts.
    if (!texto.isEmpty()) std::fprintf(stdout, "%s\n", texto.toLocal8Bit().constData());
}

bool ConsoleUserInterface::MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString&,
                                        const QString&) {
    // Only the press-ESC kind is written. Every alert returns false, the same as not confirming.
    if (tipo == TTipoAlerta::TAPressioneESC) escreve(texto);
    return false;
}

void ConsoleUserInterface::MostraErroPadrao(const QString& mensagem) {
    escreve(mensagem);
}

} // namespace qv
