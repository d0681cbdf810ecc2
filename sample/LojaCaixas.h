#pragma once

#include "sample/LojaExemplo.h"

#include <QStringList>
#include <QtGlobal>

// The registers, and the accounts and payment forms their money goes
// through.
namespace qv::sample::loja {

// One offline terminal per database name, numbered from 1 in that order,
// then an online register and an old fiscal-printer one; fills the
// terminals and register codes of the summary.
void gravaCaixas(db::Connection& c, const QStringList& bancosTerminais, ResumoLoja& r);

// Returns the account of credit sales, which receivables post to.
qint64 gravaPlanoContas(db::Connection& c);

// Returns how many forms were written.
int gravaFormasPagamento(db::Connection& c);

} // namespace qv::sample::loja
