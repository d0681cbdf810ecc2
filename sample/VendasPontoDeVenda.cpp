/*
 * Simulates each sale at the terminal and turns it into batch rows. venda takes the sale's
 * reserved key and the next receipt number, and picks the receipt status from one draw. It draws
 * the items, writes the produtovenda rows and totals, picks a payment plan carried out by
 * Pagamentos, queues the venda row, and finally has DocumentosFiscais emit the receipt.
 * vendaAberta writes a sale still being rung up, with no receipt number, payment or receipt.
 * Everything draws from r_.a, so the order of these calls fixes the data produced for a given
 * seed.
 */
#include "sample/VendasPontoDeVenda.h"

#include "sample/Apoio.h"
#include "sample/VendasRegistro.h"

#include <algorithm>

namespace qv::sample::vendas {

std::vector<ItemVenda> PontoDeVenda::sorteiaItens() {
    Aleatorio& a = r_.a;
    // The count is drawn from 1 to 2 × itensPorVenda − 1, centred on itensPorVenda; with
    // itensPorVenda 1, a sale always has one item.
    const int quantos = a.inteiro(1, 2 * r_.opcoes.itensPorVenda - 1);
    std::vector<ItemVenda> itens;
    for (int k = 0; k < quantos; ++k) {
        const ProdutoVenda& p = a.escolhe(r_.cadastros.produtos);
        // Weighed products get 0.1 to 2.5 with three decimals. Others get 1 in 80% of cases, or
        // else a whole 2 to 6.
        const double q =
            p.porPeso ? arredonda(a.real(0.1, 2.5), 3) : (a.chance(0.8) ? 1.0 : a.inteiro(2, 6));
        const double bruto = dinheiro(q * p.preco);
        const double desconto = a.chance(0.05) ? dinheiro(bruto * 0.1) : 0.0;
        // A single-item sale never has its item cancelled, and the chance is not even drawn then;
        // in longer sales each line has a 4% chance.
        const bool cancelado = quantos > 1 && a.chance(0.04);
        itens.push_back({&p, q, bruto, desconto, cancelado});
    }
    // If every line came out cancelled, the first is revived so the sale keeps at least one live
    // item. The list is never empty here, since quantas is at least 1.
    if (std::all_of(itens.begin(), itens.end(), [](const ItemVenda& i) { return i.cancelado; }))
        itens.front().cancelado = false;
    return itens;
}

double PontoDeVenda::venda(qint64 codSessao, qint64 operador, const QDateTime& quando, int indice) {
    Aleatorio& a = r_.a;
    const CadastrosTerminal& k = r_.cadastros;
    // indice must be below the number of reserved keys; the extra key at the end is kept for
    // vendaAberta.
    const qint64 codVenda = r_.chavesVenda[size_t(indice)];
    // The number is consumed even for voided sales, so receipt numbers run without gaps.
    const int numero = r_.proximoNumero++;
    // Even a short run has one cancelled and one voided receipt.
    double sorteio = a.real(0, 1);
    // sorteio is still drawn before being forced, so the stream stays aligned. The bands are:
    // below 0.05 cancelled, up to 0.07 voided, up to 0.10 contingency, the rest authorised. Sales
    // 2 and 5 are forced into the first two bands.
    if (indice == 2) sorteio = 0.01;
    if (indice == 5) sorteio = 0.06;
    const bool cancelada = sorteio < 0.05;
    const bool inutilizada = !cancelada && sorteio < 0.07;
    const bool contingencia = !cancelada && !inutilizada && sorteio < 0.10;

    const std::vector<ItemVenda> itens = sorteiaItens();
    double valorProdutos = 0;
    double desconto = 0;
    int n = 0;
    for (const ItemVenda& it : itens) {
        ++n;
        // A voided number was never sold, so its goods never left the stock.
        const bool baixou = !inutilizada;
        // Stock returns only where it left: every line of a cancelled sale, and single cancelled
        // lines of other sales. The stock update in registra subtracts only lines that left and
        // did not return.
        const bool voltou = baixou && (cancelada || it.cancelado);
        r_.lote.itens.push_back({codVenda, n, it.produto->cod, it.produto->descricao, it.quantidade,
                                 it.produto->preco, it.desconto, dinheiro(it.bruto - it.desconto),
                                 it.cancelado, baixou, voltou, false, false});
        ++r_.resumo.itens;
        // Cancelled lines are recorded but kept out of the sale's product and discount totals.
        if (!it.cancelado) {
            valorProdutos += it.bruto;
            desconto += it.desconto;
        }
    }
    valorProdutos = dinheiro(valorProdutos);
    desconto = dinheiro(desconto);
    const double total = dinheiro(valorProdutos - desconto);

    // The chance is drawn first, so it is consumed even when there are no customers.
    QVariant cliente =
        a.chance(0.3) && !k.clientes.empty() ? QVariant(a.escolhe(k.clientes).cod) : QVariant();
    double troco = 0;
    double emDinheiro = 0;
    // A voided sale gets no payment rows and leaves no change.
    if (!inutilizada) {
        const double plano = a.real(0, 1);
        QDateTime hora = quando.addSecs(20);
        // The first payment is stamped 20 seconds after the sale, and each further one 7 seconds
        // later.
        auto proximaHora = [&]() {
            const QDateTime h = hora;
            hora = hora.addSecs(7);
            return h;
        };
        // The plan bands are: below 0.45 cash, below 0.84 another form, below 0.91 store credit,
        // below 0.95 cheque, else a split. Credit and cheque also need their registers; if those
        // are missing, the draw falls through. For example, 0.88 with no credit customers becomes
        // a cheque when one is configured, otherwise a split.
        if (plano < 0.45) {
            troco = pagamentos_.emDinheiro(codVenda, codSessao, total, proximaHora(), numero);
            emDinheiro = total;
        } else if (plano < 0.84) {
            pagamentos_.registra(codVenda, codSessao, a.escolhe(k.outras).cod, proximaHora(), total,
                                 0);
        } else if (plano < 0.91 && !k.prazo.empty() && !k.clientesCredito.empty()) {
            const Cliente& c = a.escolhe(k.clientesCredito);
            // For credit and cheque, the customer on the sale is replaced by the one who owes the
            // money.
            cliente = c.cod;
            pagamentos_.crediario(codVenda, codSessao, c.cod, total, proximaHora(), quando.date(),
                                  numero);
        } else if (plano < 0.95 && k.cheque.cod > 0 && !k.clientes.empty()) {
            const Cliente& c = a.escolhe(k.clientes);
            cliente = c.cod;
            pagamentos_.cheque(codVenda, codSessao, c.cod, total, proximaHora(), quando.date());
        } else {
            // Some of it in cash, the rest on a card.
            const double parte = dinheiro(total * a.real(0.2, 0.6));
            troco = pagamentos_.emDinheiro(codVenda, codSessao, parte, proximaHora(), numero);
            emDinheiro = parte;
            pagamentos_.registra(codVenda, codSessao, a.escolhe(k.outras).cod, proximaHora(),
                                 dinheiro(total - parte), 0);
        }
    }

    // Cancelled and voided sales reuse textoSituacao, so the venda status matches the nfce status
    // text. Contingency sales still count as Finalizada.
    const QString status = cancelada     ? textoSituacao(SituacaoNfce::Cancelada)
                           : inutilizada ? textoSituacao(SituacaoNfce::Inutilizada)
                                         : u8("Finalizada");
    QVariant uuid;
    // In 30% of sales the uuid is generated, in 10% it is three blanks, and in the rest it is
    // NULL.
    const double u = a.real(0, 1);
    if (u < 0.3)
        uuid = uuidDeterministico();
    else if (u < 0.4)
        uuid = QStringLiteral("   "); // older terminals wrote blanks
    // With no customer, codcliente is written as 0 rather than NULL; acrescimo is always 0.
    r_.lote.vendas.push_back({codVenda, k.codModeloSerie, numero, k.codcaixa,
                              cliente.isValid() ? cliente : QVariant(0), operador, quando, status,
                              valorProdutos, desconto, 0.0, total, troco, false, codSessao, false,
                              uuid, false, 0.0});
    ++r_.resumo.vendas;
    if (cancelada) ++r_.resumo.canceladas;
    if (inutilizada) ++r_.resumo.inutilizadas;

    // The receipt comes last, after the venda row is queued, and its draws follow the payment and
    // uuid draws.
    documentos_.emite(codVenda, numero, quando, itens, valorProdutos, desconto, total,
                      cancelada      ? SituacaoNfce::Cancelada
                      : inutilizada  ? SituacaoNfce::Inutilizada
                      : contingencia ? SituacaoNfce::Contingencia
                                     : SituacaoNfce::Autorizada);
    // A cancelled sale handed the money back.
    return cancelada ? 0.0 : emDinheiro;
}

void PontoDeVenda::vendaAberta(qint64 codSessao, qint64 operador, const QDateTime& quando) {
    // registra reserves one extra key when a sale is left open, so the last key is never used by
    // venda.
    const qint64 codVenda = r_.chavesVenda.back();
    const std::vector<ItemVenda> itens = sorteiaItens();
    double soma = 0;
    int n = 0;
    for (const ItemVenda& it : itens) {
        ++n;
        // The open sale's items carry no discount and have not moved stock yet, so both stock
        // flags are false.
        r_.lote.itens.push_back({codVenda, n, it.produto->cod, it.produto->descricao, it.quantidade,
                                 it.produto->preco, 0.0, it.bruto, it.cancelado, false, false,
                                 false, false});
        if (!it.cancelado) soma += it.bruto;
        ++r_.resumo.itens;
    }
    // Its receipt number is taken only when it is finished.
    r_.lote.vendas.push_back({codVenda, r_.cadastros.codModeloSerie, QVariant(),
                              r_.cadastros.codcaixa, 0, operador, quando, u8("Aberta"),
                              dinheiro(soma), 0.0, 0.0, dinheiro(soma), 0.0, false, codSessao,
                              false, QVariant(), false, 0.0});
    // A positive key here marks the open sale in the summary text and in the caixa update.
    r_.resumo.vendaAberta = codVenda;
}

QString PontoDeVenda::uuidDeterministico() {
    // Two 64-bit draws, zero-padded, give 32 hex digits. Slicing them into 8-4-3-3-12 with the
    // fixed "4" and "a" gives a version-4-shaped UUID that repeats for the same seed.
    QString h = QString::number(r_.a.proximo(), 16).rightJustified(16, QLatin1Char('0'));
    h += QString::number(r_.a.proximo(), 16).rightJustified(16, QLatin1Char('0'));
    return QStringLiteral("%1-%2-4%3-a%4-%5")
        .arg(h.mid(0, 8), h.mid(8, 4), h.mid(12, 3), h.mid(15, 3), h.mid(18, 12));
}

} // namespace qv::sample::vendas
