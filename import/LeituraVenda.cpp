#include "import/LeituraVenda.h"

#include "db/Connection.h"

#include <QString>

namespace qv {

namespace {

const QString kQNFCe = QStringLiteral("select * from nfce where codvenda =:codvenda order by codnfce");
const QString kQXMLs = QStringLiteral("select * from xmlvenda where codvenda =:codvenda");
const QString kQPGTOs = QStringLiteral("select * from pgtomovimentoecf where codvenda=:codvenda");
const QString kQProdutoVenda = QStringLiteral("select * from produtovenda where codvenda =:codvenda order by sequencia");
const QString kQLogST = QStringLiteral("select * from logst where codvenda =:codvenda");

const QString kQContasReceber =
    QStringLiteral("select * from contasareceber cr where cr.codpgtomovimentoecf =:codpgtomovimentoecf");
const QString kQCheque = QStringLiteral("select * from cheque where codpgtomovimentoecf =:codpgtomovimentoecf");
const QString kQLivroCaixa =
    QStringLiteral("select * from livrocaixa l where l.codpgtomovimentoecf =:codpgtomovimentoecf");

} // namespace

const db::Result& LidoNoTerminal::linhas() const {
    if (!lido.ok()) throw *lido.erro;
    return lido.resultado;
}

LeituraVenda LeituraVenda::le(db::Connection& terminal, long long codvenda) {
    db::Lote lote(terminal, db::Lote::Sincronia::Unica);
    const db::Params venda{{QStringLiteral("codvenda"), codvenda}};
    for (const QString& sql : {kQNFCe, kQXMLs, kQPGTOs, kQProdutoVenda, kQLogST}) lote.adiciona(sql, venda);
    std::vector<db::ResultadoLote> r = lote.envia();
    return {{std::move(r[0])}, {std::move(r[1])}, {std::move(r[2])}, {std::move(r[3])}, {std::move(r[4])}};
}

std::vector<LeituraPagamento> LeituraPagamento::le(db::Connection& terminal, const db::Result& pgtos) {
    db::Lote lote(terminal, db::Lote::Sincronia::Unica);
    for (int i = 0; i < pgtos.linhas(); ++i) {
        const db::Params pagamento{{QStringLiteral("codpgtomovimentoecf"),
                                    pgtos.valor(i, QStringLiteral("codpgtomovimentoecf"))}};
        for (const QString& sql : {kQContasReceber, kQCheque, kQLivroCaixa}) lote.adiciona(sql, pagamento);
    }
    std::vector<db::ResultadoLote> r = lote.envia();
    std::vector<LeituraPagamento> leituras;
    for (size_t i = 0; i + 2 < r.size(); i += 3)
        leituras.push_back({{std::move(r[i])}, {std::move(r[i + 1])}, {std::move(r[i + 2])}});
    return leituras;
}

} // namespace qv
