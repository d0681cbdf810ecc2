#pragma once

#include <QStringList>
#include <QTextStream>

namespace qv::sample {

// The command line of QuorvanteLojaExemplo:
//   loja   --banco DB --terminais db1,db2 [--produtos N --codigos N --clientes N --semente S]
//   vendas --banco TERMDB --caixa NUM --vendas N [--itens N --sessoes N --semente S
//          --central DB --sessao-aberta --venda-aberta --livro-caixa]
// both with [--host H --porta P --usuario U --senha-env VAR]. The password is
// read from the environment variable VAR (PGPASSWORD by default), never from
// the command line. argumentos starts with the program name. Returns the
// process exit code: 0 done, 1 database failure, 2 bad command line.
int executaLinhaComando(const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

} // namespace qv::sample
