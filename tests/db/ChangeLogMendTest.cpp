/*
 * Test fixture for the change-log triggers. SetUp brings the test database up to the full schema.
 * The helpers then read a log in three ways: the entries after a mark id, the current top id, and
 * the keys a table holds. Each reader returns a sorted, blank-joined string through ordenadas, so
 * a comparison ignores row order. A test takes ultimoId as a mark, runs a statement, then compares
 * entradas(log, mark) with chavesApagadas taken before the statement or with alteradas.
 */
#include "ChangeLogMendTest.h"

#include "support/RecordingUserInterface.h"

#include "db/Identificador.h"
#include "schema/TDMAtualizacao.h"

namespace qv::test {

void ChangeLogMendTest::SetUp() {
    DatabaseTest::SetUp();
    // The base SetUp may have skipped or failed fatally; running the schema update on that
    // connection would only pile up further failures.
    if (IsSkipped() || HasFatalFailure()) return;
    RecordingUserInterface ui;
    // Runs the schema update on the fixture's connection; whatever it reports to the user
    // interface is not checked here.
    AtualizaBanco(conexao(), ui);
}

const std::vector<TabelaComLog>& ChangeLogMendTest::tabelasComLog() {
    // A function-local static filled by a lambda, so the list is built once, on the first call,
    // with thread-safe initialization. The log name does not always follow the table name:
    // configuracaocorcaixa logs to offline_corcaixa.
    static const std::vector<TabelaComLog> tabelas = [] {
        const char* const linhas[][3] = {
            {"configuracao", "codconfiguracao", "offline_configuracao"},
            {"configuracao2", "codconfiguracao", "offline_configuracao2"},
            {"configuracaonfce", "codconfiguracao", "offline_configuracaonfce"},
            {"funcionario", "codfuncionario", "offline_funcionario"},
            {"modeloserie", "codmodeloserie", "offline_modeloserie"},
            {"caixa", "codcaixa", "offline_caixa"},
            {"regimetributario", "codregime", "offline_regimetributario"},
            {"emitente", "codemitente", "offline_emitente"},
            {"cliente", "codcliente", "offline_cliente"},
            {"planoconta", "codplanoconta", "offline_planoconta"},
            {"formapagamento", "codformapagamento", "offline_formapagamento"},
            {"cfop", "codcfop", "offline_cfop"},
            {"aliquotaecf", "codaliquotaecf", "offline_aliquotaecf"},
            {"setor", "codsetor", "offline_setor"},
            {"grupo", "codgrupo", "offline_grupo"},
            {"produto", "codproduto", "offline_produto"},
            {"codigobarra", "codcodigobarra", "offline_codigobarra"},
            {"produtoorigemfinal", "id", "offline_produtoorigemfinal"},
            {"promocao", "codpromocao", "offline_promocao"},
            {"promocaoproduto", "id", "offline_promocaoproduto"},
            {"configuracaocorcaixa", "codconfiguracaocorcaixa", "offline_corcaixa"},
            {"config_scanntech", "id", "offline_config_scanntech"},
            {"promocaoscanntech", "id", "offline_promocaoscanntech"},
            {"rt_cst", "id", "offline_rt_cst"},
            {"rt_cclasstrib", "id", "offline_rt_cclasstrib"},
        };
        std::vector<TabelaComLog> v;
        for (const auto& l : linhas)
            v.push_back(
                {QString::fromLatin1(l[0]), QString::fromLatin1(l[1]), QString::fromLatin1(l[2])});
        return v;
    }();
    return tabelas;
}

std::string ChangeLogMendTest::entradas(const QString& log, long long depoisDe) {
    // Only the log name is spliced into the SQL text, quoted by citaIdentificador; the mark id is
    // bound. There is no ORDER BY because ordenadas sorts the result.
    const db::Result r =
        conexao().executa(QStringLiteral("select codigo, deletado from %1 where id > :id")
                              .arg(db::citaIdentificador(log)),
                          {{QStringLiteral("id"), depoisDe}});
    QStringList e;
    // Each row becomes "codigo:t" or "codigo:f" by its deleted flag, e.g. key 7 deleted gives
    // "7:t".
    for (int i = 0; i < r.linhas(); ++i)
        e << r.texto(i, 0) + QLatin1Char(':') +
                 (r.valor(i, 1).toBool() ? QLatin1Char('t') : QLatin1Char('f'));
    return ordenadas(e);
}

long long ChangeLogMendTest::ultimoId(db::Connection& c, const QString& log) {
    // coalesce yields 0 for an empty log, so entradas(log, 0) then returns every entry. It takes
    // the connection as a parameter so another session can be read too.
    return c
        .executa(
            QStringLiteral("select coalesce(max(id), 0) from %1").arg(db::citaIdentificador(log)))
        .valor(0, 0)
        .toLongLong();
}

std::string ChangeLogMendTest::chavesApagadas(const TabelaComLog& t) {
    // Lists every key now in the table, each marked ":t"; called before a truncate, this is what
    // the truncate should write to the log.
    const db::Result r = conexao().executa(
        QStringLiteral("select %1 from %2")
            .arg(db::citaIdentificador(t.chave), db::citaIdentificador(t.tabela)));
    QStringList e;
    for (int i = 0; i < r.linhas(); ++i)
        e << r.texto(i, 0) + QStringLiteral(":t");
    return ordenadas(e);
}

db::Connection ChangeLogMendTest::novaSessao() {
    // A named connection with the fixture's parameters, so statements on it run in a session apart
    // from conexao(); the caller owns it.
    db::Connection c(QStringLiteral("segunda-sessao"));
    c.defineParametros(parametros());
    c.conecta();
    return c;
}

// E.g. alteradas({2, 1}) gives "1:f 2:f".
std::string alteradas(std::initializer_list<int> chaves) {
    QStringList e;
    for (int k : chaves)
        e << QString::number(k) + QStringLiteral(":f");
    return ordenadas(e);
}

std::string ordenadas(QStringList lista) {
    // The list is sorted as strings, so "10:f" comes before "2:f"; both sides of a comparison go
    // through here, so they still match. The list is taken by value, so the caller's copy stays
    // unsorted.
    lista.sort();
    return lista.join(QLatin1Char(' ')).toStdString();
}

} // namespace qv::test
