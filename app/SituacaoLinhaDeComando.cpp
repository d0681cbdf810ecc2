/*
 * Runs --situacao: reads the offline terminal list, the situations kept for them and the sync
 * period from the central database in one read-only transaction. It then passes them to
 * relatorioSituacao and prints its lines. A database error or an invalid port instead prints a
 * single unknown-situation line and returns 3.
 */
#include "app/SituacaoLinhaDeComando.h"

#include "app/RelatorioSituacao.h"
#include "connections/Configuracoes.h"
#include "connections/ParametrosConexao.h"
#include "connections/SituacaoCentral.h"
#include "connections/TListaCaixa.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/Transacao.h"
#include "platform/ProgramPaths.h"

#include <map>

namespace qv {

namespace {

// Each line is written in the local 8-bit encoding, followed by a newline.
void escreve(std::FILE* destino, const QString& linha) {
    std::fprintf(destino, "%s\n", linha.toLocal8Bit().constData());
}

struct Leitura {
    std::vector<CaixaSituacao> caixas;
    qint64 periodoMs = 0;
};

// The list, the situations and the period as of one moment.
Leitura le(const Configuracoes& configuracoes) {
    db::Connection central(QStringLiteral("Situacao"));
    central.defineParametros(parametrosCentral(configuracoes));
    central.conecta();
    // The isolation level must be set before the transaction's first query, so the list, the
    // situations and the period all come from one snapshot and agree with each other.
    db::Transacao leitura(central);
    central.executaSimples(
        QStringLiteral("set transaction isolation level repeatable read, read only"));
    Leitura r;
    const db::Result lista =
        central.executa(QStringLiteral("select c.codcaixa, c.numerocaixa ") +
                        TListaCaixa::origemOffline() + QStringLiteral("order by c.numerocaixa"));
    // Keyed by codcaixa so each list entry finds its situation; if a codcaixa repeats, the last
    // one read is kept.
    std::map<long long, SituacaoCaixa> situacoes;
    for (SituacaoCaixa& s : leSituacoesCentrais(central))
        situacoes[s.codcaixa] = std::move(s);
    for (int i = 0; i < lista.linhas(); ++i) {
        CaixaSituacao c;
        c.codcaixa = lista.valor(i, 0).toLongLong();
        c.numerocaixa = lista.texto(i, 1);
        // A terminal with no kept situation leaves the optional empty, and the report counts it as
        // a warning.
        if (const auto it = situacoes.find(c.codcaixa); it != situacoes.end())
            c.situacao = it->second;
        r.caixas.push_back(std::move(c));
    }
    const db::Result tempo =
        central.executa(QStringLiteral("select temposincronismopdv from configuracao2 limit 1"));
    // With no configuration row the period stays 0, and the report then notes that the delay was
    // not evaluated.
    if (tempo.linhas() > 0) r.periodoMs = tempo.valor(0, 0).toLongLong();
    return r;
}

} // namespace

int executaSituacao(const QStringList& argumentos, std::FILE* saida) {
    const Configuracoes configuracoes =
        lerConfiguracoes(ProgramPaths::daLinhaDeComando(argumentos));
    Leitura leitura;
    try {
        leitura = le(configuracoes);
    } catch (const db::DbError& e) {
        // semTabelaSituacao tells a central database that has no situation table apart from one
        // that failed for another reason.
        escreve(saida,
                linhaSituacaoDesconhecida(
                    semTabelaSituacao(e)
                        ? QStringLiteral("o banco central não guarda a situação dos caixas "
                                         "(estrutura anterior a esta versão): ") +
                              e.mensagem()
                        : QStringLiteral("o banco central não pôde ser lido: ") + e.mensagem()));
        // Flushed before returning so the monitor gets the line even though the process ends at
        // once.
        std::fflush(saida);
        return 3;
    } catch (const ErroInteiroInvalido& e) {
        escreve(saida, linhaSituacaoDesconhecida(
                           QStringLiteral("porta do banco central inválida: ") + e.mensagem()));
        std::fflush(saida);
        return 3;
    }
    // The delays are measured against this machine's current clock.
    const RelatorioSituacao relatorio = relatorioSituacao(
        leitura.caixas, QDateTime::currentDateTime(), leitura.periodoMs, configuracoes.situacao);
    for (const QString& linha : relatorio.linhas)
        escreve(saida, linha);
    std::fflush(saida);
    return relatorio.codigoSaida;
}

} // namespace qv
