/*
 * Seeds the demo store into a central database through the sample generator and moves its last
 * terminal to an address where nothing listens. It also writes the arquivo.ini that points the
 * program at that central database on the test server.
 */
#include "e2e/LojaDemo.h"

#include "support/TestDatabase.h"

#include "db/Connection.h"

#include <QFile>

namespace qv::test {

QString ipSemResposta() {
    return QStringLiteral("127.0.0.3");
}
QString carimboAntigo() {
    return QStringLiteral("2026-01-02 03:04:05.678901");
}

std::vector<sample::TerminalExemplo> montaLojaDemo(db::Connection& central,
                                                   const QStringList& bancos) {
    sample::OpcoesLoja loja;
    loja.semente = 11;
    loja.bancosTerminais = bancos;
    const sample::ResumoLoja resumo = sample::LojaExemplo(central).gera(loja);
    // Only the last terminal returned changes: its ip moves to the silent address and both of its
    // time stamps take the old stamp. With three databases passed, that is the third terminal.
    central.executa(
        QStringLiteral(
            "update caixa set ip = :ip, datahoraexportacao = :t, datahoraimportacao = :t "
            "where codcaixa = :c"),
        {{QStringLiteral("ip"), ipSemResposta()},
         {QStringLiteral("t"), carimboAntigo()},
         {QStringLiteral("c"), resumo.terminais.back().codcaixa}});
    return resumo.terminais;
}

bool escreveIniDemo(const QString& pasta, const QString& central) {
    const db::ConnectionParams p = parametrosServidor();
    QFile f(pasta + QStringLiteral("/arquivo.ini"));
    // Truncate replaces any earlier ini. A failed open returns false, which escreveIni turns into
    // a failed assertion.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The [dadosbanco] and [pdv] sections reuse the same login, password and port. The port gets a
    // second arg call because it is a number, not a string.
    f.write(QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nlogin=%3\nsenha=%4\nporta=%5\n"
                           "[pdv]\nlogin=%3\nsenha=%4\nporta=%5\n[conexao]\ntempolimite=3\n")
                .arg(p.servidor, central, p.usuario, p.senha)
                .arg(p.porta)
                .toUtf8());
    return true;
}

} // namespace qv::test
