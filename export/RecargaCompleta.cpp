/*
 * Reloads one terminal table whole from the central database, in the form its parameters pick. The
 * single-row form copies one configuration row and returns. For every other form, recargaCompleta
 * runs the table's emptying statements, then either upserts every central row through gravaTodas
 * or copies the table with CopiaTabela, and finally calls the dentroDaRecarga hook. When
 * recargaEmTransacao is set, all of this shares one terminal transaction, and it is confirmed only
 * after every step has returned. gravaTodas fetches each terminal row by the central row's key and
 * hands both rows to GravaRegistro; outside a transaction, each row goes through executaEntrada,
 * whose result decides whether the reload counts as complete.
 */
#include "export/RecargaCompleta.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "db/RowSource.h"
#include "db/Transacao.h"
#include "export/CopiaTabela.h"
#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "ui/UserInterface.h"

#include <optional>

namespace qv {

namespace {

// The single-row tables: the first central row onto the terminal's first
// row, or onto a new one. "First" is the lowest key, the same every run.
bool copiaLinhaUnica(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    AmbienteExportacao& ambiente = estado.ambiente;
    const QString ordem = QStringLiteral(" order by ") + tabela.chave;
    const db::Result central = ambiente.central.executa(tabela.sqlCentral + ordem);
    // No central row: nothing to copy, rather than a row of nothing.
    if (central.linhas() == 0) return true;
    const db::Result terminal = ambiente.terminal.executa(tabela.sqlTerminal + ordem);
    db::RowEditor alvo(ambiente.terminal, tabela.tabela);
    GravaRegistro(ambiente, alvo, terminal, central, 0, tabela.exclusoes);
    return true;
}

long long contaTerminal(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    // The count statement must return one row whose first column is the total; the CopiaSeVazia
    // case compares it with zero.
    return estado.ambiente.terminal.executa(tabela.sqlContagem).valor(0, 0).toLongLong();
}

} // namespace

db::Result abreCentralInteira(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    return db::RowSource(estado.ambiente.central, tabela.sqlCentral, tabela.chaveDasFontes())
        .abreTudo();
}

bool gravaTodas(EstadoExportacao& estado, const ParametrosTabela& tabela, const db::Result& central,
                bool paraNaPrimeiraFalha) {
    AmbienteExportacao& ambiente = estado.ambiente;
    const db::RowSource terminal(ambiente.terminal, tabela.sqlTerminal, tabela.chaveDasFontes());
    db::RowEditor alvo(ambiente.terminal, tabela.tabela, {tabela.chave});
    // Each key value is read as an integer to look up the terminal row, so the key column must be
    // numeric.
    const int k = central.indiceColuna(tabela.chave);
    // The progress bar is sized to the row count and advances once per row, failed rows included.
    if (!tabela.semProgresso) ambiente.ui.IniciaProgresso(central.linhas());
    bool completo = true;
    for (int i = 0; i < central.linhas(); ++i) {
        // Inside a transaction the reload is one step; otherwise each row is.
        if (!paraNaPrimeiraFalha && ambiente.interrompido()) return false;
        const long long codigo = central.valor(i, k).toLongLong();
        const auto grava = [&] {
            GravaRegistro(ambiente, alvo, terminal.abrePorChave(codigo), central, i,
                          tabela.exclusoes);
            return true;
        };
        if (paraNaPrimeiraFalha)
            grava();
        else if (!executaEntrada(estado, tabela, {true, codigo, &central, i}, grava))
            completo = false;
        if (!tabela.semProgresso) ambiente.ui.AvancaProgresso();
    }
    return completo;
}

bool recargaCompleta(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    if (tabela.recarga == FormaRecarga::LinhaUnica) return copiaLinhaUnica(estado, tabela);
    AmbienteExportacao& ambiente = estado.ambiente;
    std::optional<db::Transacao> unidade;
    // The transaction is opened before the emptying statements, so deletion and rewrite share one
    // unit, and gravaTodas is told to raise on the first failure.
    if (tabela.recargaEmTransacao) unidade.emplace(ambiente.terminal);
    for (const QString& comando : tabela.esvaziamento)
        ambiente.terminal.executa(comando);

    const bool emUnidade = unidade.has_value();
    bool completo = true;
    switch (tabela.recarga) {
    case FormaRecarga::EsvaziaEGrava:
    case FormaRecarga::GravaTodas:
        completo = gravaTodas(estado, tabela, abreCentralInteira(estado, tabela), emUnidade);
        break;
    case FormaRecarga::CaixaPropria: {
        // Only the terminal's own row: another terminal's row never arrives.
        const db::RowSource central(ambiente.central, tabela.sqlCentral, tabela.chaveDasFontes());
        completo = gravaTodas(estado, tabela, central.abrePorChave(ambiente.codcaixa), emUnidade);
        break;
    }
    case FormaRecarga::CopiaSeVazia:
        // An empty terminal table is copied whole; otherwise the rows are upserted. The copy path
        // leaves completo true.
        if (contaTerminal(estado, tabela) == 0)
            CopiaTabela(ambiente, tabela.tabela, tabela.sqlCentral);
        else
            completo = gravaTodas(estado, tabela, abreCentralInteira(estado, tabela), emUnidade);
        break;
    case FormaRecarga::Substitui:
        CopiaTabela(ambiente, tabela.tabela, tabela.sqlCentral);
        break;
    // This form already returned above; it is listed so the switch names every form.
    case FormaRecarga::LinhaUnica:
        break;
    }
    // The hook runs before confirma, so in a transactional reload it shares the unit with the
    // emptying and the writes.
    if (tabela.dentroDaRecarga) tabela.dentroDaRecarga(estado);
    if (unidade) unidade->confirma();
    return completo;
}

} // namespace qv
