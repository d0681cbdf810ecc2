#pragma once

#include "platform/Erro.h"

#include <QString>
#include <optional>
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
    // The sequence's oid, once found.
    std::optional<long long> sequencia = {};
};

// A key column whose keys cannot be drawn: no sequence owns it or is named
// by its default.
class ChaveIndisponivel : public Erro {
public:
    using Erro::Erro;
};

// Finds the sequence the column draws its keys from: the one it owns, else
// the one its default calls (databases made by older tools have such
// defaults with no owner). Raises ChaveIndisponivel when there is none.
void localizaSequencia(ChavesReservadas& reserva, db::Connection& conexao);

// The next key of a serial column's sequence, drawn ahead so that a row and
// the rows that refer to it can be written in one batch. Keys are drawn a
// few at a time, more each time the pass needs them, so a pass that writes
// one such row leaves no gap and a long one waits once per many rows. A key
// drawn is never given back, as with any sequence.
long long chaveReservada(ChavesReservadas& reserva, db::Connection& conexao);

} // namespace qv
