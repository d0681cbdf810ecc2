/*
 * Reads one sale's rows from a terminal in one batch of five statements, either at once
 * (LeituraVenda::le) or sent ahead and received later (LeituraVendaPendente). Each payment's
 * receivables, cheques and cash-book rows are read in one batch of three statements per payment.
 * Answers are taken by position, so the statement order in adicionaLeituraVenda must match
 * leituraVendaDe and the field order of LeituraVenda.
 */
#include "import/LeituraVenda.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QString>

namespace qv {

namespace {

const QString kQNFCe =
    QStringLiteral("select * from nfce where codvenda =:codvenda order by codnfce");
const QString kQXMLs = QStringLiteral("select * from xmlvenda where codvenda =:codvenda");
const QString kQPGTOs = QStringLiteral("select * from pgtomovimentoecf where codvenda=:codvenda");
const QString kQProdutoVenda =
    QStringLiteral("select * from produtovenda where codvenda =:codvenda order by sequencia");
const QString kQLogST = QStringLiteral("select * from logst where codvenda =:codvenda");

const QString kQContasReceber = QStringLiteral(
    "select * from contasareceber cr where cr.codpgtomovimentoecf =:codpgtomovimentoecf");
const QString kQCheque =
    QStringLiteral("select * from cheque where codpgtomovimentoecf =:codpgtomovimentoecf");
const QString kQLivroCaixa =
    QStringLiteral("select * from livrocaixa l where l.codpgtomovimentoecf =:codpgtomovimentoecf");

// The number of statements adicionaLeituraVenda queues; recebe checks the answers against it
// before leituraVendaDe indexes r[0] to r[4].
constexpr size_t kLeiturasVenda = 5;

void adicionaLeituraVenda(db::Lote& lote, long long codvenda) {
    const db::Params venda{{QStringLiteral("codvenda"), codvenda}};
    for (const QString& sql : {kQNFCe, kQXMLs, kQPGTOs, kQProdutoVenda, kQLogST})
        lote.adiciona(sql, venda);
}

LeituraVenda leituraVendaDe(std::vector<db::ResultadoLote> r) {
    return {{std::move(r[0])},
            {std::move(r[1])},
            {std::move(r[2])},
            {std::move(r[3])},
            {std::move(r[4])}};
}

} // namespace

const db::Result& LidoNoTerminal::linhas() const {
    // Throws a copy of the stored error, so the step that asks for the rows is the one that fails.
    if (!lido.ok()) throw *lido.erro;
    return lido.resultado;
}

LeituraVenda LeituraVenda::le(db::Connection& terminal, long long codvenda) {
    db::Lote lote(terminal, db::Lote::Sincronia::Unica);
    adicionaLeituraVenda(lote, codvenda);
    return leituraVendaDe(lote.envia());
}

LeituraVendaPendente::LeituraVendaPendente(db::Connection& terminal, long long codvenda)
    : terminal_(terminal), codvenda_(codvenda), lote_(db::LoteAdiantado::cria(terminal)) {}

std::shared_ptr<LeituraVendaPendente> LeituraVendaPendente::envia(db::Connection& terminal,
                                                                  long long codvenda) {
    std::shared_ptr<LeituraVendaPendente> p(new LeituraVendaPendente(terminal, codvenda));
    adicionaLeituraVenda(p->lote_->lote(), codvenda);
    p->lote_->envia();
    return p;
}

LeituraVenda LeituraVendaPendente::recebe() {
    std::vector<db::ResultadoLote> respostas;
    try {
        respostas = lote_->respostas();
    } catch (const db::DbError&) {
        // Read again below, where the failure is the sale's own.
    }
    // An answer list of any other length, including the empty one left by a caught DbError, makes
    // the sale read again synchronously, where any error goes to the caller.
    if (respostas.size() != kLeiturasVenda) return LeituraVenda::le(terminal_, codvenda_);
    return leituraVendaDe(std::move(respostas));
}

std::vector<LeituraPagamento> LeituraPagamento::le(db::Connection& terminal,
                                                   const db::Result& pgtos) {
    db::Lote lote(terminal, db::Lote::Sincronia::Unica);
    // Three statements per payment row, in the order contas, cheques, livros.
    for (int i = 0; i < pgtos.linhas(); ++i) {
        const db::Params pagamento{{QStringLiteral("codpgtomovimentoecf"),
                                    pgtos.valor(i, QStringLiteral("codpgtomovimentoecf"))}};
        for (const QString& sql : {kQContasReceber, kQCheque, kQLivroCaixa})
            lote.adiciona(sql, pagamento);
    }
    std::vector<db::ResultadoLote> r = lote.envia();
    std::vector<LeituraPagamento> leituras;
    // Groups the answers by three, and the i + 2 bound drops a trailing incomplete group. For
    // example, 2 payments give 6 answers, read at i = 0 and i = 3.
    for (size_t i = 0; i + 2 < r.size(); i += 3)
        leituras.push_back({{std::move(r[i])}, {std::move(r[i + 1])}, {std::move(r[i + 2])}});
    return leituras;
}

} // namespace qv
