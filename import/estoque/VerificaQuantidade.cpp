/*
 * Decides from an earlier reading whether an item's quantity can leave stock, rounding every
 * amount before comparing. Normal, grid and composite products are checked against their own stock
 * or, when posted through components, against each component. Products of the origin kinds are
 * checked against their origin product and report how much of it to debit. Only a positive answer
 * can lead to the maximum-quantity note, which costs one direct query.
 */
#include "import/estoque/VerificaQuantidade.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/PassoImportacao.h"
#include "import/estoque/ArredondaABNT.h"
#include "import/estoque/LeituraEstoque.h"

namespace qv {

namespace {

// Every stock and quantity passes through R before a comparison, so both sides carry the same
// four-place rounding.
double R(double x) {
    return ArredondaABNT(x, 4);
}
// A stock that is not a number counts as covering.
bool cobre(double estoque, double pedido) {
    return !(estoque < pedido);
}

const QString kQVerificaQuantidadeMaxima = QStringLiteral(
    "select COALESCE(p.quantidademaxima,0) as quantidademaxima from produto p where p.codproduto "
    "=:codproduto");

bool compostoCoberto(const std::vector<ComponenteEstoque>& componentes, double n) {
    // No components read means not covered, so a composite with an empty composition is refused.
    if (componentes.empty()) return false;
    for (const ComponenteEstoque& k : componentes)
        if (!cobre(R(k.qtdatual), R(R(k.quantidade) * n)) && !k.permitivendernegativo) return false;
    return true;
}

} // namespace

VerificacaoQuantidade VerificaQuantidade(const AmbienteImportacao& ambiente,
                                         const LeituraEstoque& leitura, long long codproduto,
                                         double n) {
    VerificacaoQuantidade v;
    const ProdutoEstoque& p = leitura.produto;
    const ConfiguracaoEstoque& configuracao = leitura.configuracao;
    // Any kind outside these and the origin kinds keeps `resposta` false, including the empty kind
    // of a missing product.
    if (p.tipo == QStringLiteral("Normal") || p.tipo == QStringLiteral("Grade") || p.composto()) {
        if (leitura.porComponentes()) {
            v.resposta = compostoCoberto(leitura.componentes, n);
            // Returning here gives the same result as falling through, since the maximum check
            // needs `resposta` true.
            if (!v.resposta) return v;
        } else {
            v.resposta = cobre(R(p.quantidade), R(n)) || p.permitivendernegativo;
        }
    } else if (p.tipo == QStringLiteral("Produto Baixar") ||
               p.tipo == QStringLiteral("Acréscimo")) {
        // An origin kind without an origin product is never covered.
        if (p.codprodutoorigem <= 0) {
            v.resposta = false;
        } else if (configuracao.prodbaixardireto && cobre(R(p.quantidade), R(n))) {
            v.resposta = true;
        } else {
            // The origin debit is `quantidadebaixar` per unit times n: 0.25 by 4 gives 1.
            const double d = R(R(p.quantidadebaixar) * R(n));
            v.resposta = cobre(R(p.quantidadeprodutoorigem), d) ||
                         p.permitivendernegativoprodutoorigem || configuracao.estoquenegativo;
            if (v.resposta) {
                v.quantidadeOrigem = d;
                v.produtoOrigem = p.codprodutoorigem;
            }
        }
    }
    if (v.resposta && configuracao.alertaquantidademaxima) {
        const db::Result r = ambiente.estoque.executa(kQVerificaQuantidadeMaxima,
                                                      {{QStringLiteral("codproduto"), codproduto}});
        // A missing row or a maximum of 0 means there is no limit.
        const double maxima = r.linhas() > 0 ? r.valor(0, 0).toDouble() : 0.0;
        // Not a number counts as above the maximum.
        if (maxima > 0 && !(R(n) <= maxima))
            registraImportacao(
                ambiente, QStringLiteral("VerificaQuantidade"),
                QStringLiteral("Quantidade Informada Superior a Maxima, deseja Continuar ? "
                               "Produto: %1 Quantidade: %2")
                    .arg(codproduto)
                    .arg(n));
    }
    return v;
}

} // namespace qv
