/*
 * Writes a new sale in one central transaction, then posts its items' stock. First, everything
 * that can fail without writing is prepared: the sale's reserved key, the item rows (with their
 * stock reads sent), the payments' children and the request-log rows. A connection error
 * propagates; any other exception returns a result with nothing written. tentativaEmLote then runs
 * the transaction, and the returned rows are handed back to the sale and the items. Only after the
 * commit is stock posted, either by RecebeProdutoVenda or through the shared ItensVendaNova, whose
 * sent postings `conclui` may finish later.
 */
#include "import/vendaNova/VendaNovaEmLote.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/ChavesReservadas.h"
#include "import/LeituraVenda.h"
#include "import/PassoImportacao.h"
#include "import/RecebeProdutoVenda.h"
#include "import/RecebeXML.h"
#include "import/TentativaEmLote.h"
#include "import/TransacaoEmLote.h"
#include "import/vendaNova/FilhosVendaNova.h"
#include "import/vendaNova/ItensVendaNova.h"
#include "ui/UserInterface.h"

namespace qv {

VendaNovaEmLote gravaVendaNovaEmLote(const AmbienteImportacao& ambiente, db::RowEditor& venda,
                                     const QVariant& movimentoCentral, const LeituraVenda& lido) {
    VendaNovaEmLote fim;
    LinhasNovas filhos;
    LinhasNovas logs;
    const auto itens = std::make_shared<ItensVendaNova>();
    long long vc = 0;
    bool itensJuntos = false;
    // Nothing is written inside this block, so leaving it early leaves fim with gravada false and
    // the central database untouched.
    try {
        vc = chaveReservada(ambiente.lidos.vendas, ambiente.central);
        venda.define(QStringLiteral("codvenda"), vc);
        // The stock server reads while the terminal reads the payments'
        // children; the checks, which may log, come last.
        const bool itensLidos = itens->le(ambiente, lido.itens.linhas(), vc);
        // The payments' children are prepared while the stock server answers the reads that `le`
        // sent, and `verifica` waits for those answers only afterwards.
        filhos = preparaFilhosVendaNova(ambiente, vc, movimentoCentral, lido);
        const db::Result& logst = lido.logst.linhas();
        for (int i = 0; i < logst.linhas(); ++i) {
            logs.push_back(
                std::make_unique<db::RowEditor>(ambiente.central, QStringLiteral("logst")));
            preparaLogST(ambiente, *logs.back(), vc, {logst, i, QStringLiteral("id")}, true, false);
        }
        // Items that cannot go together go one by one once the rest is committed.
        itensJuntos = itensLidos && itens->verifica(ambiente);
    } catch (const db::ConnectionError&) {
        throw;
    } catch (const std::exception&) {
        return fim;
    }
    fim.gravada = tentativaEmLote(ambiente.central, ambiente.lidos.transacoesRepetidas, [&] {
        TransacaoEmLote transacao(ambiente.central);
        // The sale row is queued first, and its position is kept so that its own returned row can
        // be picked out of the transaction's results.
        const db::RowEditor::Comando linhaVenda = venda.insercao();
        const int posicao = transacao.adiciona(linhaVenda.sql, linhaVenda.parametros);
        enfileira(transacao, filhos);
        // Items are queued only when they passed both halves of the stock check; otherwise only
        // the sale, children and logs go in this transaction.
        if (itensJuntos) itens->enfileira(transacao);
        enfileira(transacao, logs);
        const std::vector<db::Result> linhas = transacao.confirma();
        venda.recebeAplicada(linhas.at(size_t(posicao)));
        if (itensJuntos) itens->recebe(linhas);
    });
    if (!fim.gravada) return fim;
    // Items that could not go together are all posted after the commit by RecebeProdutoVenda from
    // the rows read, as the step-by-step path does.
    if (!itensJuntos)
        fim.completa = RecebeProdutoVenda(ambiente, vc, lido.itens, true, false);
    else {
        const QString contexto = QStringLiteral("RecebeProdutoVenda");
        bool enviada = false;
        fim.completa = executaPasso(ambiente, contexto, [&] {
            ambiente.ui.MostraStatus(QStringLiteral("Recebe Produto Venda"));
            // A false answer means the server took no postings' transaction, so concluiPostagem
            // posts item by item inside this same step.
            enviada = itens->enviaPostagem(ambiente);
            if (!enviada) itens->concluiPostagem(ambiente);
        });
        if (fim.completa && enviada)
            fim.conclui = [&ambiente, itens, contexto] {
                return executaPasso(ambiente, contexto, [&] { itens->concluiPostagem(ambiente); });
            };
    }
    return fim;
}

} // namespace qv
