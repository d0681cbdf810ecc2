#include "export/ExportaTabela.h"

#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "export/PassagemIncremental.h"
#include "export/RecargaCompleta.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"

namespace qv {

void exportaTabela(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    if (tabela.exportadorProprio) {
        tabela.exportadorProprio(estado, tabela);
        return;
    }
    const Versao versao = *tabela.versao;
    const long long held = estado.versoes[versao];
    const long long maximo = estado.maximos.valores[versao];
    if (held >= maximo) return;
    const bool recarga = held == -1 || tabela.recarga == FormaRecarga::F4 ||
                         tabela.recarga == FormaRecarga::LinhaUnica;
    const VetorVersoes antes = estado.versoes;
    try {
        if (!tabela.statusSoNaRecarga || held == -1) estado.ambiente.ui.MostraStatus(tabela.status);
        const bool completo = recarga ? recargaCompleta(estado, tabela) : passagemIncremental(estado, tabela, held);
        if (completo && estado.maximos.firmes) estado.versoes[versao] = maximo;
    } catch (const ErroLog&) {
        throw;
    } catch (const std::exception& erro) {
        estado.versoes = antes;
        registraFalha(estado, tabela, mensagemDe(erro), {});
    }
}

} // namespace qv
