/*
 * Starts the program's executable as a child process on a given folder and collects its exit code,
 * output and error text. roda is inicia followed by espera. Callers that need two processes
 * running at once call inicia and espera separately.
 */
#include "e2e/ProgramaE2E.h"

#include <QFile>
#include <QProcessEnvironment>

namespace qv::test {

ProgramaE2E::ProgramaE2E(QString pasta) : pasta_(std::move(pasta)) {}

void ProgramaE2E::inicia(QProcess& processo, const QStringList& opcoes) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Each instance gets its own TMPDIR, so its single-instance lock file stays apart from that of
    // another instance.
    ambiente.insert(QStringLiteral("TMPDIR"), temporaria_.path());
    processo.setProcessEnvironment(ambiente);
    processo.start(QStringLiteral(QV_EXECUTAVEL),
                   opcoes + QStringList{QStringLiteral("--pasta"), pasta_});
}

ExecucaoPrograma ProgramaE2E::roda(const QStringList& opcoes, int limiteMs) {
    QProcess processo;
    inicia(processo, opcoes);
    return espera(processo, limiteMs);
}

ExecucaoPrograma ProgramaE2E::espera(QProcess& processo, int limiteMs) {
    ExecucaoPrograma r;
    // On a timeout the process is killed and waited on. The result then carries only the timeout
    // message in erros, and no output is read.
    if (!processo.waitForFinished(limiteMs)) {
        processo.kill();
        processo.waitForFinished();
        r.erros = QStringLiteral("não terminou em %1 ms").arg(limiteMs);
        return r;
    }
    // A crash or a kill gives -1 instead of an exit code that may mean nothing.
    r.codigo = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    r.saida = QString::fromLocal8Bit(processo.readAllStandardOutput());
    r.erros = QString::fromLocal8Bit(processo.readAllStandardError());
    return r;
}

QString ProgramaE2E::textoLog() const {
    QFile f(pasta_ + QStringLiteral("/QuorvanteRevezezidiDAR.log"));
    // A missing or unreadable log reads as an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace qv::test
