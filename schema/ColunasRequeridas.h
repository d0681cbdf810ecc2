#pragma once

#include <QStringList>

namespace qv {

// Every table column the synchronisation cycles read or write, as
// "tabela.coluna", in a fixed order. The catalogue must create all of them;
// a database that lacks any is not one the cycles may touch.
QStringList colunasRequeridas();

} // namespace qv
