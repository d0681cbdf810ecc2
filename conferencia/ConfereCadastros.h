#pragma once

#include "conferencia/ComparaCadastro.h"
#include "connections/TListaCaixa.h"

#include <QString>

#include <vector>

namespace qv {

namespace db {
class Connection;
}

class LogArquivo;
struct RegraCadastro;

enum class SituacaoCadastro {
    Confere,
    Difere,
    Aguardando, // the next cycle sends what differs: a change not yet exported
    Erro,       // could not be read
};

struct ConferenciaTabela {
    QString tabela;
    SituacaoCadastro situacao = SituacaoCadastro::Confere;
    ComparacaoCadastro comparacao;
    // Aguardando without a comparison: the whole table travels next cycle.
    QString tabelaInteira;
    QString erro;
    // What --reparar did for a differing table.
    QString reparo;
};

// The master data of one terminal compared with what the export sends it.
struct ConferenciaCadastrosCaixa {
    TRegistroCaixa caixa;
    QString erro; // not empty: the terminal could not be compared
    std::vector<ConferenciaTabela> tabelas;

    bool conferido() const { return erro.isEmpty(); }
    int contagem(SituacaoCadastro situacao) const;
};

// One table: the terminal's version and rows in one read-only snapshot, then
// the central change log and rows in another. In that order a change made
// centrally meanwhile is a change not yet sent (its key is in the change log
// above the version read), never a difference. Keys with entries above the
// terminal's version are left out of the comparison; a table the next cycle
// reloads whole is not compared at all.
ConferenciaTabela confereTabelaCadastro(db::Connection& terminal, db::Connection& central,
                                        long long codcaixa, const RegraCadastro& regra);

// Every exported table of one terminal. A table that differs is compared
// once more after `esperaMs`, so a row a running cycle is writing is not
// reported; the second comparison is the one kept.
ConferenciaCadastrosCaixa confereCadastrosCaixa(db::Connection& terminal, db::Connection& central,
                                                const TRegistroCaixa& caixa, int esperaMs);

// Each differing table's version goes to -1 on the terminal, so the next
// cycle reloads it whole; each step is logged and noted in `reparo`. Must run
// under the central cycle lock: a cycle's SalvaVersoes would write its own
// versions over these.
void reparaCadastros(db::Connection& terminal, ConferenciaCadastrosCaixa& conferencia,
                     LogArquivo& log);

} // namespace qv
