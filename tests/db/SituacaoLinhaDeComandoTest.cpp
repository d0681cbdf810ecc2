// --situacao run as a monitor runs it: the built program, its exit code and
// its first line.
#include "support/TestDatabase.h"

#include "connections/SituacaoCentral.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace qv::test {
namespace {

// One run of the program. `codigo` stays -1 when the run timed out or did not exit normally.
// `linhas` holds standard output split into non-empty lines.
struct Execucao {
    int codigo = -1;
    QStringList linhas;
};

// The central schema has three terminals: 01 and 02 are offline terminals, and 09 is not. All
// share one address. Each test runs the built program on an `arquivo.ini` written in the temporary
// folder `pasta_`.
class SituacaoLinhaDeComandoTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        // A skipped or failed base setup ends here, so no ini is written and no rows are inserted.
        if (IsSkipped() || HasFatalFailure()) return;
        escreveIni(QStringLiteral("127.0.0.1"));
        conexao().executaSimples(QStringLiteral(
            "insert into modeloserie (codmodeloserie, modelo) values (1, '65');"
            "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb) "
            "values (1, '01', '127.0.0.9', true, 1, 'pdv01'), (2, '02', '127.0.0.9', true, 1, "
            "'pdv02');"
            // Not an offline terminal of the list: never reported.
            "insert into caixa (codcaixa, numerocaixa, ip, pdvoffline, codmodeloserie, nomedb) "
            "values (9, '09', '127.0.0.9', false, 1, 'pdv09');"
            "update configuracao2 set temposincronismopdv = 60000;"));
    }
    // Opening with Truncate replaces the whole file, so a later call can point the program at
    // another host. `%3` appears twice, so the database password and the terminal password are the
    // same.
    void escreveIni(const QString& host) {
        const auto p = parametros();
        QFile f(pasta_.filePath(QStringLiteral("arquivo.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nsenha=%3\nporta=%4\n[pdv]\n"
                               "senha=%3\n[conexao]\ntempolimite=3\n[exportacao]\n"
                               "esperaInicialMs=0\n")
                    .arg(host, banco(), p.senha)
                    .arg(p.porta)
                    .toUtf8());
    }
    // `--pasta` is appended to the options, so every run reads this fixture's ini. TMPDIR points
    // at `trava_`, a directory this fixture creates and deletes.
    Execucao roda(QStringList opcoes) {
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TMPDIR"), trava_.path());
        processo.setProcessEnvironment(ambiente);
        processo.start(QStringLiteral(QV_EXECUTAVEL),
                       opcoes << QStringLiteral("--pasta") << pasta_.path());
        Execucao e;
        // After a 120-second limit, the process is killed and reaped. The returned result has
        // `codigo` -1 and no lines.
        if (!processo.waitForFinished(120000)) {
            processo.kill();
            processo.waitForFinished();
            return e;
        }
        // A crash gives -1, which never equals an expected code of 0 to 3.
        e.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        // Only standard output is read. Empty lines are dropped, so `linhas[0]` is the first
        // printed line.
        e.linhas = QString::fromLocal8Bit(processo.readAllStandardOutput())
                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return e;
    }
    Execucao situacao() { return roda({QStringLiteral("--situacao")}); }
    // A terminal's situation as a cycle writes it, `minutos` after its last
    // export and import went through (times of this machine's clock).
    void grava(long long codcaixa, int minutos, bool falhou = false,
               const QString& avisoPurga = {}) {
        // `quando` is `minutos` minutes before now on this machine's clock. For example, 4 gives
        // four minutes ago. That one time fills the last export, the last import and the update
        // stamp.
        const QDateTime quando = QDateTime::currentDateTime().addSecs(-60LL * minutos);
        conexao().executa(
            QStringLiteral("insert into situacao_caixa (codcaixa, numerocaixa, ultimaexportacao, "
                           "ultimaimportacao, tentativaexportacao, exportacaofalhou, "
                           "erroexportacaoem, erroexportacaoetapa, erroexportacaomensagem, "
                           "avisopurga, atualizadoem) values (:c, :n, :q, :q, :q, :f, :e, "
                           ":etapa, :m, :aviso, :q) on conflict (codcaixa) do update set "
                           "ultimaexportacao = :q, ultimaimportacao = :q, exportacaofalhou = :f, "
                           "erroexportacaoem = :e, erroexportacaoetapa = :etapa, "
                           "erroexportacaomensagem = :m, avisopurga = :aviso"),
            {{QStringLiteral("c"), codcaixa},
             {QStringLiteral("n"), QStringLiteral("%1").arg(codcaixa, 2, 10, QLatin1Char('0'))},
             {QStringLiteral("q"), valorCarimbo(quando)},
             {QStringLiteral("f"), falhou},
             {QStringLiteral("e"), falhou ? valorCarimbo(quando) : QVariant()},
             {QStringLiteral("etapa"), falhou ? QVariant(QStringLiteral("produto")) : QVariant()},
             {QStringLiteral("m"), falhou ? QVariant(QStringLiteral("recusado")) : QVariant()},
             {QStringLiteral("aviso"), avisoPurga.isEmpty() ? QVariant() : QVariant(avisoPurga)}});
    }

    QTemporaryDir pasta_;
    QTemporaryDir trava_;
};

// Terminal 01 is always written as current, and terminal 02 as the case says. The expected exit
// codes are 0 for OK, 1 for AVISO and 2 for CRÍTICO.
TEST_F(SituacaoLinhaDeComandoTest, ExitCodeFollowsTheWorstTerminal) {
    const struct {
        const char* caso;
        int minutosDois;
        bool falhouDois;
        const char* avisoDois;
        int codigo;
        const char* resumo;
        const char* linhaDois;
    } casos[] = {
        {"both current", 1, false, "", 0, "SITUAÇÃO OK - 2 caixa(s): 2 atual(is)",
         "Caixa 02: OK - "},
        {"late past the warning", 4, false, "", 1,
         "SITUAÇÃO AVISO - 2 caixa(s): 1 atual(is), 1 "
         "com aviso, 0 crítico(s)",
         "Caixa 02: AVISO - "},
        {"purge warning", 1, false, "em 6 dias deixa de segurar a limpeza", 1, "SITUAÇÃO AVISO - ",
         "Caixa 02: AVISO - "},
        {"last attempt failed", 1, true, "", 2,
         "SITUAÇÃO CRÍTICO - 2 caixa(s): 1 atual(is), 0 "
         "com aviso, 1 crítico(s)",
         "Caixa 02: CRÍTICO - "},
        {"late past the limit", 11, false, "", 2, "SITUAÇÃO CRÍTICO - ", "Caixa 02: CRÍTICO - "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // `grava` upserts on `codcaixa`, so each case overwrites the row the previous case left.
        grava(1, 0);
        grava(2, c.minutosDois, c.falhouDois, QString::fromUtf8(c.avisoDois));
        const Execucao e = situacao();
        EXPECT_EQ(e.codigo, c.codigo) << e.linhas.join('\n').toStdString();
        // The output is a summary line plus one line each for 01 and 02. Terminal 09 is not an
        // offline terminal and is never listed.
        ASSERT_EQ(e.linhas.size(), 3) << e.linhas.join('\n').toStdString();
        EXPECT_TRUE(e.linhas[0].startsWith(QString::fromUtf8(c.resumo)))
            << e.linhas[0].toStdString();
        EXPECT_TRUE(e.linhas[1].startsWith(QStringLiteral("Caixa 01: OK - ")));
        EXPECT_TRUE(e.linhas[2].startsWith(QString::fromUtf8(c.linhaDois)))
            << e.linhas[2].toStdString();
    }
}

// Only terminal 01 has a situation row. The missing row of 02 alone turns the result into a
// warning.
TEST_F(SituacaoLinhaDeComandoTest, ATerminalWithoutAnyCycleIsAWarning) {
    grava(1, 0);
    const Execucao e = situacao();
    EXPECT_EQ(e.codigo, 1);
    ASSERT_EQ(e.linhas.size(), 3);
    EXPECT_EQ(e.linhas[2], QStringLiteral("Caixa 02: AVISO - nenhum ciclo registrado ainda"));
}

// The result of a command-line cycle is what --situacao reports: both
// terminals are switched off.
TEST_F(SituacaoLinhaDeComandoTest, ACommandLineCyclesFailureIsCritical) {
    // Both terminals sit at an address that does not answer. The import run still exits 0, but it
    // records a failure that `--situacao` must then report as critical.
    const Execucao importacao = roda({QStringLiteral("--importar")});
    ASSERT_EQ(importacao.codigo, 0) << importacao.linhas.join('\n').toStdString();
    const Execucao e = situacao();
    EXPECT_EQ(e.codigo, 2);
    ASSERT_EQ(e.linhas.size(), 3) << e.linhas.join('\n').toStdString();
    EXPECT_TRUE(e.linhas[1].startsWith(QStringLiteral("Caixa 01: CRÍTICO - ")));
    EXPECT_TRUE(
        e.linhas[1].contains(QStringLiteral("a última importação falhou em ConectaBancoPDV")))
        << e.linhas[1].toStdString();
}

// Exit code 3 means the situation could not be read. A wrong command line, a central database
// without the situation table and an unreachable central database all give it.
TEST_F(SituacaoLinhaDeComandoTest, WhatCannotBeReadIsUnknown) {
    grava(1, 0);
    grava(2, 0);
    // A wrong command line is the monitor's setup, not the store's state.
    Execucao e = roda({QStringLiteral("--situacao"), QStringLiteral("--reparar")});
    EXPECT_EQ(e.codigo, 3);

    // With the table gone, the summary still names the cause.
    conexao().executaSimples(QStringLiteral("drop table situacao_caixa"));
    e = situacao();
    EXPECT_EQ(e.codigo, 3);
    ASSERT_FALSE(e.linhas.isEmpty());
    EXPECT_TRUE(e.linhas[0].startsWith(
        QStringLiteral("SITUAÇÃO DESCONHECIDO - o banco central não guarda a situação")))
        << e.linhas[0].toStdString();

    // The central host now points at an address that does not answer. Only the summary line is
    // printed, since no terminal could be read.
    escreveIni(QStringLiteral("127.0.0.9"));
    e = situacao();
    EXPECT_EQ(e.codigo, 3);
    ASSERT_EQ(e.linhas.size(), 1);
    EXPECT_TRUE(e.linhas[0].startsWith(
        QStringLiteral("SITUAÇÃO DESCONHECIDO - o banco central não pôde ser lido: ")));
}

} // namespace
} // namespace qv::test
