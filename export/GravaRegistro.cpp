/*
 * Copies one central row into a RowEditor. preparaRegistro opens a new or an edited row, copies
 * the columns directly or through a MapaCopia, and cancels and throws when a copy stops at a
 * column. The table's hook runs last. GravaRegistro is preparaRegistro followed by the write.
 */
#include "export/GravaRegistro.h"

#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/AmbienteExportacao.h"
#include "export/CopiaRegistro.h"
#include "export/ErroExportacao.h"

namespace qv {

void GravaRegistro(const AmbienteExportacao& ambiente, db::RowEditor& alvo,
                   const db::Result& terminal, const db::Result& central, int linha,
                   const QStringList& exclusoes, const AjusteAntesDeGravar& ajuste) {
    // The terminal result is opened by key, so it has at most the one row 0; an empty result gives
    // -1, which means insert.
    preparaRegistro(ambiente, alvo, terminal, terminal.linhas() == 0 ? -1 : 0, central, linha,
                    exclusoes, ajuste);
    alvo.aplica();
}

void preparaRegistro(const AmbienteExportacao& ambiente, db::RowEditor& alvo,
                     const db::Result& terminal, int linhaTerminal, const db::Result& central,
                     int linha, const QStringList& exclusoes, const AjusteAntesDeGravar& ajuste,
                     MapaCopia* mapa) {
    if (linhaTerminal < 0)
        alvo.insere();
    else
        alvo.edita(terminal, linhaTerminal);
    QString coluna;
    const bool copiou =
        mapa ? copiaMapeada(alvo, central, linha, mapa->para(alvo, central, exclusoes), &coluna)
             : CopiaRegistro(alvo, central, linha, exclusoes, &coluna);
    if (!copiou) {
        // Half a row is never written: the entry fails and is tried again.
        alvo.cancela();
        ambiente.avisa(coluna);
        throw ErroColuna(coluna);
    }
    // The hook runs after the copy, so it sees the copied values; pisoNumeroInicioNf compares
    // against them.
    if (ajuste) ajuste(alvo, central, linha);
}

} // namespace qv
