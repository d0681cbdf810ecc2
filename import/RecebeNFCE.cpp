/*
 * Copies a sale's fiscal receipt into the central database. When the receipt turns cancelled on an
 * existing sale, it also removes that sale's payment records on the stock connection. preparaNFCE
 * finds or creates the central row, copies the terminal's first receipt row onto it and reports
 * the status the central row held. RecebeNFCE compares that status with the new one before
 * aplicaImportado writes the row.
 */
#include "import/RecebeNFCE.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/PassoImportacao.h"
#include "platform/Erro.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

const QString kContexto = QStringLiteral("RecebeNFCE");
// One receipt per sale: a receipt row the terminal issues again replaces the
// sale's central receipt.
const ConsultaCentral kTabNFCe{QStringLiteral("nfce"), QStringLiteral("n"),
                               QStringLiteral("codnfce"), true};

// The inner join lists only non-cancelled payments whose form of payment exists.
const QString kQListaPagamentosVenda = QStringLiteral(
    "select pg.* from pgtomovimentoecf pg inner join formapagamento fp on "
    "fp.codformapagamento=pg.codformapagamento where codvenda=:codvenda and cancelado = false");
const QString kQApagaLivroCaixaPgto =
    QStringLiteral("delete from livrocaixa where codpgtomovimentoecf =:codpgtomovimentoecf");
const QString kQApagaParcelas =
    QStringLiteral("delete from contasareceber where codvenda =:codvenda and codpgtomovimentoecf "
                   "=:codpgtomovimentoecf");
const QString kQApagaCheque = QStringLiteral(
    "delete from cheque where codvenda =:codvenda and codpgtomovimentoecf =:codpgtomovimentoecf");
const QString kQAtualizaStatusCupomTrocaNaoUtilizado =
    QStringLiteral("update cupomdetroca  set status = 'Não Utilizado'  where codpgtomovimentoecf "
                   "=:codpgtomovimento");

} // namespace

bool statusCancelado(const QString& status) {
    // Exact, case-sensitive matches of four status texts; an empty status is not cancelled.
    return status == QStringLiteral("Cancelada") || status == QStringLiteral("Inutilizada") ||
           status == QStringLiteral("Cancelado") || status == QStringLiteral("Contingência Inut.");
}

bool RecebeNFCE(const AmbienteImportacao& ambiente, long long vendaCentral,
                const LidoNoTerminal& lido, bool vendaNova) {
    return executaPasso(ambiente, kContexto, [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe NFC-e "));
        const db::Result& nfce = lido.linhas();
        // An empty receipt result gives an empty status, which never triggers the removal.
        const QString status = nfce.linhas() > 0
                                   ? nfce.texto(0, nfce.indiceColuna(QStringLiteral("status")))
                                   : QString();
        db::RowEditor alvo(ambiente.central, QStringLiteral("nfce"));
        QString anterior;
        // anterior stays empty for a new central row. For example, a central "Cancelada" receiving
        // "Cancelado" counts as no change and removes nothing.
        preparaNFCE(ambiente, alvo, vendaCentral, nfce, vendaNova, true, &anterior);
        // Once, as the central receipt turns cancelled: what the back office
        // did after that (a voucher used, a receivable made again) stays.
        // The status goes in after the removal, so a removal that failed
        // runs again on the next delivery.
        if (statusCancelado(status) && !statusCancelado(anterior) && !vendaNova)
            ApagaPagamentosVenda(ambiente, vendaCentral);
        aplicaImportado(ambiente, alvo);
    });
}

void preparaNFCE(const AmbienteImportacao& ambiente, db::RowEditor& alvo, long long vendaCentral,
                 const db::Result& nfce, bool vendaNova, bool avisaColuna,
                 QString* statusAnterior) {
    const LinhaTerminal linha{nfce, 0, QStringLiteral("codnfce")};
    encontraImportado(ambiente, alvo, kTabNFCe, {{QStringLiteral("codvenda"), vendaCentral}}, linha,
                      vendaNova);
    // Only an existing row has a previous status; a row being inserted leaves it as the caller set
    // it.
    if (statusAnterior && !alvo.emInsercao())
        *statusAnterior = alvo.valor(QStringLiteral("status")).toString();
    copiaImportado(ambiente, alvo, linha, GetIgnora(), avisaColuna);
    // Set after the copy so the row holds the central sale key, not the terminal's.
    atribui(alvo, QStringLiteral("codvenda"), vendaCentral);
}

void ApagaPagamentosVenda(const AmbienteImportacao& ambiente, long long vendaCentral) {
    db::Connection& c = ambiente.estoque;
    const db::Result pagamentos =
        c.executa(kQListaPagamentosVenda, {{QStringLiteral("codvenda"), vendaCentral}});
    const int coluna = pagamentos.indiceColuna(QStringLiteral("codpgtomovimentoecf"));
    for (int i = 0; i < pagamentos.linhas(); ++i) {
        const QVariant p = pagamentos.valor(i, coluna);
        try {
            // A failure here is logged, and the loop goes on with this payment's other deletes.
            c.executa(kQApagaLivroCaixaPgto, {{QStringLiteral("codpgtomovimentoecf"), p}});
        } catch (const db::DbError& erro) {
            registraImportacao(ambiente, kContexto, mensagemDe(erro));
        }
        const db::Params pagamento{{QStringLiteral("codvenda"), vendaCentral},
                                   {QStringLiteral("codpgtomovimentoecf"), p}};
        // Failures of this delete and the two statements after it are not caught here. They end
        // the loop and, under RecebeNFCE, the step, so the receipt row is not written and the
        // removal runs again on the next delivery.
        c.executa(kQApagaParcelas, pagamento);
        c.executa(kQApagaCheque, pagamento);
        // Exchange vouchers tied to this payment get their status set back.
        c.executa(kQAtualizaStatusCupomTrocaNaoUtilizado,
                  {{QStringLiteral("codpgtomovimento"), p}});
    }
}

} // namespace qv
