#pragma once

#include "export/ParametrosTabela.h"

#include <QByteArray>

namespace qv {

namespace db {
class Connection;
} // namespace db

// The NCM table has no change log: the terminal's copy is replaced, in one
// terminal transaction, when its row count or its content differs from the
// central table's; a replacement for content alone (the counts equal) is
// logged. Failures are logged under "ExportaNCM".
void ExportaNCM(EstadoExportacao& estado, const ParametrosTabela& tabela);

// Row count and a checksum of the loaded columns of one side.
struct ResumoNCM {
    long long linhas = 0;
    QByteArray soma;

    bool operator==(const ResumoNCM&) const = default;
};
struct ResumosNCM {
    ResumoNCM central;
    ResumoNCM terminal;
};

// Both sides summed the same way. Text is compared as characters: where the
// two sessions decode text alike the servers sum their own bytes, otherwise
// the program sums the rows it read.
ResumosNCM comparaNCM(db::Connection& central, db::Connection& terminal);

} // namespace qv
