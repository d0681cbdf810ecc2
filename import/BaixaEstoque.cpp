#include "import/BaixaEstoque.h"

#include "db/Connection.h"
#include "db/RowEditor.h"
#include "db/Transacao.h"
#include "import/AmbienteImportacao.h"
#include "import/ConfiguracaoEstoque.h"
#include "import/ComponenteEstoque.h"
#include "import/ProdutoEstoque.h"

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

class Baixa {
public:
    Baixa(db::Connection& c, long long sequencia) : c_(c), sequencia_(sequencia) {}

    void debita(long long codproduto, double quantidade, bool secundario) {
        c_.executa(secundario ? kQBaixaEstoqueSecundario : kQBaixaEstoque,
                   {{QStringLiteral("quantidade"), quantidade}, {QStringLiteral("codproduto"), codproduto}});
    }
    void marca(bool secundario) {
        if (sequencia_ <= 0) return;
        c_.executa(secundario ? kQMarcaEstoqueSecundario : kQMarcaBaixouEstoque,
                   {{QStringLiteral("sequencia"), sequencia_}});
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

    long long producao(long long composto, long long codvenda, double quantidade,
                       const std::vector<ComponenteEstoque>& componentes) {
        db::RowEditor producao(c_, QStringLiteral("producao"));
        producao.insere();
        producao.define(QStringLiteral("codprodutogerado"), composto);
        producao.define(QStringLiteral("qtdproducao"), quantidade);
        producao.define(QStringLiteral("status"), QStringLiteral("Produzido"));
        producao.define(QStringLiteral("codvenda"), codvenda);
        producao.define(QStringLiteral("data"), QDate::currentDate());
        const long long codproducao = producao.valor(QStringLiteral("codproducao")).toLongLong();
        producao.aplica();
        db::RowEditor item(c_, QStringLiteral("producaoproduto"));
        for (const ComponenteEstoque& k : componentes) {
            const double total = quantidade * k.quantidade;
            item.insere();
            item.define(QStringLiteral("codproducao"), codproducao);
            item.define(QStringLiteral("codprodutoproducao"), k.codproduto);
            item.define(QStringLiteral("quantidadeunt"), k.quantidade);
            item.define(QStringLiteral("quantidadetot"), total);
            item.define(QStringLiteral("estoquesecundario"), k.venderestoquesecundario);
            item.aplica();
            debita(k.codproduto, total, k.venderestoquesecundario);
            marca(k.venderestoquesecundario);
        }
        c_.executa(kQAtualizaCodproducaoProdutovenda,
                   {{QStringLiteral("codproducao"), codproducao}, {QStringLiteral("sequencia"), sequencia_}});
        return codproducao;
    }

private:
    db::Connection& c_;
    long long sequencia_;
};

} // namespace

long long BaixaEstoque(const AmbienteImportacao& ambiente, long long codproduto, long long codbaixar,
                       long long codvenda, long long sequencia, double quantidadeOrigem, double quantidade) {
    db::Connection& c = ambiente.estoque;
    db::Transacao transacao(c);
    Baixa baixa(c, sequencia);
    const ProdutoEstoque p = ProdutoEstoque::le(c, codproduto);
    long long codproducao = 0;
    if (p.composto() && ConfiguracaoEstoque::le(c).utilizabaixaautomaticacomposicao) {
        const std::vector<ComponenteEstoque> componentes = ComponenteEstoque::le(c, codproduto);
        if (componentes.empty())
            baixa.simples(codproduto, quantidade, p.venderestoquesecundario);
        else
            codproducao = baixa.producao(codproduto, codvenda, quantidade, componentes);
    } else if (codbaixar > 0) {
        baixa.simples(codbaixar, quantidadeOrigem, p.venderestoquesecundario);
    } else {
        baixa.simples(codproduto, quantidade, p.venderestoquesecundario);
    }
    transacao.confirma();
    return codproducao;
}

} // namespace qv
