#pragma once

#include "db/RowEditor.h"
#include "import/GravaImportado.h"
#include "import/estoque/LeituraEstoque.h"

namespace qv {

namespace db {
class Connection;
class Result;
} // namespace db

struct AmbienteImportacao;
class TransacaoEmLote;

// One sale item on its way to the central database: the terminal's row, the
// central row being written, whether the central stock is to be posted, and
// what the posting read of the product.
struct ItemVenda {
    ItemVenda(db::Connection& central, const db::Result& itens, int i);

    LinhaTerminal linha;
    db::RowEditor alvo;
    bool postar = false;
    LeituraEstoque leitura;

    // The copy up to the stock check; sets postar. Without `avisaColuna` a
    // column that cannot be copied is only raised.
    void prepara(const AmbienteImportacao& ambiente, long long vendaCentral, bool vendaNova,
                 bool avisaColuna);
    long long codproduto() { return alvo.valor(QStringLiteral("codproduto")).toLongLong(); }
    // The stock check on what `leitura` holds; its origin product is set on
    // the central row before it is applied.
    void preparaPostagem(const AmbienteImportacao& ambiente);
    // The posting of the applied row, queued in the caller's transaction on
    // the stock connection, or in one of its own.
    void enfileiraPostagem(const AmbienteImportacao& ambiente, TransacaoEmLote& transacao,
                           long long vendaCentral);
    void posta(const AmbienteImportacao& ambiente, long long vendaCentral);
    // Gives back, once, the stock the terminal gave back; after the posting.
    void volta(const AmbienteImportacao& ambiente);
    // Copy, posting and reversal of this item.
    void grava(const AmbienteImportacao& ambiente, long long vendaCentral);
    // All of it on its own, from the copy to the reversal; a failure raises.
    void recebe(const AmbienteImportacao& ambiente, long long vendaCentral, bool vendaNova);
};

} // namespace qv
