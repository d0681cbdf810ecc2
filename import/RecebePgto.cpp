/*
 * Copies a sale's payments from the terminal into the central database and, under each payment,
 * its receivables, cheques and cash-book entries. Each prepara function fills a central RowEditor:
 * it finds the central row by match keys, or skips that lookup when the parent was appended in
 * this delivery, copies the terminal's columns, then overwrites the foreign keys with the central
 * ones. Each Recebe function wraps one loop in executaPasso and applies every prepared row.
 * RecebePgto runs the three child steps right after each payment is applied, because the children
 * need that payment's central key and whether it was just appended.
 */
#include "import/RecebePgto.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/PassoImportacao.h"
#include "ui/UserInterface.h"

namespace qv {

namespace {

// Each table's lookup: the central table, its alias in the query and its key column.
const ConsultaCentral kTabPGTO{QStringLiteral("pgtomovimentoecf"), QStringLiteral("pg"),
                               QStringLiteral("codpgtomovimentoecf")};
const ConsultaCentral kTabContaReceber{QStringLiteral("contasareceber"), QStringLiteral("cr"),
                                       QStringLiteral("codcontasareceber")};
const ConsultaCentral kTabCheque{QStringLiteral("cheque"), QStringLiteral("c"),
                                 QStringLiteral("codcheque")};
const ConsultaCentral kTabLivroCaixa{QStringLiteral("livrocaixa"), QStringLiteral("l"),
                                     QStringLiteral("codlivrocaixa")};

// A receivable the back office received after it arrived keeps its receipt
// when the sale comes again: the terminal still holds it unpaid. The receipt
// is the amount and the day received, the two columns the store's
// receivables carry for it; due date, value and the rest stay the sale's.
QStringList recebimentoCentral(db::RowEditor& alvo) {
    const QVariant data = alvo.valor(QStringLiteral("datarecebimento"));
    const QVariant valor = alvo.valor(QStringLiteral("valorrecebido"));
    // Example: when the back office has received nothing, the day is empty and the amount is empty
    // or 0, so nothing is excluded and the terminal's values are copied; a day received, or an
    // amount such as 12.50, keeps both central columns.
    if (data.isNull() && (valor.isNull() || valor.toDouble() == 0)) return {};
    return {QStringLiteral("valorrecebido"), QStringLiteral("datarecebimento")};
}

} // namespace

void preparaPgto(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                 const ChavesPagamento& chaves, const LinhaTerminal& linha, bool avisaColuna) {
    // A payment is matched within the central sale by its payment form and timestamp;
    // chaves.paiNovo skips the lookup for a sale appended in this delivery.
    preparaImportado(
        ambiente, alvo, kTabPGTO,
        {{QStringLiteral("codvenda"), chaves.venda},
         {QStringLiteral("codformapagamento"), linha.valor(QStringLiteral("codformapagamento"))},
         {QStringLiteral("datahora"), linha.valor(QStringLiteral("datahora"))}},
        linha, GetIgnora(), chaves.paiNovo, avisaColuna);
    // The copied row still carries the terminal's sale and session keys, so the central ones are
    // written over them after the copy.
    atribui(alvo, QStringLiteral("codvenda"), chaves.venda);
    atribui(alvo, QStringLiteral("codmovimentoacumulado"), chaves.movimento);
}

void preparaContaReceber(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                         const ChavesPagamento& chaves, const LinhaTerminal& linha,
                         bool avisaColuna) {
    // Finding and copying are split so that the exclusions can depend on whether a central
    // receivable was found.
    encontraImportado(ambiente, alvo, kTabContaReceber,
                      {{QStringLiteral("codvenda"), chaves.venda},
                       {QStringLiteral("codpgtomovimentoecf"), chaves.pgto},
                       {QStringLiteral("documento"), linha.valor(QStringLiteral("documento"))}},
                      linha, chaves.paiNovo);
    // The list's spelling misses the receivable's own key.
    QStringList exclusoes = GetIgnora() << QStringLiteral("codcontasareceber");
    // emInsercao is true when no central row matched, and then there is no central receipt to
    // keep.
    if (!alvo.emInsercao()) exclusoes << recebimentoCentral(alvo);
    copiaImportado(ambiente, alvo, linha, exclusoes, avisaColuna);
    // Assigned after the copy so the central keys win over the terminal's.
    atribui(alvo, QStringLiteral("codvenda"), chaves.venda);
    atribui(alvo, QStringLiteral("codmovimentoacumulado"), chaves.movimento);
    atribui(alvo, QStringLiteral("codpgtomovimentoecf"), chaves.pgto);
}

void preparaCheque(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                   const ChavesPagamento& chaves, const LinhaTerminal& linha, bool avisaColuna) {
    // A cheque is matched only by its central sale and payment, with no column of its own.
    preparaImportado(ambiente, alvo, kTabCheque,
                     {{QStringLiteral("codvenda"), chaves.venda},
                      {QStringLiteral("codpgtomovimentoecf"), chaves.pgto}},
                     linha, GetIgnora(), chaves.paiNovo, avisaColuna);
    atribui(alvo, QStringLiteral("codvenda"), chaves.venda);
    atribui(alvo, QStringLiteral("codpgtomovimentoecf"), chaves.pgto);
}

void preparaLivroCaixa(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                       const ChavesPagamento& chaves, const LinhaTerminal& linha,
                       bool avisaColuna) {
    // A cash-book entry is matched by its central payment alone and carries no sale key.
    preparaImportado(ambiente, alvo, kTabLivroCaixa,
                     {{QStringLiteral("codpgtomovimentoecf"), chaves.pgto}}, linha,
                     GetIgnora() << QStringLiteral("codlivrocaixa"), chaves.paiNovo, avisaColuna);
    atribui(alvo, QStringLiteral("codpgtomovimentoecf"), chaves.pgto);
}

bool RecebePgto(const AmbienteImportacao& ambiente, long long vendaCentral,
                const QVariant& movimentoCentral, const LidoNoTerminal& lido, bool vendaNova) {
    // `filhos` collects the children's results across all payments; each call comes before `&&
    // filhos`, so a child step still runs after an earlier one failed.
    bool filhos = true;
    const bool pagamentos = executaPasso(ambiente, QStringLiteral("RecebePgto"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe PGTO"));
        const db::Result& pgtos = lido.linhas();
        // The children of every payment are read in one batch; leituras[i] belongs to the payment
        // at row i.
        const std::vector<LeituraPagamento> leituras =
            LeituraPagamento::le(ambiente.terminal, pgtos);
        for (int i = 0; i < pgtos.linhas(); ++i) {
            const LeituraPagamento& filhosLidos = leituras[size_t(i)];
            const LinhaTerminal linha{pgtos, i, QStringLiteral("codpgtomovimentoecf")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("pgtomovimentoecf"));
            // The payment key is passed as 0 because preparaPgto never reads chaves.pgto.
            preparaPgto(ambiente, alvo, {vendaCentral, movimentoCentral, 0, vendaNova}, linha);
            // Taken before the row is applied; when true, the children skip their own lookup,
            // since nothing central can hang on this payment yet.
            const bool pgtoNovo = alvo.emInsercao();
            aplicaImportado(ambiente, alvo);
            // Read from the editor after the row is applied, so an appended payment yields the key
            // it was given.
            const long long pgtoCentral =
                alvo.valor(QStringLiteral("codpgtomovimentoecf")).toLongLong();
            // Used only in the cash-book step's log context.
            const QVariant pgtoTerminal = linha.codigo();
            filhos = RecebeContaReceber(ambiente, vendaCentral, movimentoCentral,
                                        filhosLidos.contas, pgtoCentral, pgtoNovo) &&
                     filhos;
            filhos =
                RecebeCheque(ambiente, vendaCentral, pgtoCentral, filhosLidos.cheques, pgtoNovo) &&
                filhos;
            filhos = RecebeLivroCaixa(ambiente, pgtoCentral, pgtoTerminal, filhosLidos.livros,
                                      pgtoNovo) &&
                     filhos;
        }
    });
    // A failure inside the payment loop ends it and makes `pagamentos` false; a failed child step
    // only makes `filhos` false, and the remaining payments still go on.
    return pagamentos && filhos;
}

bool RecebeContaReceber(const AmbienteImportacao& ambiente, long long vendaCentral,
                        const QVariant& movimentoCentral, const LidoNoTerminal& lido,
                        long long pgtoCentral, bool pgtoNovo) {
    return executaPasso(ambiente, QStringLiteral("RecebeContaReceber"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Conta a Receber"));
        const db::Result& contas = lido.linhas();
        for (int i = 0; i < contas.linhas(); ++i) {
            const LinhaTerminal linha{contas, i, QStringLiteral("codcontasareceber")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("contasareceber"));
            preparaContaReceber(ambiente, alvo,
                                {vendaCentral, movimentoCentral, pgtoCentral, pgtoNovo}, linha);
            aplicaImportado(ambiente, alvo);
        }
    });
}

bool RecebeCheque(const AmbienteImportacao& ambiente, long long vendaCentral, long long pgtoCentral,
                  const LidoNoTerminal& lido, bool pgtoNovo) {
    return executaPasso(ambiente, QStringLiteral("RecebeCheque"), [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Cheque"));
        const db::Result& cheques = lido.linhas();
        for (int i = 0; i < cheques.linhas(); ++i) {
            const LinhaTerminal linha{cheques, i, QStringLiteral("codcheque")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("cheque"));
            // Cheques take no session key, so the movement is left empty.
            preparaCheque(ambiente, alvo, {vendaCentral, {}, pgtoCentral, pgtoNovo}, linha);
            aplicaImportado(ambiente, alvo);
        }
    });
}

bool RecebeLivroCaixa(const AmbienteImportacao& ambiente, long long pgtoCentral,
                      const QVariant& pgtoTerminal, const LidoNoTerminal& lido, bool pgtoNovo) {
    // The context names the till and the payment's key on both sides, so a logged failure points
    // to the entry's payment centrally and on the terminal.
    const QString contexto = QStringLiteral("RecebeLivroCaixa:Caixa:") + ambiente.numerocaixa +
                             QStringLiteral(" Cod. Local: ") + QString::number(pgtoCentral) +
                             QStringLiteral(" Cod. PDV: ") + pgtoTerminal.toString();
    return executaPasso(ambiente, contexto, [&] {
        ambiente.ui.MostraStatus(QStringLiteral("Recebe Livro Caixa"));
        const db::Result& entradas = lido.linhas();
        for (int i = 0; i < entradas.linhas(); ++i) {
            const LinhaTerminal linha{entradas, i, QStringLiteral("codlivrocaixa")};
            db::RowEditor alvo(ambiente.central, QStringLiteral("livrocaixa"));
            // Sale and session keys are left at 0 and empty because preparaLivroCaixa uses only
            // the payment's key.
            preparaLivroCaixa(ambiente, alvo, {0, {}, pgtoCentral, pgtoNovo}, linha);
            aplicaImportado(ambiente, alvo);
        }
    });
}

} // namespace qv
