/*
 * Copies a sale's items into the central database, either all together for a sale appended in this
 * delivery or one by one through ItemVenda. The batch path prepares every item, sends them in one
 * transaction that tentativaEmLote may run again, and falls back to writing each item alone when
 * that transaction fails.
 */
#include "import/RecebeProdutoVenda.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/LeituraVenda.h"
#include "import/PassoImportacao.h"
#include "import/TentativaEmLote.h"
#include "import/TransacaoEmLote.h"
#include "import/vendaNova/ItensVendaNova.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

// A new sale's items in three waits for the server; false, with nothing
// written, when they are to go one by one from the start.
bool recebeItensEmLote(const AmbienteImportacao& ambiente, const db::Result& itens,
                       long long vendaCentral) {
    ItensVendaNova novos;
    // When preparing fails, nothing has been written and the caller loops over the items itself.
    if (!novos.prepara(ambiente, itens, vendaCentral)) return false;
    const bool inseridos =
        tentativaEmLote(ambiente.central, ambiente.lidos.transacoesRepetidas, [&] {
            TransacaoEmLote transacao(ambiente.central);
            novos.enfileira(transacao);
            novos.recebe(transacao.confirma());
        });
    // Either way the items are written here, so true tells the caller not to write them again.
    if (inseridos)
        novos.posta(ambiente);
    else
        novos.gravaUmAUm(ambiente);
    return true;
}

} // namespace

bool RecebeProdutoVenda(const AmbienteImportacao& ambiente, long long vendaCentral,
                        const LidoNoTerminal& lido, bool vendaNova, bool juntos) {
    return executaPasso(ambiente, QStringLiteral("RecebeProdutoVenda"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Produto Venda"));
        const db::Result& itens = lido.linhas();
        if (vendaNova && juntos && recebeItensEmLote(ambiente, itens, vendaCentral)) return;
        for (int i = 0; i < itens.linhas(); ++i)
            ItemVenda(ambiente.central, itens, i).recebe(ambiente, vendaCentral, vendaNova);
    });
}

} // namespace qv
