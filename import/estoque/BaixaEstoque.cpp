/*
 * Posts a sale item's central stock debit as statements queued on a TransacaoEmLote. Baixa wraps a
 * MovimentoEstoque for the item and adds the production record and the item flags.
 * enfileiraBaixaEstoque picks which of three postings to queue. BaixaEstoque runs one whole
 * transaction around that choice: it locks the products first, then commits, and repeats while the
 * server refuses the transaction for another writer. The queued statements reach the server only
 * when the transaction sends its batch.
 */
#include "import/estoque/BaixaEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/ChavesReservadas.h"
#include "import/TentativaEmLote.h"
#include "import/estoque/LeituraEstoque.h"
#include "import/estoque/MovimentoEstoque.h"

#include <QDate>

namespace qv {

namespace {

const QString kQMarcaBaixouEstoque =
    QStringLiteral("update produtovenda set baixouestoque = true where sequencia =:sequencia");
const QString kQMarcaEstoqueSecundario =
    QStringLiteral("update produtovenda set estoquesecundario = true where sequencia = :sequencia");
const QString kQAtualizaCodproducaoProdutovenda =
    QStringLiteral("update produtovenda set codproducao =:codproducao where sequencia=:sequencia");
// One production and its component rows, each appended with its own
// sequence's key (the production's drawn ahead).
const QString kInsereProducao =
    QStringLiteral("insert into producao (codproducao, codprodutogerado, qtdproducao, status, "
                   "codvenda, data) values (:codproducao, "
                   ":codprodutogerado, :qtdproducao, 'Produzido', :codvenda, :data)");

const QString kInsereProducaoProduto =
    QStringLiteral("insert into producaoproduto (codproducao, codprodutoproducao, quantidadeunt, "
                   "quantidadetot, estoquesecundario) "
                   "values (:codproducao, :codprodutoproducao, :quantidadeunt, :quantidadetot, "
                   ":estoquesecundario)");

// The posting's statements, queued in one transaction and sent together.
class Baixa {
public:
    // The flags start unset for each instance, so the once-only rule holds within the posting of
    // one item.
    Baixa(TransacaoEmLote& t, long long sequencia) : m_(t, sequencia) {}

    // Each flag once: the components of a composite all set the same ones.
    void marca(bool secundario) {
        // Picks the flag for the column in use. Main and secondary are tracked separately, so a
        // composite whose components use both columns marks both.
        bool& feita = secundario ? marcouSecundario_ : marcouPrincipal_;
        if (feita) return;
        m_.doItem(secundario ? kQMarcaEstoqueSecundario : kQMarcaBaixouEstoque);
        feita = true;
    }
    // A secondary stock is marked before its debit, a main one after.
    void simples(long long codproduto, double quantidade, bool secundario) {
        if (secundario) {
            marca(true);
            m_.debita(codproduto, quantidade, true);
        } else {
            m_.debita(codproduto, quantidade, false);
            marca(false);
        }
    }

    // The record's key is drawn before it is written, so the record and
    // what follows it go in one batch.
    long long producao(long long codproducao, long long composto, long long codvenda,
                       double quantidade, const std::vector<ComponenteEstoque>& componentes) {
        // Draws no key itself; codproducao is the key the caller reserved, reused in every insert
        // below.
        TransacaoEmLote& t = m_.transacao();
        t.adiciona(kInsereProducao, {{QStringLiteral("codproducao"), codproducao},
                                     {QStringLiteral("codprodutogerado"), composto},
                                     {QStringLiteral("qtdproducao"), quantidade},
                                     {QStringLiteral("codvenda"), codvenda},
                                     {QStringLiteral("data"), QDate::currentDate()}});
        // quantidadetot is the composite quantity times the per-unit amount. For example, 3
        // composites with 0.25 of a component store and debit 0.75. Each component's debit is
        // followed by its flag.
        for (const ComponenteEstoque& k : componentes) {
            const double total = quantidade * k.quantidade;
            t.adiciona(kInsereProducaoProduto,
                       {{QStringLiteral("codproducao"), codproducao},
                        {QStringLiteral("codprodutoproducao"), k.codproduto},
                        {QStringLiteral("quantidadeunt"), k.quantidade},
                        {QStringLiteral("quantidadetot"), total},
                        {QStringLiteral("estoquesecundario"), k.venderestoquesecundario}});
            m_.debita(k.codproduto, total, k.venderestoquesecundario);
            marca(k.venderestoquesecundario);
        }
        // Links the item row to the production after all its components are queued.
        t.adiciona(kQAtualizaCodproducaoProdutovenda,
                   {{QStringLiteral("codproducao"), codproducao},
                    {QStringLiteral("sequencia"), m_.sequencia()}});
        return codproducao;
    }

private:
    MovimentoEstoque m_;
    bool marcouPrincipal_ = false;
    bool marcouSecundario_ = false;
};

} // namespace

long long enfileiraBaixaEstoque(const AmbienteImportacao& ambiente, TransacaoEmLote& transacao,
                                const LeituraEstoque& leitura, long long codproduto,
                                long long codbaixar, long long codvenda, long long sequencia,
                                double quantidadeOrigem, double quantidade) {
    // A product read as made of components but with an empty component list is not composite. It
    // also fails the porComponentes test below, so it debits itself with quantidade.
    const bool composto = leitura.porComponentes() && !leitura.componentes.empty();
    // Drawn outside the posting's transaction (nothing of it is sent yet):
    // a key is never given back.
    const long long chave =
        composto ? chaveReservada(ambiente.lidos.producao, ambiente.estoque) : 0;
    Baixa baixa(transacao, sequencia);
    const bool secundario = leitura.produto.venderestoquesecundario;
    long long codproducao = 0;
    // For example, with porComponentes false and codbaixar 7, product 7 is debited by
    // quantidadeOrigem.
    if (composto)
        codproducao = baixa.producao(chave, codproduto, codvenda, quantidade, leitura.componentes);
    else if (!leitura.porComponentes() && codbaixar > 0)
        baixa.simples(codbaixar, quantidadeOrigem, secundario);
    else
        baixa.simples(codproduto, quantidade, secundario);
    // 0 for the two plain debits.
    return codproducao;
}

long long BaixaEstoque(const AmbienteImportacao& ambiente, const LeituraEstoque& leitura,
                       long long codproduto, long long codbaixar, long long codvenda,
                       long long sequencia, double quantidadeOrigem, double quantidade) {
    long long codproducao = 0;
    // The lambda runs again in full on each repetition, with a fresh TransacaoEmLote and a fresh
    // enfileiraBaixaEstoque call, so codproducao keeps what the last run returned.
    repeteSeConcorrente(ambiente.estoque, ambiente.lidos.transacoesRepetidas, [&] {
        TransacaoEmLote transacao(ambiente.estoque);
        // The locks come before anything of the posting is queued.
        travaProdutos(transacao, leitura.produtosEnvolvidos(codproduto));
        codproducao = enfileiraBaixaEstoque(ambiente, transacao, leitura, codproduto, codbaixar,
                                            codvenda, sequencia, quantidadeOrigem, quantidade);
        // Sends everything queued together with the commit; a refusal is raised from here into
        // repeteSeConcorrente.
        transacao.confirma();
    });
    return codproducao;
}

} // namespace qv
