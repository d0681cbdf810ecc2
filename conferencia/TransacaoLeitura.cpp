/*
 * Opens the transaction and makes it repeatable read and read only, so every later statement on
 * the connection sees one snapshot.
 */
#include "conferencia/TransacaoLeitura.h"

#include "db/Connection.h"

namespace qv {

TransacaoLeitura::TransacaoLeitura(db::Connection& conexao) : transacao_(conexao) {
    conexao.executa(QStringLiteral("set transaction isolation level repeatable read, read only"));
}

} // namespace qv
