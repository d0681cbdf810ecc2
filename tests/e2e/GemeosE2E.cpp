/*
 * Clones the central and terminal databases with create database … template, then points the
 * cloned central's caixa row at the cloned terminal, so that a run on the twins reads only its own
 * copies. The destructor drops both clones. The two static option builders list the columns that a
 * snapshot comparison leaves out.
 */
#include "e2e/GemeosE2E.h"

#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Identificador.h"

namespace qv::test {

GemeosE2E::GemeosE2E(const QString& central, const QString& terminal, qint64 codcaixa)
    : central_(central + QStringLiteral("_gemeo")), terminal_(terminal + QStringLiteral("_gemeo")) {
    // Create database … template fails while any other session is open on the template, so callers
    // close their own sessions before constructing.
    db::Connection admin(QStringLiteral("e2e-admin"));
    admin.defineParametros(parametrosServidor());
    // Both names go through citaIdentificador, so each name with its _gemeo suffix stays one
    // quoted identifier.
    for (const auto& [copia, original] :
         {std::pair{central_, central}, std::pair{terminal_, terminal}})
        admin.executaSimples(
            QStringLiteral("create database %1 template %2")
                .arg(db::citaIdentificador(copia), db::citaIdentificador(original)));
    db::Connection c(QStringLiteral("e2e-gemeo"));
    c.defineParametros(parametrosServidor(central_));
    // Without the change-log trigger: the copy must hold what the original holds.
    c.executaSimples(QStringLiteral("set session_replication_role = replica"));
    // Without this, an import from the cloned central would read the sales of the original
    // terminal database named in nomedb.
    c.executa(QStringLiteral("update caixa set nomedb = :n where codcaixa = :c"),
              {{QStringLiteral("n"), terminal_}, {QStringLiteral("c"), codcaixa}});
}

// Drops the clones even when the test failed, so the next run can create them under the same
// names.
GemeosE2E::~GemeosE2E() {
    apagaBanco(central_);
    apagaBanco(terminal_);
}

OpcoesRetrato GemeosE2E::opcoesCentral() {
    OpcoesRetrato o;
    o.chaves = OpcoesRetrato::Chaves::Traduzir;
    o.ignoradas = {QStringLiteral("caixa.datahoraexportacao"),
                   QStringLiteral("caixa.datahoraimportacao"), QStringLiteral("caixa.nomedb"),
                   QStringLiteral("offline_produto.datahorainsercao")};
    return o;
}

OpcoesRetrato GemeosE2E::opcoesTerminal() {
    OpcoesRetrato o;
    o.ignoradas = {QStringLiteral("caixa.ultimaatualizacao"), QStringLiteral("caixa.nomedb")};
    return o;
}

} // namespace qv::test
