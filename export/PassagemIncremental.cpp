#include "export/PassagemIncremental.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "db/RowSource.h"
#include "export/ApagaRegistro.h"
#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

struct Fontes {
    db::RowSource central;
    db::RowSource terminal;
    db::RowEditor alvo;
    QStringList exclusoes;
};

bool aplicaEntrada(EstadoExportacao& estado, const ParametrosTabela& tabela, Fontes& fontes, long long codigo,
                   bool deletado, db::Result& central) {
    AmbienteExportacao& ambiente = estado.ambiente;
    const db::Result terminal = fontes.terminal.abrePorChave(codigo);
    central = fontes.central.abrePorChave(codigo);
    if (!deletado && central.linhas() > 0) {
        GravaRegistro(ambiente, fontes.alvo, terminal, central, 0, fontes.exclusoes, tabela.ajusteIncremental);
        return true;
    }
    // A deletion, or a key the central table no longer has.
    bool sucesso = true;
    if (tabela.antesDeApagar && !tabela.antesDeApagar(estado, codigo)) sucesso = false;
    switch (tabela.exclusao) {
    case FormaExclusao::D1:
        apagaSePresente(fontes.alvo, terminal);
        break;
    case FormaExclusao::D2:
        if (!ApagaRegistro(fontes.alvo, terminal, tabela.nomeFonteTerminal, ambiente.log)) sucesso = false;
        break;
    case FormaExclusao::Nenhuma:
        break;
    }
    return sucesso;
}

} // namespace

ResultadoPassagem passagemIncremental(EstadoExportacao& estado, const ParametrosTabela& tabela, long long versao) {
    AmbienteExportacao& ambiente = estado.ambiente;
    const db::Result entradas = ambiente.central.executa(tabela.sqlChangeLog, {{QStringLiteral("id"), versao}});
    if (!tabela.semProgresso) ambiente.ui.IniciaProgresso(entradas.linhas());
    Fontes fontes{db::RowSource(ambiente.central, tabela.sqlCentral, tabela.chaveDasFontes()),
                  db::RowSource(ambiente.terminal, tabela.sqlTerminal, tabela.chaveDasFontes()),
                  db::RowEditor(ambiente.terminal, tabela.tabela, {tabela.chave}),
                  tabela.exclusoes + tabela.exclusoesIncremental};
    const int colunaCodigo = entradas.indiceColuna(QStringLiteral("codigo"));
    const int colunaDeletado = entradas.indiceColuna(QStringLiteral("deletado"));
    ResultadoPassagem resultado{entradas.linhas(), true};
    for (int i = 0; i < entradas.linhas(); ++i) {
        if (ambiente.interrompido()) return {entradas.linhas(), false};
        const long long codigo = entradas.valor(i, colunaCodigo).toLongLong();
        const bool deletado = entradas.valor(i, colunaDeletado).toBool();
        // A terminal receives its own caixa row alone.
        const bool alheia = tabela.recarga == FormaRecarga::CaixaPropria && codigo != ambiente.codcaixa;
        if (!alheia) {
            db::Result central;
            const FalhaEntrada falha{true, codigo, &central, 0};
            if (!executaEntrada(estado, tabela, falha,
                                [&] { return aplicaEntrada(estado, tabela, fontes, codigo, deletado, central); }))
                resultado.completo = false;
        }
        if (!tabela.semProgresso) ambiente.ui.AvancaProgresso();
    }
    return resultado;
}

} // namespace qv
