/*
 * Checks the change logs that the schema's triggers write, each entry a key and a deleted flag.
 * Plain tables log each insert, update and delete of a row. produto logs only changes to some
 * columns and only when a value really changes. A change to a receivable raises its customer's
 * controle and logs that customer. Each test takes the log's top id as a mark, runs statements,
 * and compares the entries after the mark in id order. A last test checks that caixa's versao_
 * columns start at -1.
 */
#include "support/TestDatabase.h"

#include "db/Identificador.h"

namespace qv::test {
namespace {

// The change logs that drive the export, on a database built by the catalogue.
class ChangeLogTriggerTest : public SchemaDatabaseTest {
protected:
    // "codigo:deletado" of every entry after the given id, in order.
    QStringList entradas(const QString& log, long long depoisDe = 0) {
        // ORDER BY id keeps the order the triggers wrote, so a test can tell the insert, update
        // and delete entries apart.
        const db::Result r = conexao().executa(
            QStringLiteral("select codigo, deletado from %1 where id > :id order by id")
                .arg(db::citaIdentificador(log)),
            {{QStringLiteral("id"), depoisDe}});
        QStringList e;
        for (int i = 0; i < r.linhas(); ++i)
            e << r.texto(i, 0) + QLatin1Char(':') +
                     (r.valor(i, 1).toBool() ? QLatin1Char('t') : QLatin1Char('f'));
        return e;
    }
    // 0 for an empty log, so every entry counts as after the mark.
    long long ultimoId(const QString& log) {
        return conexao()
            .executa(QStringLiteral("select coalesce(max(id), 0) from %1")
                         .arg(db::citaIdentificador(log)))
            .valor(0, 0)
            .toLongLong();
    }
};

TEST_F(ChangeLogTriggerTest, InsertUpdateAndDeleteAreLoggedWithTheRightKey) {
    // One case per table. colunaTexto is the column the update sets to 'X'; when null, the key is
    // set to itself instead.
    const struct {
        const char* tabela;
        const char* chave;
        const char* log;
        const char* colunaTexto; // a column the update changes
    } casos[] = {
        {"setor", "codsetor", "offline_setor", "descricao"},
        {"funcionario", "codfuncionario", "offline_funcionario", "nome"},
        {"formapagamento", "codformapagamento", "offline_formapagamento", "descricao"},
        {"produtoorigemfinal", "id", "offline_produtoorigemfinal", "tipo"},
        {"promocaoproduto", "id", "offline_promocaoproduto", nullptr},
        {"configuracaocorcaixa", "codconfiguracaocorcaixa", "offline_corcaixa", nullptr},
        {"caixa", "codcaixa", "offline_caixa", "nomedb"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tabela);
        const QString tabela = QString::fromLatin1(caso.tabela),
                      chave = QString::fromLatin1(caso.chave), log = QString::fromLatin1(caso.log);
        // The mark is taken before the insert, so the case's three entries are all that follow it.
        const long long antes = ultimoId(log);
        // Inserts a row of defaults only and reads back the key it got, which the update and
        // delete then target.
        const long long k =
            conexao()
                .executa(QStringLiteral("insert into %1 default values returning %2")
                             .arg(db::citaIdentificador(tabela), db::citaIdentificador(chave)))
                .valor(0, 0)
                .toLongLong();
        // E.g. setor gives "descricao" = 'X', and promocaoproduto gives "id" = "id". The second
        // assignment changes nothing, yet the test still expects an entry for it.
        const QString atribuicao =
            caso.colunaTexto ? db::citaIdentificador(QString::fromLatin1(caso.colunaTexto)) +
                                   QStringLiteral(" = 'X'")
                             : db::citaIdentificador(chave) + QStringLiteral(" = ") +
                                   db::citaIdentificador(chave);
        conexao().executa(
            QStringLiteral("update %1 set %2 where %3 = :k")
                .arg(db::citaIdentificador(tabela), atribuicao, db::citaIdentificador(chave)),
            {{QStringLiteral("k"), k}});
        conexao().executa(QStringLiteral("delete from %1 where %2 = :k")
                              .arg(db::citaIdentificador(tabela), db::citaIdentificador(chave)),
                          {{QStringLiteral("k"), k}});
        const QString c = QString::number(k);
        // Exactly insert, update, delete for the one key, e.g. k = 5 gives 5:f, 5:f, 5:t; an extra
        // or missing entry fails the case.
        EXPECT_EQ(entradas(log, antes),
                  (QStringList{c + QStringLiteral(":f"), c + QStringLiteral(":f"),
                               c + QStringLiteral(":t")}));
    }
}

TEST_F(ChangeLogTriggerTest, ProductLogsOnlyChangesTheTerminalsReceive) {
    conexao().executa(QStringLiteral("insert into produto (codproduto, descricao, preco, "
                                     "quantidade) values (10, 'ARROZ', 5, 100)"));
    // Marked after the insert, so the insert's own entry is not counted.
    long long marca = ultimoId(QStringLiteral("offline_produto"));
    const struct {
        const char* atribuicao;
        // registra says whether this update must log the product.
        bool registra;
    } casos[] = {
        {"quantidadeestoquesecundario = 7", false},
        {"quantidademaxima = 500", false},
        {"venderestoquesecundario = true", false},
        {"preco = 5", false}, // same value: nothing changed
        {"quantidade = 99", true},
        {"preco = 5.5", true},
        {"descricao = 'ARROZ 5KG'", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.atribuicao);
        conexao().executaSimples(QStringLiteral("update produto set %1 where codproduto = 10")
                                     .arg(QString::fromLatin1(caso.atribuicao)));
        // preco = 5 repeats the stored value and must log nothing, so the trigger compares old and
        // new values, not just which column was set.
        EXPECT_EQ(entradas(QStringLiteral("offline_produto"), marca),
                  caso.registra ? QStringList{QStringLiteral("10:f")} : QStringList{});
        // The mark moves on after each case, so a case sees only its own entry.
        marca = ultimoId(QStringLiteral("offline_produto"));
    }
}

TEST_F(ChangeLogTriggerTest, ReceivableChangesRaiseTheirCustomersControlAndLogTheCustomer) {
    conexao().executaSimples(QStringLiteral("insert into cliente (codcliente, razaosocialnome, "
                                            "limite) values (1, 'ANA', 500), (2, 'BIA', 300)"));
    // A null controle reads as 0, so the first bump reads as 1.
    const auto controle = [&](int cliente) {
        return conexao()
            .executa(
                QStringLiteral("select coalesce(controle, 0) from cliente where codcliente = :c"),
                {{QStringLiteral("c"), cliente}})
            .valor(0, 0)
            .toLongLong();
    };
    long long marca = ultimoId(QStringLiteral("offline_cliente"));
    conexao().executaSimples(
        QStringLiteral("insert into contasareceber (codcontasareceber, codcliente, valor, "
                       "valorrecebido) values (1, 1, 120, 0)"));
    // The insert raises customer 1 from 0 to 1 and logs the customer, not the receivable.
    EXPECT_EQ(controle(1), 1);
    EXPECT_EQ(entradas(QStringLiteral("offline_cliente"), marca),
              QStringList{QStringLiteral("1:f")});

    conexao().executaSimples(QStringLiteral(
        "update contasareceber set valorrecebido = 120 where codcontasareceber = 1"));
    // Changing only valorrecebido bumps again, to 2.
    EXPECT_EQ(controle(1), 2);
    // Moving the receivable to another customer changes both.
    conexao().executaSimples(
        QStringLiteral("update contasareceber set codcliente = 2 where codcontasareceber = 1"));
    // The old customer goes from 2 to 3 and the new one from 0 to 1.
    EXPECT_EQ(controle(1), 3);
    EXPECT_EQ(controle(2), 1);
    // A fresh mark, so only the delete's entry is compared below.
    marca = ultimoId(QStringLiteral("offline_cliente"));
    conexao().executaSimples(QStringLiteral("delete from contasareceber"));
    // Only receivable 1 remains, now on customer 2, so the delete bumps customer 2 to 2 and logs
    // "2:f" once.
    EXPECT_EQ(controle(2), 2);
    EXPECT_EQ(entradas(QStringLiteral("offline_cliente"), marca),
              QStringList{QStringLiteral("2:f")});
}

TEST_F(ChangeLogTriggerTest, TerminalVersionColumnsStartAtMinusOne) {
    const db::Result r =
        conexao().executa(QStringLiteral("insert into caixa default values returning *"));
    int versoes = 0;
    // Only columns whose names start with versao_ are checked, and each must be -1 on a new caixa
    // row.
    for (int c = 0; c < r.colunas(); ++c) {
        if (!r.nomeColuna(c).startsWith(QStringLiteral("versao_"))) continue;
        ++versoes;
        EXPECT_EQ(r.valor(0, c).toLongLong(), -1) << r.nomeColuna(c).toStdString();
    }
    // At least 24 such columns, so losing some of them fails the test.
    EXPECT_GE(versoes, 24);
}

} // namespace
} // namespace qv::test
