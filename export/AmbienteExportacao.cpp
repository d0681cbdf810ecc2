/*
 * Passes each of the export's records to the cycle record under this terminal's code. When no
 * record is attached (estadoCaixas null), every call does nothing.
 */
#include "export/AmbienteExportacao.h"

#include "connections/EstadoCaixas.h"

namespace qv {

void AmbienteExportacao::registraErro(const QString& tabela, const QString& mensagem) const {
    if (estadoCaixas) estadoCaixas->erroExportacao(codcaixa, tabela, mensagem);
}

void AmbienteExportacao::registraFalhaEntrada(const QString& tabela, long long codigo,
                                              const QString& mensagem) const {
    // Failures are filed under the export side, apart from import failures of the same terminal.
    if (estadoCaixas)
        estadoCaixas->falhaItem(codcaixa, LadoCiclo::Exportacao, tabela, codigo, mensagem);
}

void AmbienteExportacao::registraPendentes(const QString& tabela, long long quantidade) const {
    if (estadoCaixas) estadoCaixas->pendentesExportacao(codcaixa, tabela, quantidade);
}

} // namespace qv
