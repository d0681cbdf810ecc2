/*
 * Writes the terminals' situation to three central tables and reads it back: situacao_caixa with
 * one row per terminal, situacao_caixa_pendente with pending entries per table, and
 * situacao_caixa_falha with failing items. grava and gravaAvisoPurga hand their statements to
 * escreve, which runs them inside a savepoint or its own transaction and logs a failure once
 * instead of raising. Upserts keyed on codcaixa (and on lado, tabela, codigo for failures) merge
 * each step with the kept row. leSituacoesCentrais rebuilds SituacaoCaixa values, with timestamps
 * converted by valorCarimbo and momentoDe.
 */
#include "connections/SituacaoCentral.h"

#include "db/Connection.h"
#include "db/DataHora.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/Transacao.h"
#include "logs/LogArquivo.h"
#include "platform/Erro.h"

#include <QMutexLocker>
#include <map>

namespace qv {

namespace {

const QString kContexto = QStringLiteral("SituacaoCaixa");

// The column infix and the lado value stored in situacao_caixa_falha.
QString nomeLado(LadoCiclo lado) {
    return lado == LadoCiclo::Exportacao ? QStringLiteral("exportacao")
                                         : QStringLiteral("importacao");
}

// One side's columns; a last success or failure this run does not know of
// (the record was not read back) never erases the kept one.
QString sqlPasso(LadoCiclo lado) {
    const QString l = nomeLado(lado);
    const bool importacao = lado == LadoCiclo::Importacao;
    // %1 is the side's name, so for an export ultima%1 becomes ultimaexportacao and %1falhou
    // exportacaofalhou; %2 to %4 add vendaspendentes and transacoesrepetidas for imports only.
    // PostgreSQL's greatest skips NULLs, so a null last success keeps the stored one; coalesce and
    // the case expressions keep the stored error when the new one has no time.
    return QStringLiteral(
               "insert into situacao_caixa as s (codcaixa, numerocaixa, ultima%1, tentativa%1, "
               "%1falhou, erro%1em, erro%1etapa, erro%1mensagem, atualizadoem%2) values "
               "(:codcaixa, :numerocaixa, :ultima, :tentativa, :falhou, :erroem, :erroetapa, "
               ":erromensagem, :atualizadoem%3) on conflict (codcaixa) do update set "
               "numerocaixa = excluded.numerocaixa, "
               "ultima%1 = greatest(s.ultima%1, excluded.ultima%1), "
               "tentativa%1 = excluded.tentativa%1, %1falhou = excluded.%1falhou, "
               "erro%1em = coalesce(excluded.erro%1em, s.erro%1em), "
               "erro%1etapa = case when excluded.erro%1em is null then s.erro%1etapa "
               "else excluded.erro%1etapa end, "
               "erro%1mensagem = case when excluded.erro%1em is null then s.erro%1mensagem "
               "else excluded.erro%1mensagem end, "
               "atualizadoem = excluded.atualizadoem%4")
        .arg(l, importacao ? QStringLiteral(", vendaspendentes, transacoesrepetidas") : QString(),
             importacao ? QStringLiteral(", :vendaspendentes, :transacoesrepetidas") : QString(),
             importacao ? QStringLiteral(", vendaspendentes = coalesce(excluded.vendaspendentes, "
                                         "s.vendaspendentes), transacoesrepetidas = "
                                         "excluded.transacoesrepetidas")
                        : QString());
}

// Each conflict adds one attempt on the server's own count, whatever count the memory record
// holds; the first-failure time stays as first written.
const QString kSqlFalha = QStringLiteral(
    "insert into situacao_caixa_falha as f (codcaixa, lado, tabela, codigo, primeirafalha, "
    "ultimafalha, tentativas, mensagem) values (:codcaixa, :lado, :tabela, :codigo, :primeira, "
    ":ultima, 1, :mensagem) on conflict (codcaixa, lado, tabela, codigo) do update set "
    "ultimafalha = excluded.ultimafalha, tentativas = f.tentativas + 1, "
    "mensagem = excluded.mensagem");

// After a complete step the items it did not fail again are settled: every
// item it failed carries the step's own time.
const QString kSqlResolvidas = QStringLiteral(
    "delete from situacao_caixa_falha where codcaixa = :codcaixa and lado = :lado and "
    "ultimafalha <> :ultima");

// Empty text binds NULL.
QVariant textoOuNulo(const QString& texto) {
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// Called only when the side's error time column is not null.
ErroCaixa erroDe(const db::Result& r, int i, const QString& lado) {
    return ErroCaixa{*momentoDe(r.valor(i, QStringLiteral("erro%1em").arg(lado))),
                     r.valor(i, QStringLiteral("erro%1etapa").arg(lado)).toString(),
                     r.valor(i, QStringLiteral("erro%1mensagem").arg(lado)).toString()};
}

} // namespace

QVariant valorCarimbo(const std::optional<QDateTime>& momento) {
    if (!momento || !momento->isValid()) return {};
    return QVariant::fromValue(db::DataHora::carimbo(
        momento->date(), qint64(momento->time().msecsSinceStartOfDay()) * 1000));
}

// The reverse of valorCarimbo, down to milliseconds: 1,500,999 µs gives 00:00:01.500. NULL,
// another type or a non-finite value give no time.
std::optional<QDateTime> momentoDe(const QVariant& valor) {
    if (valor.isNull() || !valor.canConvert<db::DataHora>()) return std::nullopt;
    const db::DataHora d = valor.value<db::DataHora>();
    if (!d.finito()) return std::nullopt;
    return QDateTime(d.dia(), QTime::fromMSecsSinceStartOfDay(int(d.microsDoDia() / 1000)));
}

// 42P01 is PostgreSQL's code for an undefined table.
bool semTabelaSituacao(const db::DbError& erro) {
    return erro.sqlState() == QLatin1String("42P01");
}

// A template so each caller passes its statements as a lambda; trava_ guards only ultimaFalha_, as
// visitors on several threads share this writer.
template <typename F>
void GravaSituacaoCentral::escreve(db::Connection& central, const F& escrita) {
    try {
        // A write joining a caller's transaction rolls back only to its savepoint, then rethrows
        // to the outer catch.
        if (central.emTransacao()) {
            // Someone else's transaction must outlive a failure of ours.
            central.executaSimples(QStringLiteral("savepoint situacao_caixa"));
            try {
                escrita();
            } catch (const db::DbError&) {
                central.executaSimples(QStringLiteral("rollback to savepoint situacao_caixa"));
                throw;
            }
            central.executaSimples(QStringLiteral("release savepoint situacao_caixa"));
        } else {
            // Without one, the writes run in a transaction confirmed after the last of them.
            db::Transacao transacao(central);
            escrita();
            transacao.confirma();
        }
        // A success clears the remembered failure, so the next failure is logged even if its
        // message repeats an earlier one.
        const QMutexLocker trava(&trava_);
        ultimaFalha_.clear();
    } catch (const std::exception& e) {
        const QString mensagem = mensagemDe(e);
        {
            const QMutexLocker trava(&trava_);
            // The same failure as the previous one is not logged again; e.g. a missing table fails
            // every step but gives one log line until a write succeeds.
            if (mensagem == ultimaFalha_) return;
            ultimaFalha_ = mensagem;
        }
        // Logging errors are swallowed, since the writer must not raise.
        try {
            log_.GravaLog(
                kContexto,
                QStringLiteral("A situação dos caixas não foi gravada no banco central: ") +
                    mensagem);
        } catch (const std::exception&) {
        }
    }
}

void GravaSituacaoCentral::grava(const FimPasso& fim, db::Connection* central) {
    // The visiting thread's connection when given, else the writer's own.
    db::Connection& c = central ? *central : central_;
    const SituacaoCaixa& s = fim.situacao;
    const bool exportacao = fim.lado == LadoCiclo::Exportacao;
    const QString lado = nomeLado(fim.lado);
    escreve(c, [&] {
        const auto& ultima = exportacao ? s.ultimaExportacao : s.ultimaImportacao;
        const auto& tentativa = exportacao ? s.tentativaExportacao : s.tentativaImportacao;
        const auto& erro = exportacao ? s.ultimoErroExportacao : s.ultimoErroImportacao;
        db::Params p{
            {QStringLiteral("codcaixa"), s.codcaixa},
            {QStringLiteral("numerocaixa"), textoOuNulo(s.numerocaixa)},
            {QStringLiteral("ultima"), valorCarimbo(ultima)},
            {QStringLiteral("tentativa"), valorCarimbo(tentativa)},
            {QStringLiteral("falhou"), exportacao ? s.exportacaoFalhou : s.importacaoFalhou},
            {QStringLiteral("erroem"),
             valorCarimbo(erro ? std::optional(erro->quando) : std::nullopt)},
            {QStringLiteral("erroetapa"), erro ? QVariant(erro->tabela) : QVariant()},
            {QStringLiteral("erromensagem"), erro ? QVariant(erro->mensagem) : QVariant()},
            {QStringLiteral("atualizadoem"), valorCarimbo(s.atualizadoEm)}};
        // Unknown pending sales bind NULL, which the upsert's coalesce turns into the stored
        // count.
        if (!exportacao)
            p.define(QStringLiteral("vendaspendentes"),
                     s.vendasPendentes ? QVariant(*s.vendasPendentes) : QVariant());
        if (!exportacao) p.define(QStringLiteral("transacoesrepetidas"), s.transacoesRepetidas);
        c.executa(sqlPasso(fim.lado), p);
        if (exportacao) {
            // Export rewrites the terminal's pending list whole: delete then insert, so a table no
            // longer pending disappears.
            c.executa(
                QStringLiteral("delete from situacao_caixa_pendente where codcaixa = :codcaixa"),
                {{QStringLiteral("codcaixa"), s.codcaixa}});
            for (const auto& [tabela, quantidade] : s.pendentesPorTabela)
                c.executa(QStringLiteral("insert into situacao_caixa_pendente (codcaixa, "
                                         "tabela, quantidade) values (:c, :t, :q)"),
                          {{QStringLiteral("c"), s.codcaixa},
                           {QStringLiteral("t"), tabela},
                           {QStringLiteral("q"), quantidade}});
        }
        // Every failure row of this step gets the step's attempt time as its last failure, the
        // mark kSqlResolvidas relies on.
        for (const FalhaItem& f : fim.falhasDoPasso)
            c.executa(kSqlFalha, {{QStringLiteral("codcaixa"), s.codcaixa},
                                  {QStringLiteral("lado"), lado},
                                  {QStringLiteral("tabela"), f.tabela},
                                  {QStringLiteral("codigo"), f.codigo},
                                  {QStringLiteral("primeira"), valorCarimbo(f.primeira)},
                                  {QStringLiteral("ultima"), valorCarimbo(tentativa)},
                                  {QStringLiteral("mensagem"), textoOuNulo(f.mensagem)}});
        // Example: a complete step at 10:05 fails item A; item B, last failed at 10:00, differs
        // from 10:05 and is deleted.
        if (fim.completo)
            c.executa(kSqlResolvidas, {{QStringLiteral("codcaixa"), s.codcaixa},
                                       {QStringLiteral("lado"), lado},
                                       {QStringLiteral("ultima"), valorCarimbo(tentativa)}});
    });
}

// Updates only the warning and the time on conflict, leaving the step columns; it always uses the
// writer's own connection.
void GravaSituacaoCentral::gravaAvisoPurga(const SituacaoCaixa& s) {
    escreve(central_, [&] {
        central_.executa(
            QStringLiteral("insert into situacao_caixa as s (codcaixa, numerocaixa, avisopurga, "
                           "atualizadoem) values (:codcaixa, :numerocaixa, :aviso, :atualizadoem) "
                           "on conflict (codcaixa) do update set avisopurga = excluded.avisopurga, "
                           "atualizadoem = excluded.atualizadoem"),
            {{QStringLiteral("codcaixa"), s.codcaixa},
             {QStringLiteral("numerocaixa"), textoOuNulo(s.numerocaixa)},
             {QStringLiteral("aviso"), textoOuNulo(s.avisoPurga)},
             {QStringLiteral("atualizadoem"), valorCarimbo(s.atualizadoEm)}});
    });
}

// Reads the situation rows, then attaches pending counts and failing items by code; rows whose
// terminal has no situation row are skipped.
std::vector<SituacaoCaixa> leSituacoesCentrais(db::Connection& central) {
    std::map<long long, SituacaoCaixa> lidas;
    const db::Result r =
        central.executa(QStringLiteral("select * from situacao_caixa order by codcaixa"));
    for (int i = 0; i < r.linhas(); ++i) {
        SituacaoCaixa s;
        s.codcaixa = r.valor(i, QStringLiteral("codcaixa")).toLongLong();
        s.numerocaixa = r.valor(i, QStringLiteral("numerocaixa")).toString();
        s.ultimaExportacao = momentoDe(r.valor(i, QStringLiteral("ultimaexportacao")));
        s.ultimaImportacao = momentoDe(r.valor(i, QStringLiteral("ultimaimportacao")));
        s.tentativaExportacao = momentoDe(r.valor(i, QStringLiteral("tentativaexportacao")));
        s.tentativaImportacao = momentoDe(r.valor(i, QStringLiteral("tentativaimportacao")));
        s.exportacaoFalhou = r.valor(i, QStringLiteral("exportacaofalhou")).toBool();
        s.importacaoFalhou = r.valor(i, QStringLiteral("importacaofalhou")).toBool();
        // An error exists only when its time column is set; etapa and message come with it.
        if (!r.valor(i, QStringLiteral("erroexportacaoem")).isNull())
            s.ultimoErroExportacao = erroDe(r, i, QStringLiteral("exportacao"));
        if (!r.valor(i, QStringLiteral("erroimportacaoem")).isNull())
            s.ultimoErroImportacao = erroDe(r, i, QStringLiteral("importacao"));
        const QVariant vendas = r.valor(i, QStringLiteral("vendaspendentes"));
        // NULL stays as no count, unlike transacoesrepetidas which reads 0.
        if (!vendas.isNull()) s.vendasPendentes = vendas.toLongLong();
        s.transacoesRepetidas = r.valor(i, QStringLiteral("transacoesrepetidas")).toLongLong();
        s.avisoPurga = r.valor(i, QStringLiteral("avisopurga")).toString();
        s.atualizadoEm = momentoDe(r.valor(i, QStringLiteral("atualizadoem")));
        lidas[s.codcaixa] = std::move(s);
    }
    const db::Result pendentes = central.executa(
        QStringLiteral("select codcaixa, tabela, quantidade from situacao_caixa_pendente"));
    for (int i = 0; i < pendentes.linhas(); ++i) {
        const auto it = lidas.find(pendentes.valor(i, 0).toLongLong());
        if (it != lidas.end())
            it->second.pendentesPorTabela[pendentes.valor(i, 1).toString()] =
                pendentes.valor(i, 2).toLongLong();
    }
    const db::Result falhas = central.executa(QStringLiteral(
        "select codcaixa, lado, tabela, codigo, primeirafalha, ultimafalha, tentativas, mensagem "
        "from situacao_caixa_falha order by codcaixa, lado, tabela, codigo"));
    for (int i = 0; i < falhas.linhas(); ++i) {
        const auto it = lidas.find(falhas.valor(i, 0).toLongLong());
        if (it == lidas.end()) continue;
        FalhaItem f;
        // Any lado text other than 'importacao' is taken as an export.
        f.lado = falhas.valor(i, 1).toString() == QLatin1String("importacao")
                     ? LadoCiclo::Importacao
                     : LadoCiclo::Exportacao;
        f.tabela = falhas.valor(i, 2).toString();
        f.codigo = falhas.valor(i, 3).toLongLong();
        // A missing or non-finite time becomes an invalid QDateTime rather than failing the read.
        f.primeira = momentoDe(falhas.valor(i, 4)).value_or(QDateTime());
        f.ultima = momentoDe(falhas.valor(i, 5)).value_or(QDateTime());
        f.tentativas = falhas.valor(i, 6).toInt();
        f.mensagem = falhas.valor(i, 7).toString();
        // Appended in the query's order.
        it->second.falhas.push_back(std::move(f));
    }
    std::vector<SituacaoCaixa> lista;
    // In codcaixa order from the map.
    for (auto& [codcaixa, s] : lidas)
        lista.push_back(std::move(s));
    return lista;
}

} // namespace qv
