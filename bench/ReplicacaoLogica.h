/*
 * Runs PostgreSQL's own binaries to build and start a throw-away cluster in a temporary folder.
 * The constructor writes a password file, runs initdb, then tries random ports until pg_ctl starts
 * the server, and throws if it never does. parametros and conexaoTexto point at that cluster on
 * the chosen port, and the destructor stops it. Every server binary goes through roda, which
 * switches to the postgres user when this process is root.
 */
#pragma once

// The peer of the export benchmarks: PostgreSQL's own logical replication of
// the product table between two databases of a private cluster started with
// wal_level=logical (the shared test server runs with "replica" and must not
// be restarted). The cluster listens on 127.0.0.1 only and is removed after.

#include "db/Connection.h"
#include "db/Result.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <stdexcept>
#include <unistd.h>

namespace bench {

class ReplicacaoLogica {
public:
    // Starts the cluster; the binaries of the shared server's version.
    explicit ReplicacaoLogica(const QString& senha) : senha_(senha) {
        if (!pasta_.isValid()) throw std::runtime_error("no temporary directory");
        // Others get full access because, when this process is root, initdb and the server run as
        // postgres and must reach the password file and the data folder here.
        QFile::setPermissions(pasta_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                 QFileDevice::WriteOther | QFileDevice::ExeOther);
        const QString senhas = pasta_.filePath(QStringLiteral("pw"));
        QFile pw(senhas);
        pw.open(QIODevice::WriteOnly);
        pw.write(senha.toUtf8() + '\n');
        pw.close();
        QFile::setPermissions(senhas, QFileDevice::ReadOwner | QFileDevice::ReadOther);
        // The superuser postgres gets the password from the file and scram-sha-256 authentication.
        roda(QStringLiteral("initdb"),
             {QStringLiteral("-D"), dados(), QStringLiteral("-U"), QStringLiteral("postgres"),
              QStringLiteral("--pwfile=") + senhas, QStringLiteral("-A"),
              QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8")});
        // A failed start, such as a port already taken, is not fatal (obrigatorio false). The loop
        // stops once porta_ is set, and after ten failures the constructor throws.
        for (int tentativa = 0; tentativa < 10 && porta_ == 0; ++tentativa) {
            const int porta = QRandomGenerator::global()->bounded(40000, 60000);
            // -k puts the server's Unix socket in the temporary folder; fsync, synchronous_commit
            // and full_page_writes off give up durability the benchmark does not need.
            if (roda(QStringLiteral("pg_ctl"),
                     {QStringLiteral("-D"), dados(), QStringLiteral("-l"),
                      pasta_.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                      QStringLiteral("start"), QStringLiteral("-o"),
                      QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c "
                                     "wal_level=logical -c fsync=off "
                                     "-c synchronous_commit=off -c full_page_writes=off")
                          .arg(porta)
                          .arg(pasta_.path())},
                     false))
                porta_ = porta;
        }
        if (porta_ == 0) throw std::runtime_error("private cluster did not start");
    }
    ~ReplicacaoLogica() {
        // Stops only a cluster that started, in immediate mode; a failed stop is ignored.
        if (porta_ != 0)
            roda(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), dados(), QStringLiteral("-m"), QStringLiteral("immediate"),
                  QStringLiteral("-w"), QStringLiteral("stop")},
                 false);
    }

    // Valid only after construction, when porta_ is non-zero.
    qv::db::ConnectionParams parametros(const QString& banco) const {
        qv::db::ConnectionParams p;
        p.servidor = QStringLiteral("127.0.0.1");
        p.porta = porta_;
        p.banco = banco;
        p.senha = senha_;
        return p;
    }
    QString conexaoTexto(const QString& banco) const {
        return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=postgres password=%3")
            .arg(porta_)
            .arg(banco, senha_);
    }

private:
    QString dados() const { return pasta_.filePath(QStringLiteral("data")); }

    // Runs a server binary as the postgres user when this process is root.
    bool roda(const QString& programa, QStringList argumentos, bool obrigatorio = true) {
        const QString caminho = QStringLiteral("/usr/lib/postgresql/15/bin/") + programa;
        QProcess p;
        // The four prepends run in reverse, so the list becomes "-u postgres -- <path>
        // <arguments…>" for runuser.
        if (::geteuid() == 0) {
            argumentos.prepend(caminho);
            argumentos.prepend(QStringLiteral("--"));
            argumentos.prepend(QStringLiteral("postgres"));
            argumentos.prepend(QStringLiteral("-u"));
            p.start(QStringLiteral("runuser"), argumentos);
        } else {
            p.start(caminho, argumentos);
        }
        // Success needs the run to end within two minutes, exit normally and return code 0.
        const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                        p.exitCode() == 0;
        // When obrigatorio is false, a failure only returns false and does not raise.
        if (!ok && obrigatorio)
            throw std::runtime_error(
                (programa + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()))
                    .toStdString());
        return ok;
    }

    QTemporaryDir pasta_;
    QString senha_;
    int porta_ = 0;
};

} // namespace bench
