/*
 * Builds, without writing, the central rows that hang off a new sale: its fiscal receipt, XML
 * documents, payments and each payment's receivables, cheques and cash-book entries. Each row is a
 * RowEditor on the central connection, kept in the order it was created, and that is the order in
 * which `enfileira` later queues the INSERTs. Payment keys are reserved here so the children can
 * carry them before anything is written.
 */
#include "import/vendaNova/FilhosVendaNova.h"

#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/ChavesReservadas.h"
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

// Appends a new editor and returns it. The returned reference stays valid as the vector grows,
// since each editor is held through a unique_ptr.
db::RowEditor& nova(const AmbienteImportacao& ambiente, LinhasNovas& linhas, const char* tabela) {
    linhas.push_back(
        std::make_unique<db::RowEditor>(ambiente.central, QString::fromLatin1(tabela)));
    // The catalog is read before the copy, so its failure is no copy's.
    linhas.back()->colunas();
    return *linhas.back();
}

} // namespace

void enfileira(TransacaoEmLote& transacao, const LinhasNovas& linhas) {
    for (const auto& alvo : linhas) {
        // Each editor becomes one INSERT command; no results are read back here.
        const db::RowEditor::Comando c = alvo->insercao();
        transacao.adiciona(c.sql, c.parametros);
    }
}

LinhasNovas preparaFilhosVendaNova(const AmbienteImportacao& ambiente, long long vendaCentral,
                                   const QVariant& movimentoCentral, const LeituraVenda& lido) {
    const db::Result& nfce = lido.nfce.linhas();
    const db::Result& xmls = lido.xmls.linhas();
    const db::Result& pgtos = lido.pgtos.linhas();
    // Each payment row's children are read from the terminal in the order of `pgtos`, and
    // `filhos[p]` is taken as row p's.
    const std::vector<LeituraPagamento> filhos = LeituraPagamento::le(ambiente.terminal, pgtos);
    // In the order the steps write them.
    LinhasNovas linhas;
    // One receipt row is prepared from the nfce reading.
    preparaNFCE(ambiente, nova(ambiente, linhas, "nfce"), vendaCentral, nfce, true, false);
    for (int i = 0; i < xmls.linhas(); ++i)
        preparaXML(ambiente, nova(ambiente, linhas, "xmlvenda"), vendaCentral,
                   {xmls, i, QStringLiteral("codxmlvenda")}, true, false);
    for (int p = 0; p < pgtos.linhas(); ++p) {
        db::RowEditor& pgto = nova(ambiente, linhas, "pgtomovimentoecf");
        preparaPgto(ambiente, pgto, {vendaCentral, movimentoCentral, 0, true},
                    {pgtos, p, QStringLiteral("codpgtomovimentoecf")}, false);
        // Drawn ahead, so the payment's children go in the same batch.
        const long long chave = chaveReservada(ambiente.lidos.pagamentos, ambiente.central);
        // Replaces the payment's key with the reserved one, so the children's `chaves` point to
        // it.
        pgto.define(QStringLiteral("codpgtomovimentoecf"), chave);
        const ChavesPagamento chaves{vendaCentral, movimentoCentral, chave, true};
        const LeituraPagamento& f = filhos[size_t(p)];
        // Children are prepared right after their payment, so in the list each payment is followed
        // by its own rows.
        for (int i = 0; i < f.contas.linhas().linhas(); ++i)
            preparaContaReceber(ambiente, nova(ambiente, linhas, "contasareceber"), chaves,
                                {f.contas.linhas(), i, QStringLiteral("codcontasareceber")}, false);
        for (int i = 0; i < f.cheques.linhas().linhas(); ++i)
            preparaCheque(ambiente, nova(ambiente, linhas, "cheque"), chaves,
                          {f.cheques.linhas(), i, QStringLiteral("codcheque")}, false);
        for (int i = 0; i < f.livros.linhas().linhas(); ++i)
            preparaLivroCaixa(ambiente, nova(ambiente, linhas, "livrocaixa"), chaves,
                              {f.livros.linhas(), i, QStringLiteral("codlivrocaixa")}, false);
    }
    return linhas;
}

} // namespace qv
