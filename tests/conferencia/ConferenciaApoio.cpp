/*
 * Test helpers for the command line: one writes an arquivo.ini that points the central database
 * and the terminals at the same test server, the other runs executaConferencia with --conferir
 * --pasta and returns its exit code with the non-empty lines it wrote to standard output; standard
 * error is written to a temporary file and dropped.
 */
#include "ConferenciaApoio.h"

#include "app/ConferenciaLinhaDeComando.h"

#include <QFile>

#include <cstdio>

namespace qv::test {

void escreveIniConferencia(const QString& pasta, const db::ConnectionParams& p,
                           const QString& bancoCentral) {
    QFile ini(pasta + QStringLiteral("/arquivo.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    // The multi-argument arg fills %1 to %5 by number, not by position in the text, so login (%5)
    // may come before senha (%3), and each placeholder that appears twice gets the same value.
    ini.write(
        QStringLiteral(
            "[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nlogin=%5\nsenha=%3\nporta=%4\n[pdv]\nlogin=%5\n"
            "senha=%3\nporta=%4\n[conexao]\ntempolimite=3\n")
            .arg(p.servidor, bancoCentral, p.senha, QString::number(p.porta), p.usuario)
            .toUtf8());
}

SaidaConferencia rodaConferencia(const QString& pasta, const QStringList& extra) {
    SaidaConferencia s;
    std::FILE* saida = std::tmpfile();
    std::FILE* erros = std::tmpfile();
    if (saida && erros) {
        const QStringList argumentos{QStringLiteral("QuorvanteRevezezidiDAR"),
                                     QStringLiteral("--conferir"), QStringLiteral("--pasta"),
                                     pasta};
        s.codigo = executaConferencia(argumentos + extra, saida, erros);
        // The run leaves the position at the end of what it wrote; reading starts again from the
        // beginning.
        std::rewind(saida);
        QByteArray texto;
        char bloco[4096];
        for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, saida)) > 0;)
            texto.append(bloco, qsizetype(n));
        s.linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // If either temporary file could not be made, the program is never run and codigo stays -1
    // with no lines.
    if (saida) std::fclose(saida);
    if (erros) std::fclose(erros);
    return s;
}

} // namespace qv::test
