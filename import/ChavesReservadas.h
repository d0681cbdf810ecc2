#pragma once

#include <QString>
#include <vector>

namespace qv {

namespace db {
class Connection;
} // namespace db

// Keys drawn ahead from the sequence of one serial column, the next one last,
// and how many times they were drawn (each time draws more).
struct ChavesReservadas {
    QString tabela;
    QString coluna;
    std::vector<long long> chaves = {};
    int vezes = 0;
};

// The next key of a serial column's sequence, drawn ahead so that a row and
// the rows that refer to it can be written in one batch. Keys are drawn a
// few at a time, more each time the pass needs them, so a pass that writes
// one such row leaves no gap and a long one waits once per many rows. A key
// drawn is never given back, as with any sequence.
long long chaveReservada(ChavesReservadas& reserva, db::Connection& conexao);

} // namespace qv
