// Upsert of one row by key through the row source and the row editor (the
// way the record copy writes a terminal row) against one hand-written
// INSERT ... ON CONFLICT, over the same connection, in the same run. Needs
// the throw-away server (QV_TEST_PG* variables).
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/RowEditor.h"
#include "db/RowSource.h"
#include "support/TestDatabase.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using qv::db::Connection;

constexpr int kLinhas = 2000;

struct Medida {
    double msPorLinha = 0;
    double comandosPorLinha = 0;
    double idasPorLinha = 0;
};

// Half the keys exist (with other values), half are new: every pass does
// both an update and an insert per pair of keys.
void prepara(Connection& c) {
    c.executa(QStringLiteral("truncate produto"));
    c.executa(QStringLiteral("insert into produto (codproduto, descricao, preco) "
                             "select g, 'ANTIGO', 1 from generate_series(2, :n, 2) g"),
              {{QStringLiteral("n"), kLinhas}});
}

QString descricao(int chave) {
    return QStringLiteral("PRODUTO %1").arg(chave);
}

// The row source and the editor live for the whole pass, as in an exporter.
struct PorEditor {
    explicit PorEditor(Connection& c)
        : fonte(c, QStringLiteral("select * from produto where codproduto = 0"),
                QStringLiteral("codproduto")),
          ed(c, QStringLiteral("produto")) {}
    void operator()(Connection&, int chave) {
        const qv::db::Result r = fonte.abrePorChave(chave);
        if (r.linhas() == 0) {
            ed.insere();
            ed.define(QStringLiteral("codproduto"), chave);
        } else {
            ed.edita(r);
        }
        ed.define(QStringLiteral("descricao"), descricao(chave));
        ed.define(QStringLiteral("preco"), chave * 0.5);
        ed.aplica();
    }
    qv::db::RowSource fonte;
    qv::db::RowEditor ed;
};

void porInsertOnConflict(Connection& c, int chave) {
    c.executa(
        QStringLiteral("insert into produto (codproduto, descricao, preco) values (:c, :d, :p) "
                       "on conflict (codproduto) do update set descricao = excluded.descricao, "
                       "preco = excluded.preco"),
        {{QStringLiteral("c"), chave},
         {QStringLiteral("d"), descricao(chave)},
         {QStringLiteral("p"), chave * 0.5}});
}

Medida mede(Connection& c, const std::function<void(Connection&, int)>& upsert) {
    prepara(c);
    const auto antes = c.contadores();
    QElapsedTimer t;
    t.start();
    for (int chave = 1; chave <= kLinhas; ++chave)
        upsert(c, chave);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const auto depois = c.contadores();
    return {ms / kLinhas, double(depois.comandos - antes.comandos) / kLinhas,
            double(depois.idas - antes.idas) / kLinhas};
}

Medida mediana(std::vector<Medida> v) {
    std::sort(v.begin(), v.end(),
              [](const Medida& a, const Medida& b) { return a.msPorLinha < b.msPorLinha; });
    return v[v.size() / 2];
}

} // namespace

int main() {
    const QByteArray rodadasTexto = qgetenv("QV_BENCH_ROUNDS");
    const int rodadas = rodadasTexto.isEmpty() ? 5 : rodadasTexto.toInt();
    QString banco;
    try {
        banco = qv::test::criaBanco(QStringLiteral("qvbench"));
    } catch (const qv::db::DbError& e) {
        std::fprintf(stderr, "no server: %s\n", e.what());
        return 1;
    }
    int saida = 0;
    try {
        Connection c(QStringLiteral("bench"));
        c.defineParametros(qv::test::parametrosServidor(banco));
        c.executa(QStringLiteral("create table produto (codproduto int primary key, descricao "
                                 "varchar(60) default 'SEM NOME',"
                                 " preco double precision default 0, ativo boolean default true,"
                                 " alterado timestamp default now())"));
        // Statements prepared and the table described before timing: the
        // cycles run these thousands of times per session.
        PorEditor porEditor(c);
        mede(c, std::ref(porEditor));
        mede(c, porInsertOnConflict);
        std::vector<Medida> editor, direto;
        for (int i = 0; i < rodadas; ++i) {
            editor.push_back(mede(c, std::ref(porEditor)));
            direto.push_back(mede(c, porInsertOnConflict));
        }
        const Medida a = mediana(editor), b = mediana(direto);
        std::printf("%d rows per pass (half new, half existing), %d rounds, median; one "
                    "connection, loopback TCP\n",
                    kLinhas, rodadas);
        std::printf("%-40s %12s %16s %16s\n", "upsert of one row by key", "ms per row",
                    "statements/row", "round trips/row");
        std::printf("%-40s %12.4f %16.2f %16.2f\n", "row source + row editor", a.msPorLinha,
                    a.comandosPorLinha, a.idasPorLinha);
        std::printf("%-40s %12.4f %16.2f %16.2f\n", "insert ... on conflict", b.msPorLinha,
                    b.comandosPorLinha, b.idasPorLinha);
        std::printf("%-40s %12.2fx %15.2fx %15.2fx\n", "ratio (row editor / on conflict)",
                    a.msPorLinha / b.msPorLinha, a.comandosPorLinha / b.comandosPorLinha,
                    a.idasPorLinha / b.idasPorLinha);
    } catch (const qv::db::DbError& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        saida = 1;
    }
    qv::test::apagaBanco(banco);
    return saida;
}
