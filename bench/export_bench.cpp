// Full export to an empty terminal of 50,000 products, 100,000 barcodes,
// 20,000 customers (with 40,000 receivables behind their computed limit) and
// 10,000 NCM rows, through the program's export cycle, against the same row
// sources moved by psql's \copy ... to stdout piped into \copy ... from stdin,
// into terminal tables whose triggers are disabled (the cost of the copy
// itself). Prints both times, their ratio and the program's peak resident
// memory. Then a second cycle on the now current terminal: the statements it
// costs on each side. Needs the throw-away server (QV_TEST_PG* variables) and
// psql on the PATH.
#include "LojaGrande.h"

#include "db/DbError.h"
#include "export/TabelasExportacao.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <memory>

namespace {

using qv::db::Connection;

// The exporter's row source of each big table and the table it fills.
struct Fonte {
    QString tabela;
    QString sql;
};

std::vector<Fonte> fontesGrandes() {
    std::vector<Fonte> fontes;
    for (const char* nome :
         {"ExportaNCM", "ExportaCliente", "ExportaProduto", "ExportaCodigobarra"})
        for (const qv::ParametrosTabela& p : qv::tabelasExportacao())
            if (p.nomeLog == QLatin1String(nome))
                fontes.push_back({p.tabela, p.sqlCentral.isEmpty()
                                                ? QStringLiteral("select * from ") + p.tabela
                                                : p.sqlCentral});
    return fontes;
}

QStringList argumentosPsql(const qv::db::ConnectionParams& p, const QString& comando) {
    return {QStringLiteral("-h"),
            p.servidor,
            QStringLiteral("-p"),
            QString::number(p.porta),
            QStringLiteral("-U"),
            p.usuario,
            QStringLiteral("-d"),
            p.banco,
            QStringLiteral("-Atq"),
            QStringLiteral("-v"),
            QStringLiteral("ON_ERROR_STOP=1"),
            QStringLiteral("-c"),
            comando};
}

// psql \copy (query) to stdout | psql \copy table (columns) from stdin.
void copiaPorPsql(Connection& central, const qv::db::ConnectionParams& origem,
                  const qv::db::ConnectionParams& destino, const Fonte& fonte) {
    const qv::db::Result colunas = central.descreve(fonte.sql);
    QStringList nomes;
    for (int i = 0; i < colunas.colunas(); ++i)
        nomes << colunas.nomeColuna(i);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PGPASSWORD"), origem.senha);
    QProcess envia, recebe;
    envia.setProcessEnvironment(ambiente);
    recebe.setProcessEnvironment(ambiente);
    envia.setStandardOutputProcess(&recebe);
    recebe.setProcessChannelMode(QProcess::ForwardedChannels);
    envia.start(
        QStringLiteral("psql"),
        argumentosPsql(
            origem, QStringLiteral("\\copy (%1) to stdout").arg(QString(fonte.sql).simplified())));
    recebe.start(QStringLiteral("psql"),
                 argumentosPsql(destino, QStringLiteral("\\copy %1 (%2) from stdin")
                                             .arg(fonte.tabela, nomes.join(QLatin1Char(',')))));
    if (!envia.waitForFinished(-1) || !recebe.waitForFinished(-1) || envia.exitCode() != 0 ||
        recebe.exitCode() != 0)
        throw std::runtime_error("psql pipe failed for " + fonte.tabela.toStdString());
}

// Prints a terminal's row counts; true when they are the central ones.
bool confere(Connection& central, Connection& terminal, const char* rotulo) {
    bool iguais = true;
    std::printf("  %-8s rows:", rotulo);
    for (const char* nome : {"produto", "codigobarra", "cliente", "ncm"}) {
        const QString tabela = QString::fromLatin1(nome);
        const long long n = bench::conta(terminal, tabela);
        iguais = iguais && n == bench::conta(central, tabela);
        std::printf(" %s %lld", nome, n);
    }
    std::printf("%s\n", iguais ? "" : "  (NOT the central counts)");
    return iguais;
}

} // namespace

int main() {
    try {
        const bench::Bancos bancos{"qvbenchcentral", "qvbenchpdv", "qvbenchbase"};
        const QString &central = bancos.nomes[0], &terminal = bancos.nomes[1],
                      &base = bancos.nomes[2];
        const qv::db::ConnectionParams pc = qv::test::parametrosServidor(central);
        bench::Programa programa(pc);
        qv::TDM1& dm = *programa.dm;
        bench::lojaGrande(dm.ZConnection1, terminal);

        const QByteArray cargaInicio = bench::cargaDaMaquina();
        const double memoriaAntes = bench::picoMemoriaMb();
        QElapsedTimer t;
        t.start();
        programa.exporta();
        const double msPrograma = double(t.nsecsElapsed()) / 1e6;
        const double memoria = bench::picoMemoriaMb();

        Connection pdv, baseline;
        pdv.defineParametros(qv::test::parametrosServidor(terminal));
        baseline.defineParametros(qv::test::parametrosServidor(base));
        const std::vector<Fonte> fontes = fontesGrandes();
        // Empty, as the program's terminal was (the schema seeds some rows).
        for (const Fonte& f : fontes)
            baseline.executaSimples(
                QStringLiteral("delete from %1; alter table %1 disable trigger user")
                    .arg(f.tabela));
        t.restart();
        for (const Fonte& f : fontes)
            copiaPorPsql(dm.ZConnection1, pc, qv::test::parametrosServidor(base), f);
        const double msPsql = double(t.nsecsElapsed()) / 1e6;

        std::printf(
            "full export to an empty terminal, loopback TCP (%s at the start, %s at the end)\n",
            cargaInicio.constData(), bench::cargaDaMaquina().constData());
        const bool completo =
            confere(dm.ZConnection1, pdv, "program") & confere(dm.ZConnection1, baseline, "psql");
        std::printf("program's export cycle   %9.1f ms\n", msPrograma);
        std::printf("psql \\copy pipe          %9.1f ms  (4 tables, triggers disabled)\n", msPsql);
        std::printf("ratio                    %9.2f  (target <= 1.3)\n", msPrograma / msPsql);
        std::printf(
            "peak RSS                 %9.1f MB  (%.1f MB before the export; target < 150)\n",
            memoria, memoriaAntes);

        // Idle: every table current.
        const Connection::Contadores c0 = dm.ZConnection1.contadores(), p0 = dm.ConPDV.contadores();
        programa.exporta();
        const Connection::Contadores c1 = dm.ZConnection1.contadores(), p1 = dm.ConPDV.contadores();
        std::printf("idle cycle, one current terminal: central %lld statements (%lld round trips), "
                    "terminal %lld statements (%lld round trips)\n",
                    c1.comandos - c0.comandos, c1.idas - c0.idas, p1.comandos - p0.comandos,
                    p1.idas - p0.idas);
        return completo ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
}
