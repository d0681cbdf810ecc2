#include "export/GravaRegistro.h"

#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/AmbienteExportacao.h"
#include "export/CopiaRegistro.h"
#include "export/ErroExportacao.h"

namespace qv {

void GravaRegistro(const AmbienteExportacao& ambiente, db::RowEditor& alvo, const db::Result& terminal,
                   const db::Result& central, int linha, const QStringList& exclusoes,
                   const AjusteAntesDeGravar& ajuste) {
    if (terminal.linhas() == 0)
        alvo.insere();
    else
        alvo.edita(terminal, 0);
    QString coluna;
    if (!CopiaRegistro(alvo, central, linha, exclusoes, &coluna)) {
        // Half a row is never written: the entry fails and is tried again.
        alvo.cancela();
        ambiente.avisa(coluna);
        throw ErroColuna(coluna);
    }
    if (ajuste) ajuste(alvo, central, linha);
    alvo.aplica();
}

} // namespace qv
