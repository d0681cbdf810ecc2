// Schema update run and script runner against psql -f on the same SQL, in
// the same run. Needs the throw-away server (QV_TEST_PG* variables).
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ScriptRunner.h"
#include "db/SqlSplitter.h"
#include "schema/TAtualizacaoBanco.h"
#include "schema/TDMAtualizacao.h"
#include "support/TestDatabase.h"
#include "ui/ConsoleUserInterface.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Times one `psql -f` run of `arquivo` against `banco`. The clock starts just before the process
// does and stops when it exits, so process start-up and connection set-up are part of the figure.
// A nonzero exit code is reported on stderr, but the time is returned all the same.
double psql(const QString& banco, const QString& arquivo) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // psql takes the password from PGPASSWORD, so it does not prompt. The variable is added to a
    // copy of the current environment, so the rest of that environment is kept.
    env.insert(QStringLiteral("PGPASSWORD"), qv::test::parametrosServidor(banco).senha);
    p.setProcessEnvironment(env);
    const auto s = qv::test::parametrosServidor(banco);
    QElapsedTimer t;
    t.start();
    // `-X` skips any psqlrc startup file and `-q` keeps psql quiet, so only script execution and
    // connection remain in the timing.
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), s.servidor,
             QStringLiteral("-p"), QString::number(s.porta), QStringLiteral("-U"), s.usuario,
             QStringLiteral("-d"), banco, QStringLiteral("-f"), arquivo});
    // A timeout of -1 means no timeout, so a long script is never cut short.
    p.waitForFinished(-1);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "psql failed: %s\n", p.readAllStandardError().constData());
    return ms;
}

// The vector is taken by value, so sorting leaves the caller's samples alone. With an even count
// it returns the upper of the two middle values: {3,1,4,2} sorts to {1,2,3,4} and gives v[2],
// which is 3.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs each measurement `rodadas` times on a fresh database, alternating.
void compara(const char* nome, int rodadas, const std::function<double(const QString&)>& nosso,
             const std::function<double(const QString&)>& baseline) {
    // `a` collects the timings of our code, `b` those of the baseline.
    std::vector<double> a, b;
    for (int i = 0; i < rodadas; ++i) {
        // Within each round the two sides alternate, each on a freshly created database, so drift
        // in server state is spread over both sides instead of favouring one.
        for (int lado = 0; lado < 2; ++lado) {
            const QString banco = qv::test::criaBanco(QStringLiteral("qvbench"));
            (lado == 0 ? a : b).push_back(lado == 0 ? nosso(banco) : baseline(banco));
            qv::test::apagaBanco(banco);
        }
    }
    const double ma = mediana(a), mb = mediana(b);
    // A ratio above 1 means ours is slower; for example, 30 ms against 20 ms prints 1.50x.
    std::printf("%-44s %10.1f ms %10.1f ms %8.2fx\n", nome, ma, mb, ma / mb);
}

} // namespace

int main() {
    const QByteArray rodadasTexto = qgetenv("QV_BENCH_ROUNDS");
    // When QV_BENCH_ROUNDS is unset, 5 rounds are run.
    const int rodadas = rodadasTexto.isEmpty() ? 5 : rodadasTexto.toInt();
    try {
        // Dropping a probe database serves only to reach the server. A DbError here is taken to
        // mean there is no server, and the program stops before any measurement.
        qv::test::apagaBanco(QStringLiteral("qvbench_sonda"));
    } catch (const qv::db::DbError& e) {
        std::fprintf(stderr, "no server: %s\n", e.what());
        return 1;
    }
    // Both SQL files live in this directory and are removed with it when main returns.
    QTemporaryDir pasta;
    qv::ConsoleUserInterface ui(QStringLiteral("bench"));
    const qv::TAtualizacaoBanco catalogo;
    // The same SQL for psql: every script, in order, one file.
    const QString catalogoSql = pasta.filePath(QStringLiteral("catalogo.sql"));
    {
        QFile f(catalogoSql);
        f.open(QIODevice::WriteOnly);
        // A line holding only ";" follows each script, so a script whose last statement has no
        // terminator still ends before the next one begins.
        for (const QString& s : catalogo.TotasAtualizacoes())
            f.write((s + QStringLiteral("\n;\n")).toUtf8());
    }
    QString insercoes = QStringLiteral(
        "create table itens (n int primary key, descricao text, preco double precision);\n");
    // Each description holds a semicolon and doubled quotes inside a literal, so cutting at every
    // ";" or mishandling '' escapes would break the statement. Prices step by 0.5; for example,
    // row 3 gets 1.5.
    for (int i = 0; i < 10000; ++i)
        insercoes += QStringLiteral("insert into itens values (%1, 'item %1; ''especial''', %2);\n")
                         .arg(i)
                         .arg(i * 0.5);
    const QString insercoesSql = pasta.filePath(QStringLiteral("insercoes.sql"));
    {
        QFile f(insercoesSql);
        f.open(QIODevice::WriteOnly);
        f.write(insercoes.toUtf8());
    }

    std::printf(
        "%d rounds, median; baseline is psql -f on the same SQL over the same loopback TCP\n",
        rodadas);
    std::printf("%-44s %13s %13s %9s\n", "measurement", "ours", "psql -f", "ratio");
    // No conecta is called before this timer starts, so any connecting AtualizaBanco does falls
    // inside the timing, just as psql's connection falls inside its own.
    compara(
        "empty database to current schema", rodadas,
        [&](const QString& banco) {
            qv::db::Connection c;
            c.defineParametros(qv::test::parametrosServidor(banco));
            QElapsedTimer t;
            t.start();
            qv::TDMAtualizacao modulo(ui, catalogo);
            modulo.AtualizaBanco(c);
            return double(t.nsecsElapsed()) / 1e6;
        },
        [&](const QString& banco) { return psql(banco, catalogoSql); });
    compara(
        "10,000 single-row inserts as one script", rodadas,
        [&](const QString& banco) {
            qv::db::Connection c;
            c.defineParametros(qv::test::parametrosServidor(banco));
            // Connecting before the timer starts leaves only script execution in our figure, while
            // psql's figure still includes process start-up and connection.
            c.conecta();
            QElapsedTimer t;
            t.start();
            qv::db::ScriptRunner(c).executa(insercoes);
            return double(t.nsecsElapsed()) / 1e6;
        },
        [&](const QString& banco) { return psql(banco, insercoesSql); });

    // A test database with the whole schema: the run on an empty database
    // against a copy of the template the tests build once.
    {
        // `execucao` holds the schema runs on empty databases, `copia` the creations from the
        // prebuilt template.
        std::vector<double> execucao, copia;
        for (int i = 0; i < rodadas; ++i) {
            const QString vazio = qv::test::criaBanco(QStringLiteral("qvbench"));
            qv::db::Connection c;
            c.defineParametros(qv::test::parametrosServidor(vazio));
            QElapsedTimer t;
            t.start();
            qv::TDMAtualizacao(ui, catalogo).AtualizaBanco(c);
            execucao.push_back(double(t.nsecsElapsed()) / 1e6);
            qv::test::apagaBanco(vazio);
            // In the first round one database with the schema is created and dropped straight
            // away, untimed, so the template already exists and later copies measure only the
            // copy.
            if (i == 0)
                qv::test::apagaBanco(
                    qv::test::criaBancoComEsquema(QStringLiteral("qvbench"))); // builds it
            // The same timer is restarted to measure the copy.
            t.start();
            const QString copiado = qv::test::criaBancoComEsquema(QStringLiteral("qvbench"));
            copia.push_back(double(t.nsecsElapsed()) / 1e6);
            qv::test::apagaBanco(copiado);
        }
        const double me = mediana(execucao), mc = mediana(copia);
        // In this row the columns are swapped: the template copy comes first and the schema run
        // second, so a ratio below 1 means the copy is faster.
        std::printf("%-44s %10.1f ms %10.1f ms %8.2fx (template copy vs schema run)\n",
                    "test database with the schema", mc, me, mc / me);
    }

    // The splitter alone, no server: the 10,000-insert script, then 10 and 30
    // times that. A splitter that went back over what it had read would show
    // a cost per statement growing in step with the script's length; the
    // larger scripts and their results also outgrow the processor's caches.
    const auto divide = [](const QString& script, size_t& n) {
        QElapsedTimer t;
        t.start();
        // Ten splits per call are averaged, and `n` keeps the statement count from the last one.
        for (int i = 0; i < 10; ++i)
            n = qv::db::SplitSqlScript(script).size();
        return double(t.nsecsElapsed()) / 1e6 / 10;
    };
    size_t n = 0;
    const double ms = divide(insercoes, n);
    // This is the cost per statement on the base script, the unit the larger scripts are measured
    // against; 1.00x there means time grows in step with length.
    const double porComando = ms / double(n);
    std::printf("%-44s %10.2f ms (%zu statements, %.0f MB/s, no server)\n",
                "splitter alone on that script", ms, n,
                double(insercoes.size() * 2) / 1e6 / (ms / 1e3));
    for (const int vezes : {10, 30}) {
        // repeated() places the script 10 or 30 times end to end, so the statement count grows by
        // the same factor.
        const QString grande = insercoes.repeated(vezes);
        size_t nGrande = 0;
        const double msGrande = divide(grande, nGrande);
        std::printf("%-44s %10.2f ms (%zu statements; per statement %.2fx the first)\n",
                    qPrintable(QStringLiteral("splitter alone, %1 times that script").arg(vezes)),
                    msGrande, nGrande, msGrande / double(nGrande) / porComando);
    }
    return 0;
}
