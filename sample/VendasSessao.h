#pragma once

#include <QDate>
#include <QtGlobal>

namespace qv::sample::vendas {

class PontoDeVenda;
struct Registro;

// One cash session on dia: the opening float, quantas sales (the run's
// feitasAntes-th onwards) with withdrawals when the drawer gets full, and
// unless deixaAberta the closing withdrawal. vendaEmAndamento leaves one more
// sale being rung up at the end.
void registraSessao(Registro& r, PontoDeVenda& pdv, qint64 codSessao, const QDate& dia, int quantas,
                    int feitasAntes, bool deixaAberta, bool vendaEmAndamento);

} // namespace qv::sample::vendas
