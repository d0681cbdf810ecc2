/*
 * Writes a new sale's fiscal receipt, XML documents, payments and the payments' receivables,
 * cheques and cash-book rows in one batched transaction. Rows are prepared as editors held in
 * three lists. The first two lists are queued and sent so the payments come back with their
 * central keys. The third list, which needs those keys, is then queued and the transaction
 * confirmed. The outcome is reduced to an enum for the caller.
 */
#include "import/FilhosVendaNova.h"

#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/RecebeNFCE.h"
#include "import/RecebePgto.h"
#include "import/RecebeXML.h"
#include "import/TransacaoEmLote.h"

#include <memory>
#include <vector>

namespace qv {

namespace {

using Linhas = std::vector<std::unique_ptr<db::RowEditor>>;

// The editor lives in a unique_ptr, so the returned reference stays valid while the vector grows.
db::RowEditor& nova(const AmbienteImportacao& ambiente, Linhas& linhas, const char* tabela) {
    linhas.push_back(std::make_unique<db::RowEditor>(ambiente.central, QString::fromLatin1(tabela)));
    // The catalog is read before the copy, so its failure is no copy's.
    linhas.back()->colunas();
    return *linhas.back();
}

// Queues each row's INSERT in list order; recebe relies on that order to pair results with rows.
void enfileira(TransacaoEmLote& transacao, const Linhas& linhas) {
    for (const auto& alvo : linhas) {
        const db::RowEditor::Comando c = alvo->insercao();
        transacao.adiciona(c.sql, c.parametros);
    }
}

// The rows returned from `desde` on, in the order the INSERTs were queued.
void recebe(const Linhas& linhas, const std::vector<db::Result>& resultados, size_t desde = 0) {
    // at() raises std::out_of_range when there are fewer results than rows; the caller's
    // std::exception handler turns that into NadaGravado.
    for (size_t i = 0; i < linhas.size(); ++i) linhas[i]->recebeAplicada(resultados.at(desde + i));
}

} // namespace

FilhosEmLote recebeFilhosVendaNova(const AmbienteImportacao& ambiente, long long vendaCentral,
                                   const QVariant& movimentoCentral, const LeituraVenda& lido) {
    // Set just before confirma, so a connection error from that point on reports Incerto, since
    // the commit may have reached the server.
    bool commitEnviado = false;
    try {
        const db::Result& nfce = lido.nfce.linhas();
        const db::Result& xmls = lido.xmls.linhas();
        const db::Result& pgtos = lido.pgtos.linhas();
        // The payments' children are read from the terminal up front, one entry per payment row in
        // order, so filhos[p] matches pagamentos[p] below.
        const std::vector<LeituraPagamento> filhos = LeituraPagamento::le(ambiente.terminal, pgtos);
        Linhas primeiras, pagamentos, segundas;
        // Exactly one nfce editor is created per sale, whatever number of rows lido.nfce holds.
        preparaNFCE(ambiente, nova(ambiente, primeiras, "nfce"), vendaCentral, nfce, true, false);
        for (int i = 0; i < xmls.linhas(); ++i)
            preparaXML(ambiente, nova(ambiente, primeiras, "xmlvenda"), vendaCentral,
                       {xmls, i, QStringLiteral("codxmlvenda")}, true, false);
        for (int i = 0; i < pgtos.linhas(); ++i)
            preparaPgto(ambiente, nova(ambiente, pagamentos, "pgtomovimentoecf"),
                        {vendaCentral, movimentoCentral, 0, true}, {pgtos, i, QStringLiteral("codpgtomovimentoecf")},
                        false);

        TransacaoEmLote transacao(ambiente.central);
        enfileira(transacao, primeiras);
        enfileira(transacao, pagamentos);
        // The first batch is sent and its results read, so each payment's central key is known
        // before its children are prepared.
        std::vector<db::Result> resultados = transacao.envia();
        recebe(primeiras, resultados);
        // Payment results come after those of the first rows: with one nfce and two xml rows, the
        // payment results start at index 3.
        recebe(pagamentos, resultados, primeiras.size());

        // Each payment's own central key goes into the keys of its receivables, cheques and
        // cash-book rows.
        for (size_t p = 0; p < pagamentos.size(); ++p) {
            const ChavesPagamento chaves{vendaCentral, movimentoCentral,
                                         pagamentos[p]->valor(QStringLiteral("codpgtomovimentoecf")).toLongLong(), true};
            const db::Result& contas = filhos[p].contas.linhas();
            for (int i = 0; i < contas.linhas(); ++i)
                preparaContaReceber(ambiente, nova(ambiente, segundas, "contasareceber"), chaves,
                                    {contas, i, QStringLiteral("codcontasareceber")}, false);
            const db::Result& cheques = filhos[p].cheques.linhas();
            for (int i = 0; i < cheques.linhas(); ++i)
                preparaCheque(ambiente, nova(ambiente, segundas, "cheque"), chaves,
                              {cheques, i, QStringLiteral("codcheque")}, false);
            const db::Result& livros = filhos[p].livros.linhas();
            for (int i = 0; i < livros.linhas(); ++i)
                preparaLivroCaixa(ambiente, nova(ambiente, segundas, "livrocaixa"), chaves,
                                  {livros, i, QStringLiteral("codlivrocaixa")}, false);
        }
        // The children are queued in the same transaction, after the first results were read, and
        // confirma commits them together with the rows already sent.
        enfileira(transacao, segundas);
        commitEnviado = true;
        transacao.confirma();
        return FilhosEmLote::Gravados;
    } catch (const db::ConnectionError&) {
        // If the connection dropped before the commit was sent, nothing is written; after that
        // point, the commit's fate is unknown.
        return commitEnviado ? FilhosEmLote::Incerto : FilhosEmLote::NadaGravado;
    } catch (const std::exception&) {
        // A refusal undid the whole transaction; anything else came before it was sent.
        return FilhosEmLote::NadaGravado;
    }
}

} // namespace qv
