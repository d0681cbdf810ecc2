#pragma once

#include <QStringList>

namespace qv {

// Columns the record copy never writes into a central row: the central keys
// of the imported rows and the stock columns of an item. The list keeps its
// historical misspelling `codcontasarecebeer`; the receivable step leaves out
// the real key `codcontasareceber` itself.
QStringList GetIgnora();
// GetIgnora followed by the origin-product columns of an item, which the
// central stock posting computes.
QStringList GetIgnoraProdutoVemda();

// A list followed by the two columns that name the terminal row a central
// row came from: every copy leaves them out and sets them afterwards.
QStringList comOrigemPdv(QStringList exclusoes);

} // namespace qv
