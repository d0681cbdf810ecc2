#pragma once

#include <QVariant>

namespace qv {

namespace db {
class RowEditor;
} // namespace db
struct LinhaTerminal;

struct AmbienteImportacao;
struct LidoNoTerminal;

// Copies the sale's payments (`lido`) under the central sale and session
// keys, each followed by its receivables, cheques and cash-book entries (read
// from the terminal for all the payments in one batch). Each step logs
// its own failure under its context and the next step runs; false when any
// of them failed.
// `vendaNova`: the sale was appended in this delivery, so nothing is looked
// up; the same for the children of a payment appended (`pgtoNovo`).
// The central keys a payment row or a payment's child takes, and whether
// its parent was appended in this delivery (nothing to look up).
struct ChavesPagamento {
    long long venda = 0;
    QVariant movimento;
    long long pgto = 0;
    bool paiNovo = false;
};

// The central copy of a payment or of one of its children, ready to apply;
// the arguments of preparaImportado.
void preparaPgto(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                 const ChavesPagamento& chaves, const LinhaTerminal& linha,
                 bool avisaColuna = true);
void preparaContaReceber(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                         const ChavesPagamento& chaves, const LinhaTerminal& linha,
                         bool avisaColuna = true);
void preparaCheque(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                   const ChavesPagamento& chaves, const LinhaTerminal& linha,
                   bool avisaColuna = true);
void preparaLivroCaixa(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                       const ChavesPagamento& chaves, const LinhaTerminal& linha,
                       bool avisaColuna = true);

bool RecebePgto(const AmbienteImportacao& ambiente, long long vendaCentral,
                const QVariant& movimentoCentral, const LidoNoTerminal& lido,
                bool vendaNova = false);

bool RecebeContaReceber(const AmbienteImportacao& ambiente, long long vendaCentral,
                        const QVariant& movimentoCentral, const LidoNoTerminal& lido,
                        long long pgtoCentral, bool pgtoNovo = false);
bool RecebeCheque(const AmbienteImportacao& ambiente, long long vendaCentral, long long pgtoCentral,
                  const LidoNoTerminal& lido, bool pgtoNovo = false);
// A cash-book entry takes a key of the central sequence: the terminal's own
// key would collide with another terminal's entries.
bool RecebeLivroCaixa(const AmbienteImportacao& ambiente, long long pgtoCentral,
                      const QVariant& pgtoTerminal, const LidoNoTerminal& lido,
                      bool pgtoNovo = false);

} // namespace qv
