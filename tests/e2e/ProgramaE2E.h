#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// How one run of the built program ended.
struct ExecucaoPrograma {
    int codigo = -1;
    QString saida;
    QString erros;
};

// The built program, run on one folder (its arquivo.ini and its log). Each
// instance has a temporary folder of its own, so the single-instance lock of
// a window someone has open on this machine does not refuse the runs.
class ProgramaE2E {
public:
    explicit ProgramaE2E(QString pasta);

    // Runs with the given options (plus --pasta) to its end.
    ExecucaoPrograma roda(const QStringList& opcoes, int limiteMs = 180000);

    // Starts a run and returns at once; the caller waits for it or kills it.
    void inicia(QProcess& processo, const QStringList& opcoes);
    // Waits for a run started with inicia (killed past the limit).
    static ExecucaoPrograma espera(QProcess& processo, int limiteMs = 180000);

    QString textoLog() const;
    const QString& pasta() const { return pasta_; }

private:
    QString pasta_;
    QTemporaryDir temporaria_;
};

} // namespace qv::test
