#pragma once

#include <QStringList>

namespace qv {

// One update script of the catalogue. Its schema version is its position in
// the catalogue, not VarsaoBanco, which stays 0 and is never read.
class TSql {
public:
    int VarsaoBanco = 0;
    QStringList SQL;
    QStringList Observacoes;

    // The script's lines joined with line breaks; empty for an empty script.
    QString texto() const { return SQL.join(QLatin1Char('\n')); }
};

} // namespace qv
