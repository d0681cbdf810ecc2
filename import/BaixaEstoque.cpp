#include "import/BaixaEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/LeituraEstoque.h"
#include "import/TransacaoEmLote.h"

#include <QDate>

namespace qv {

namespace {

const QString kQBaixaEstoque =
    QStringLiteral("update produto set quantidade=quantidade-:quantidade where codproduto=:codproduto");
const QString kQBaixaEstoqueSecundario = QStringLiteral(
    "update produto set quantidadeestoquesecundario=quantidadeestoquesecundario-:quantidade where "
    "codproduto=:codproduto");
const QString kQMarcaBaixouEstoque =
    QStringLiteral("update produtovenda set baixouestoque = true where sequencia =:sequencia");
const QString kQMarcaEstoqueSecundario =
    QStringLiteral("update produtovenda set estoquesecundario = true where sequencia = :sequencia");
const QString kQAtualizaCodproducaoProdutovenda =
    QStringLiteral("update produtovenda set codproducao =:codproducao where sequencia=:sequencia");
// One production and its component rows, each appended with its own
// sequence's key.
const QString kInsereProducao = QStringLiteral(
    "insert into producao (codprodutogerado, qtdproducao, status, codvenda, data) values (:codprodutogerado, "
    ":qtdproducao, 'Produzido', :codvenda, :data) returning codproducao");
const QString kInsereProducaoProduto = QStringLiteral(
    "insert into producaoproduto (codproducao, codprodutoproducao, quantidadeunt, quantidadetot, estoquesecundario) "
    "values (:codproducao, :codprodutoproducao, :quantidadeunt, :quantidadetot, :estoquesecundario)");

// The posting's statements, queued in one transaction and sent together.
class Baixa {
public:
    Baixa(db::Connection& c, long long sequencia) : t_(c), sequencia_(sequencia) {}

    void debita(long long codproduto, double quantidade, bool secundario) {
        t_.adiciona(secundario ? kQBaixaEstoqueSecundario : kQBaixaEstoque,
                    {{QStringLiteral("quantidade"), quantidade}, {QStringLiteral("codproduto"), codproduto}});
    }
    // Each flag once: the components of a composite all set the same ones.
    void marca(bool secundario) {
        bool& feita = secundario ? marcouSecundario_ : marcouPrincipal_;
        if (sequencia_ <= 0 || feita) return;
        t_.adiciona(secundario ? kQMarcaEstoqueSecundario : kQMarcaBaixouEstoque,
                    {{QStringLiteral("sequencia"), sequencia_}});
        feita = true;
    }
    // A secondary stock is marked before its debit, a main one after.
    void simples(long long codproduto, double quantidade, bool secundario) {
        if (secundario) {
            marca(true);
            debita(codproduto, quantidade, true);
        } else {
            debita(codproduto, quantidade, false);
            marca(false);
        }
    }

    // The production record's key is needed by what follows it: one batch
    // for the record, one for the rest.
    long long producao(long long composto, long long codvenda, double quantidade,
                       const std::vector<ComponenteEstoque>& componentes) {
        const int insercao = t_.adiciona(kInsereProducao, {{QStringLiteral("codprodutogerado"), composto},
                                                           {QStringLiteral("qtdproducao"), quantidade},
                                                           {QStringLiteral("codvenda"), codvenda},
                                                           {QStringLiteral("data"), QDate::currentDate()}});
        const long long codproducao = t_.envia().at(size_t(insercao)).valor(0, 0).toLongLong();
        for (const ComponenteEstoque& k : componentes) {
            const double total = quantidade * k.quantidade;
            t_.adiciona(kInsereProducaoProduto, {{QStringLiteral("codproducao"), codproducao},
                                                 {QStringLiteral("codprodutoproducao"), k.codproduto},
                                                 {QStringLiteral("quantidadeunt"), k.quantidade},
                                                 {QStringLiteral("quantidadetot"), total},
                                                 {QStringLiteral("estoquesecundario"), k.venderestoquesecundario}});
            debita(k.codproduto, total, k.venderestoquesecundario);
            marca(k.venderestoquesecundario);
        }
        t_.adiciona(kQAtualizaCodproducaoProdutovenda,
                    {{QStringLiteral("codproducao"), codproducao}, {QStringLiteral("sequencia"), sequencia_}});
        return codproducao;
    }

    void confirma() { t_.confirma(); }

private:
    TransacaoEmLote t_;
    long long sequencia_;
    bool marcouPrincipal_ = false;
    bool marcouSecundario_ = false;
};

} // namespace

long long BaixaEstoque(const AmbienteImportacao& ambiente, const LeituraEstoque& leitura, long long codproduto,
                       long long codbaixar, long long codvenda, long long sequencia, double quantidadeOrigem,
                       double quantidade) {
    Baixa baixa(ambiente.estoque, sequencia);
    const bool secundario = leitura.produto.venderestoquesecundario;
    long long codproducao = 0;
    if (leitura.porComponentes() && !leitura.componentes.empty())
        codproducao = baixa.producao(codproduto, codvenda, quantidade, leitura.componentes);
    else if (!leitura.porComponentes() && codbaixar > 0)
        baixa.simples(codbaixar, quantidadeOrigem, secundario);
    else
        baixa.simples(codproduto, quantidade, secundario);
    baixa.confirma();
    return codproducao;
}

} // namespace qv
