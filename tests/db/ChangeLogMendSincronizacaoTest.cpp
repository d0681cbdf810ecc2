#include "ChangeLogMendTest.h"

#include "db/Identificador.h"

#include <optional>

namespace qv::test {
namespace {

// The program's own writes on a register database stay out of that
// register's change logs: its register sessions mark themselves, and every
// other session (the central database's back office and import included) is
// logged as before.
class ChangeLogMendSincronizacaoTest : public ChangeLogMendTest {
protected:
    QStringList escreveEmTudo(db::Connection& sessao);
};

// Inserts, changes, deletes and truncates a row of every logged table, and
// brings back a product that has a barcode; returns the logs that grew.
QStringList ChangeLogMendSincronizacaoTest::escreveEmTudo(db::Connection& sessao) {
    QStringList cresceram;
    for (const TabelaComLog& t : tabelasComLog()) {
        const QString tabela = db::citaIdentificador(t.tabela),
                      chave = db::citaIdentificador(t.chave);
        const long long antes = ultimoId(sessao, t.log);
        const QVariant k =
            sessao
                .executa(
                    QStringLiteral("insert into %1 default values returning %2").arg(tabela, chave))
                .valor(0, 0);
        sessao.executa(
            QStringLiteral("update %1 set %2 = %2 + 1000 where %2 = :k").arg(tabela, chave),
            {{QStringLiteral("k"), k}});
        sessao.executa(QStringLiteral("delete from %1 where %2 = :k").arg(tabela, chave),
                       {{QStringLiteral("k"), k.toLongLong() + 1000}});
        sessao.executaSimples(
            QStringLiteral("insert into %1 default values; truncate %1").arg(tabela));
        if (ultimoId(sessao, t.log) != antes) cresceram << t.log;
    }
    const long long barras = ultimoId(sessao, QStringLiteral("offline_codigobarra"));
    sessao.executaSimples(
        QStringLiteral("insert into codigobarra (codproduto, codigobarra) values (70, '7894')"));
    sessao.executaSimples(
        QStringLiteral("insert into produto (codproduto, descricao) values (70, 'SAL')"));
    if (ultimoId(sessao, QStringLiteral("offline_codigobarra")) > barras + 1)
        cresceram << QStringLiteral("offline_codigobarra (product back)");
    return cresceram;
}

TEST_F(ChangeLogMendSincronizacaoTest, OnlyASessionMarkedAsTheSyncWritesNothingToTheChangeLogs) {
    QStringList todos;
    for (const TabelaComLog& t : tabelasComLog())
        todos << t.log;
    const QStringList todosComRetorno =
        todos + QStringList{QStringLiteral("offline_codigobarra (product back)")};
    const struct {
        const char* caso;
        std::optional<const char*> marca;
        bool registra;
    } casos[] = {
        {"marked as the sync", "on", false}, {"never marked", std::nullopt, true},
        {"marked off", "off", true},         {"mark reset to empty", "", true},
        {"other spelling", "true", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        db::Connection sessao = novaSessao();
        if (caso.marca)
            sessao.executa(
                QStringLiteral("select set_config('quorvante.sincronizacao', :v, false)"),
                {{QStringLiteral("v"), QString::fromLatin1(*caso.marca)}});
        EXPECT_EQ(ordenadas(escreveEmTudo(sessao)),
                  ordenadas(caso.registra ? todosComRetorno : QStringList{}));
    }
}

// The mark belongs to the session that set it: another session writing at the
// same time, as the back office does beside the sync, is still logged.
TEST_F(ChangeLogMendSincronizacaoTest, TheMarkOfOneSessionLeavesAnotherSessionLogged) {
    db::Connection sincronizacao = novaSessao();
    sincronizacao.executaSimples(QStringLiteral("set quorvante.sincronizacao = 'on'"));
    sincronizacao.executaSimples(
        QStringLiteral("begin; insert into produto (codproduto, descricao) values (80, 'OLEO')"));
    const long long marca = ultimoId(QStringLiteral("offline_produto"));
    conexao().executaSimples(
        QStringLiteral("insert into produto (codproduto, descricao) values (81, 'MILHO')"));
    sincronizacao.executaSimples(QStringLiteral("commit"));
    EXPECT_EQ(entradas(QStringLiteral("offline_produto"), marca), alteradas({81}));
}

} // namespace
} // namespace qv::test
