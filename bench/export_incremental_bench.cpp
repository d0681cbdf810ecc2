// Incremental pass on a loaded terminal: 5,000 changed and 500 deleted
// products (with their barcodes on the terminal) through the program's export
// cycle. Prints the time per change-log key beside the median round trip of
// "select 1" in the same run, and the statements per key. The peer: the same
// 5,500 changes drained by PostgreSQL's logical replication of the product
// table, set up here in a private cluster, timed from the commit to the
// subscriber showing the last of them. Needs the throw-away server
// (QV_TEST_PG* variables), psql and pg_dump on the PATH and the server
// binaries of version 15.
#include "LojaGrande.h"
#include "ReplicacaoLogica.h"

#include "db/DbError.h"

#include <QProcessEnvironment>
#include <cstdio>
#include <memory>

namespace {

using qv::db::Connection;

constexpr int kAlterados = 5000;
constexpr int kApagados = 500;

const QString kMudancas = QStringLiteral("update produto set preco = preco + 1, descricao = "
                                         "descricao || ' NOVO' where codproduto <= 5000;"
                                         "delete from produto where codproduto > 49500;");

// The state both sides must reach.
QString impressao(Connection& c) {
    return c
        .executa(QStringLiteral("select count(*) || ':' || sum(preco)::numeric(20,2) || ':' || "
                                "sum(length(descricao)) from produto"))
        .texto(0, 0);
}

// Runs `envia | recebe`, two psql (or pg_dump and psql) processes.
void canaliza(const QString& programa, const QStringList& envia, const QStringList& recebe,
              const QString& senha, bool exigeRecebe = true) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PGPASSWORD"), senha);
    QProcess a, b;
    a.setProcessEnvironment(ambiente);
    b.setProcessEnvironment(ambiente);
    a.setStandardOutputProcess(&b);
    a.start(programa, envia);
    b.start(QStringLiteral("psql"), recebe);
    if (!a.waitForFinished(-1) || !b.waitForFinished(-1) || a.exitCode() != 0 ||
        (exigeRecebe && b.exitCode() != 0))
        throw std::runtime_error("pipe failed: " + programa.toStdString() + " " +
                                 QString::fromLocal8Bit(b.readAllStandardError()).toStdString());
}

QStringList psql(const qv::db::ConnectionParams& p, const QString& comando = {}) {
    QStringList a{QStringLiteral("-h"),  p.servidor, QStringLiteral("-p"), QString::number(p.porta),
                  QStringLiteral("-U"),  p.usuario,  QStringLiteral("-d"), p.banco,
                  QStringLiteral("-Atq")};
    if (!comando.isEmpty()) a << QStringLiteral("-c") << comando;
    return a;
}

// The product table of the central database with its rows as they are now,
// replicated from one database of the private cluster to another.
struct Par {
    Connection publicador;
    Connection assinante;
};

void preparaReplicacao(const bench::ReplicacaoLogica& cluster,
                       const qv::db::ConnectionParams& central, Par& par) {
    Connection admin;
    admin.defineParametros(cluster.parametros(QStringLiteral("postgres")));
    admin.executaSimples(QStringLiteral("create database pub"));
    admin.executaSimples(QStringLiteral("create database sub"));
    const qv::db::ConnectionParams pub = cluster.parametros(QStringLiteral("pub")),
                                   sub = cluster.parametros(QStringLiteral("sub"));
    // The table alone: its change-log trigger has no function there and fails.
    for (const auto* destino : {&pub, &sub})
        canaliza(QStringLiteral("pg_dump"),
                 {QStringLiteral("-h"), central.servidor, QStringLiteral("-p"),
                  QString::number(central.porta), QStringLiteral("-U"), central.usuario,
                  QStringLiteral("-s"), QStringLiteral("-t"), QStringLiteral("produto"),
                  central.banco},
                 psql(*destino), central.senha, false);
    canaliza(QStringLiteral("psql"), psql(central, QStringLiteral("\\copy produto to stdout")),
             psql(pub, QStringLiteral("\\copy produto from stdin")), central.senha);
    par.publicador.defineParametros(pub);
    par.assinante.defineParametros(sub);
    par.publicador.executaSimples(QStringLiteral("create publication qvpub for table produto"));
    par.publicador.executaSimples(
        QStringLiteral("select pg_create_logical_replication_slot('qvbench', 'pgoutput')"));
    par.assinante.executaSimples(
        QStringLiteral("create subscription qvsub connection '%1' publication qvpub with "
                       "(create_slot = false, slot_name = 'qvbench')")
            .arg(cluster.conexaoTexto(QStringLiteral("pub"))));
    QElapsedTimer espera;
    espera.start();
    while (par.assinante
                   .executa(QStringLiteral(
                       "select count(*) from pg_subscription_rel where srsubstate <> 'r'"))
                   .valor(0, 0)
                   .toLongLong() != 0 ||
           bench::conta(par.assinante, QStringLiteral("produto")) != bench::kProdutos) {
        if (espera.elapsed() > 120000) throw std::runtime_error("initial sync did not finish");
        QThread::msleep(20);
    }
}

// The changes committed on the publisher, timed until the subscriber shows
// the last of them.
double drena(Par& par, const QString& estadoFinal) {
    par.publicador.executaSimples(kMudancas);
    QElapsedTimer t;
    t.start();
    while (impressao(par.assinante) != estadoFinal) {
        if (t.elapsed() > 120000) throw std::runtime_error("replication did not drain");
        QThread::msleep(2);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    par.assinante.executaSimples(QStringLiteral("alter subscription qvsub disable"));
    par.assinante.executaSimples(QStringLiteral("alter subscription qvsub set (slot_name = none)"));
    par.assinante.executaSimples(QStringLiteral("drop subscription qvsub"));
    return ms;
}

} // namespace

int main() {
    try {
        const bench::Bancos bancos{"qvbenchcentral", "qvbenchpdv"};
        const QString &central = bancos.nomes[0], &terminal = bancos.nomes[1];
        const qv::db::ConnectionParams pc = qv::test::parametrosServidor(central);
        bench::Programa programa(pc);
        qv::TDM1& dm = *programa.dm;
        bench::lojaGrande(dm.ZConnection1, terminal);
        programa.exporta();
        // The peer starts from the same rows.
        std::unique_ptr<bench::ReplicacaoLogica> cluster;
        Par par;
        QString semPeer;
        try {
            cluster = std::make_unique<bench::ReplicacaoLogica>(pc.senha);
            preparaReplicacao(*cluster, pc, par);
        } catch (const std::exception& e) {
            semPeer = QString::fromUtf8(e.what());
        }

        dm.ZConnection1.executaSimples(kMudancas);
        const QString estadoFinal = impressao(dm.ZConnection1);
        const double rtt = bench::medianaIdaEVolta(dm.ZConnection1);
        const Connection::Contadores c0 = dm.ZConnection1.contadores(), p0 = dm.ConPDV.contadores();
        QElapsedTimer t;
        t.start();
        programa.exporta();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const Connection::Contadores c1 = dm.ZConnection1.contadores(), p1 = dm.ConPDV.contadores();
        Connection pdv;
        pdv.defineParametros(qv::test::parametrosServidor(terminal));
        const bool chegou = impressao(pdv) == estadoFinal;
        const int chaves = kAlterados + kApagados;
        const double porChave = ms / chaves;
        std::printf("incremental pass: %d changed + %d deleted products, loopback TCP\n",
                    kAlterados, kApagados);
        std::printf("terminal reached the central state   %s\n", chegou ? "yes" : "NO");
        std::printf("program's export cycle               %9.1f ms\n", ms);
        std::printf("median select 1                      %9.4f ms\n", rtt);
        std::printf("time per change-log key              %9.4f ms\n", porChave);
        std::printf(
            "ratio                                %9.2f round trips per key (target <= 5)\n",
            porChave / rtt);
        std::printf("statements per key                   central %.2f, terminal %.2f; round trips "
                    "per key %.2f\n",
                    double(c1.comandos - c0.comandos) / chaves,
                    double(p1.comandos - p0.comandos) / chaves,
                    double(c1.idas - c0.idas + p1.idas - p0.idas) / chaves);
        if (semPeer.isEmpty()) {
            const double msReplicacao = drena(par, estadoFinal);
            std::printf("peer: logical replication drained   %9.1f ms  (%.4f ms per key; program / "
                        "peer %.2f)\n",
                        msReplicacao, msReplicacao / chaves, ms / msReplicacao);
        } else {
            std::printf("peer: logical replication not measured: %s\n",
                        semPeer.toUtf8().constData());
        }
        return chegou ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
