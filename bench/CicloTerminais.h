#pragma once

// The whole cycle through the built program's command line, over a store
// with many offline terminals on the test server: the store, the settings
// file of each run, the run itself and a terminal that accepts connections
// and never answers.

#include "ApoioBench.h"
#include "support/EscutaLoopback.h"
#include "support/TestDatabase.h"

#include "connections/Configuracoes.h"
#include "sample/LojaExemplo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstring>
#include <stdexcept>

namespace bench {

// A cycle run's settings besides the databases.
struct AjustesRodada {
    bool esperasPadrao = true; // otherwise [exportacao] waits of 0
    int tempoLimite = 3;       // [conexao] tempolimite, seconds
    int terminaisSimultaneos = 1;
};

// Whether this build reads [sincronizacao] terminaisSimultaneos (the pool of
// terminal workers); without it every run visits the terminals one by one.
inline bool temPoolDeTerminais() {
    for (const qv::DefinicaoAjuste& d : qv::tabelaAjustes())
        if (std::strcmp(d.secao, "sincronizacao") == 0 &&
            std::strcmp(d.chave, "terminaisSimultaneos") == 0)
            return true;
    return false;
}

// The central database and one database per terminal, with the sample store
// (its terminals are numbered 1..n); the program's folder with its own
// temporary folder, so no window open on this machine holds its lock.
class LojaTerminais {
public:
    explicit LojaTerminais(int terminais) {
        for (int i = 0; i < terminais; ++i)
            bancosTerminais_ << qv::test::criaBancoComEsquema(QStringLiteral("qvbenchpdv"));
        bancoCentral_ = qv::test::criaBancoComEsquema(QStringLiteral("qvbenchcentral"));
        central.defineParametros(qv::test::parametrosServidor(bancoCentral_));
        qv::sample::OpcoesLoja opcoes;
        opcoes.semente = 20;
        opcoes.bancosTerminais = bancosTerminais_;
        resumo = qv::sample::LojaExemplo(central).gera(opcoes);
    }
    ~LojaTerminais() {
        central.desconecta();
        qv::test::apagaBanco(bancoCentral_);
        for (const QString& b : bancosTerminais_)
            qv::test::apagaBanco(b);
    }
    LojaTerminais(const LojaTerminais&) = delete;
    LojaTerminais& operator=(const LojaTerminais&) = delete;

    int terminais() const { return int(resumo.terminais.size()); }
    const QString& bancoTerminal(int i) const { return bancosTerminais_.at(i); }

    // Only the first n terminals are in the cycles' list.
    void ativa(int n) {
        central.executa(QStringLiteral("update caixa set pdvoffline = (numerocaixa::int <= :n) "
                                       "where codcaixa = any(cast(:c as bigint[]))"),
                        {{QStringLiteral("n"), n}, {QStringLiteral("c"), codigos()}});
    }
    // Terminal i (from 0) reached at `ip`.
    void enderecoDe(int i, const QString& ip) {
        central.executa(QStringLiteral("update caixa set ip = :ip where codcaixa = :c"),
                        {{QStringLiteral("ip"), ip},
                         {QStringLiteral("c"), resumo.terminais.at(size_t(i)).codcaixa}});
    }

    void escreveIni(const AjustesRodada& a) {
        const qv::db::ConnectionParams p = qv::test::parametrosServidor();
        QString ini = QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nlogin=%3\nsenha=%4\n"
                                     "porta=%5\n[pdv]\nlogin=%3\nsenha=%4\nporta=%5\n")
                          .arg(p.servidor, bancoCentral_, p.usuario, p.senha)
                          .arg(p.porta);
        ini += QStringLiteral("[conexao]\ntempolimite=%1\n").arg(a.tempoLimite);
        if (!a.esperasPadrao)
            ini += QStringLiteral("[exportacao]\nesperaInicialMs=0\nesperaVersoesMs=0\n");
        ini += QStringLiteral("[sincronizacao]\nterminaisSimultaneos=%1\n")
                   .arg(a.terminaisSimultaneos);
        QFile f(pasta.path() + QStringLiteral("/arquivo.ini"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ini.toUtf8()) < 0)
            throw std::runtime_error("arquivo.ini não pôde ser escrito");
    }

    // One `--sincronizar` with those settings, in seconds; a run that does
    // not end with 0 raises.
    double sincroniza(const AjustesRodada& a) {
        escreveIni(a);
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TMPDIR"), temporaria.path());
        processo.setProcessEnvironment(ambiente);
        QElapsedTimer t;
        t.start();
        processo.start(QStringLiteral(QV_EXECUTAVEL),
                       {QStringLiteral("--sincronizar"), QStringLiteral("--pasta"), pasta.path()});
        const bool terminou = processo.waitForFinished(600000);
        const double s = double(t.nsecsElapsed()) / 1e9;
        if (!terminou || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
            throw std::runtime_error(
                ("--sincronizar falhou: " + processo.readAllStandardError()).toStdString());
        return s;
    }

    // The program's log so far.
    QString textoLog() const {
        QFile f(pasta.path() + QStringLiteral("/QuorvanteRevezezidiDAR.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    qv::db::Connection central;
    qv::sample::ResumoLoja resumo;
    QTemporaryDir pasta;
    QTemporaryDir temporaria;

private:
    QString codigos() const {
        QStringList c;
        for (const qv::sample::TerminalExemplo& t : resumo.terminais)
            c << QString::number(t.codcaixa);
        return QLatin1Char('{') + c.join(QLatin1Char(',')) + QLatin1Char('}');
    }

    QString bancoCentral_;
    QStringList bancosTerminais_;
};

} // namespace bench
