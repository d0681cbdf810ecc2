/*
 * Checks, table by table, that a terminal's exported master data matches the central rows the
 * export would send it, and can mark differing tables for a full reload. confereTabelaCadastro
 * reads the terminal's version and rows, then the central change log and rows, and turns
 * comparaCadastro's result into a SituacaoCadastro. confereCadastrosCaixa fills tabelas in the
 * order of regrasCadastro() and rechecks only the differing ones after one wait. reparaCadastros
 * relies on that shared order to pair each table with its rule.
 */
#include "conferencia/ConfereCadastros.h"

#include "conferencia/RegrasCadastro.h"
#include "conferencia/TransacaoLeitura.h"
#include "db/ClasseTipo.h"
#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowSource.h"
#include "export/ParametrosTabela.h"
#include "export/VersoesTerminal.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"

#include <QThread>

#include <algorithm>

namespace qv {

namespace {

// Every Versao passed here is expected to have its entry in colunasVersao().
const ColunaVersao& colunaDe(Versao versao) {
    const auto& colunas = colunasVersao();
    return *std::find_if(colunas.begin(), colunas.end(),
                         [versao](const ColunaVersao& c) { return c.versao == int(versao); });
}

// As CarregaVersoes reads it: no own row, -1; NULL, 0.
long long versaoNoCaixa(db::Connection& terminal, long long codcaixa, Versao versao) {
    const db::Result linha =
        terminal.executa(sqlVersoesTerminal(), {{QStringLiteral("codcaixa"), codcaixa}});
    if (linha.linhas() == 0) return -1;
    const QString coluna = QString::fromLatin1(colunaDe(versao).coluna);
    return db::lerNaClasse(linha.valor(0, coluna), db::ClasseTipo::Inteiro, coluna).toLongLong();
}

// Gives one side's rows as a whole Result, either from the plain statement or from a RowSource
// keyed on chaveFontes.
db::Result leInteira(db::Connection& conexao, const RegraCadastro& regra, const QString& sql) {
    // The single-row tables: the first row by key, as the export takes it.
    if (regra.linhaUnica) return conexao.executa(sql + QStringLiteral(" order by ") + regra.chave);
    return db::RowSource(conexao, sql, regra.chaveFontes).abreTudo();
}

struct Pendencia {
    QString tabelaInteira; // not empty: the whole table travels next cycle
    // Own keys changed centrally above the terminal's version. They are left out of the
    // comparison.
    std::set<long long> chaves;
};

// What the next cycle sends this terminal, by the mode rule.
Pendencia pendencia(db::Connection& central, const RegraCadastro& regra, long long versao) {
    Pendencia p;
    // The terminal's version is compared with this change log's ids, so both count on the same
    // scale.
    const QString log = QString::fromLatin1(colunaDe(*regra.versao()).changeLog);
    const long long maximo =
        central.executa(QStringLiteral("select coalesce(max(id), 0) from %1").arg(log))
            .valor(0, 0)
            .toLongLong();
    // A version of 150 against a highest id of 150 leaves nothing pending. An empty log gives 0
    // here.
    if (versao >= maximo) return p;
    // -1 comes from a terminal without its own caixa row or one reset by reparaCadastros. The
    // whole table then travels, so no rows are compared.
    if (versao < 0) {
        p.tabelaInteira = QStringLiteral("recarga completa no próximo ciclo");
        return p;
    }
    // A table not sent by key goes whole as soon as any change is pending.
    if (!regra.porChave()) {
        p.tabelaInteira =
            QStringLiteral("alterações ainda não enviadas; o próximo ciclo envia a tabela inteira");
        return p;
    }
    // Version 120 with log ids up to 150 collects the distinct codigo of ids 121 to 150. NULL
    // codes are skipped.
    const db::Result r =
        central.executa(QStringLiteral("select distinct codigo from %1 where id > :id").arg(log),
                        {{QStringLiteral("id"), versao}});
    for (int i = 0; i < r.linhas(); ++i)
        if (!r.nulo(i, 0)) p.chaves.insert(r.valor(i, 0).toLongLong());
    return p;
}

} // namespace

int ConferenciaCadastrosCaixa::contagem(SituacaoCadastro situacao) const {
    return int(
        std::count_if(tabelas.begin(), tabelas.end(),
                      [situacao](const ConferenciaTabela& t) { return t.situacao == situacao; }));
}

ConferenciaTabela confereTabelaCadastro(db::Connection& terminal, db::Connection& central,
                                        long long codcaixa, const RegraCadastro& regra) {
    ConferenciaTabela resultado;
    resultado.tabela = regra.tabela->tabela;
    try {
        // Stays 0 for tables without a version. pendencia is then not called, so no key is left
        // out.
        long long versao = 0;
        db::Result doCaixa;
        {
            // The version and the rows come from one snapshot, so they agree with each other.
            const TransacaoLeitura leitura(terminal);
            if (regra.versao()) versao = versaoNoCaixa(terminal, codcaixa, *regra.versao());
            doCaixa = leInteira(terminal, regra, regra.sqlTerminal);
        }
        Pendencia pendente;
        db::Result daCentral;
        {
            const TransacaoLeitura leitura(central);
            if (regra.versao()) pendente = pendencia(central, regra, versao);
            // Returning here also ends the central read scope. A table reloaded whole has nothing
            // meaningful to compare.
            if (!pendente.tabelaInteira.isEmpty()) {
                resultado.situacao = SituacaoCadastro::Aguardando;
                resultado.tabelaInteira = pendente.tabelaInteira;
                return resultado;
            }
            // Only the terminal's own caixa row ever reaches it.
            daCentral = regra.soCaixaProprio
                            ? db::RowSource(central, regra.sqlCentral, regra.chaveFontes)
                                  .abrePorChave(codcaixa)
                            : leInteira(central, regra, regra.sqlCentral);
        }
        // The pending keys go to comparaCadastro with both sides. Its aguardando count feeds the
        // choice below.
        resultado.comparacao = comparaCadastro(regra, doCaixa, daCentral, pendente.chaves);
        // Difere wins over Aguardando: one differing row and three waiting ones still give Difere.
        // Confere is chosen only when nothing differs or waits.
        resultado.situacao = resultado.comparacao.difere()         ? SituacaoCadastro::Difere
                             : resultado.comparacao.aguardando > 0 ? SituacaoCadastro::Aguardando
                                                                   : SituacaoCadastro::Confere;
    } catch (const std::exception& e) {
        // Erro carries no comparison, only the trimmed message.
        resultado.situacao = SituacaoCadastro::Erro;
        resultado.erro = mensagemDe(e).trimmed();
    }
    return resultado;
}

ConferenciaCadastrosCaixa confereCadastrosCaixa(db::Connection& terminal, db::Connection& central,
                                                const TRegistroCaixa& caixa, int esperaMs) {
    ConferenciaCadastrosCaixa resultado;
    resultado.caixa = caixa;
    // tabelas follows this order, so the recheck below and reparaCadastros both index rule and
    // table by the same i.
    const std::vector<RegraCadastro>& regras = regrasCadastro();
    for (const RegraCadastro& regra : regras)
        resultado.tabelas.push_back(
            confereTabelaCadastro(terminal, central, caixa.codcaixa, regra));
    // One wait for all the tables that differ, then each of them again.
    if (resultado.contagem(SituacaoCadastro::Difere) == 0) return resultado;
    // A negative wait is clamped to 0 before the unsigned cast, so -5 sleeps 0 ms instead of
    // wrapping to a huge value.
    QThread::msleep(static_cast<unsigned long>(std::max(esperaMs, 0)));
    // Each recheck replaces the earlier entry in place, so a table that now matches or waits
    // leaves Difere.
    for (size_t i = 0; i < regras.size(); ++i)
        if (resultado.tabelas[i].situacao == SituacaoCadastro::Difere)
            resultado.tabelas[i] =
                confereTabelaCadastro(terminal, central, caixa.codcaixa, regras[i]);
    return resultado;
}

void reparaCadastros(db::Connection& terminal, ConferenciaCadastrosCaixa& conferencia,
                     LogArquivo& log) {
    const QString contexto =
        QStringLiteral("ConfereCadastros - Caixa:") + conferencia.caixa.numerocaixa;
    const std::vector<RegraCadastro>& regras = regrasCadastro();
    // Walks only the indices present in both lists.
    for (size_t i = 0; i < conferencia.tabelas.size() && i < regras.size(); ++i) {
        ConferenciaTabela& tabela = conferencia.tabelas[i];
        if (tabela.situacao != SituacaoCadastro::Difere) continue;
        const RegraCadastro& regra = regras[i];
        // A table without a version has nothing to reset, but its note is still logged.
        if (!regra.versao()) {
            tabela.reparo = QStringLiteral(
                "tabela sem versão: o próximo ciclo a compara e a recarrega sozinho");
        } else {
            const QString coluna = QString::fromLatin1(colunaDe(*regra.versao()).coluna);
            try {
                // The old value is read first only for the report: 150 is reported as going from
                // 150 to -1.
                const long long antes =
                    versaoNoCaixa(terminal, conferencia.caixa.codcaixa, *regra.versao());
                const db::Result r = terminal.executa(
                    QStringLiteral("update caixa set %1 = -1 where codcaixa = :codcaixa")
                        .arg(coluna),
                    {{QStringLiteral("codcaixa"), conferencia.caixa.codcaixa}});
                // No updated row means the terminal has no own caixa row. versaoNoCaixa then
                // already reads -1 for every versioned table.
                if (r.afetadas() == 0) {
                    tabela.reparo = QStringLiteral(
                        "o caixa não tem a própria linha em caixa: o próximo ciclo já "
                        "recarrega todas as tabelas");
                } else {
                    tabela.reparo =
                        QStringLiteral(
                            "%1 de %2 para -1: o próximo ciclo recarrega a tabela inteira")
                            .arg(coluna)
                            .arg(antes);
                    // Rows that exist only on the terminal survive a reload unless the rule's
                    // reload empties the table first, so the note counts them.
                    if (tabela.comparacao.soNoCaixa > 0 && !regra.recargaEsvazia())
                        tabela.reparo +=
                            QStringLiteral(
                                "; a recarga não apaga as %1 linha(s) que só o caixa tem")
                                .arg(tabela.comparacao.soNoCaixa);
                }
            } catch (const std::exception& e) {
                // A failed read or update is noted for this table, and the loop goes on with the
                // next one.
                tabela.reparo = QStringLiteral("não reparado: ") + mensagemDe(e).trimmed();
            }
        }
        // Every differing table gets one log line, whether it was repaired, skipped or failed.
        log.GravaLog(contexto, tabela.tabela + QStringLiteral(": ") + tabela.reparo);
    }
}

} // namespace qv
