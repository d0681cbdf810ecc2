/*
 * Builds the sample store in a central database. gera first checks the options and that the
 * database holds no products or registers, then calls the writers of settings, issuer, employees,
 * registers, accounts, payment forms, tax tables, catalogue, customers and promotions in a fixed
 * order, collecting their counts into a ResumoLoja. Keys returned by earlier steps feed later
 * ones: the plan of accounts, the CFOP keys, the group keys and the drawn catalogue. So the calls
 * cannot be reordered freely. ResumoLoja's methods then read that summary.
 */
#include "sample/LojaExemplo.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/LojaApoio.h"
#include "sample/LojaCaixas.h"
#include "sample/LojaCatalogo.h"
#include "sample/LojaClientes.h"
#include "sample/LojaEmpresa.h"
#include "sample/LojaFiscal.h"
#include "sample/LojaProdutos.h"
#include "sample/LojaPromocoes.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transacao.h"

namespace qv::sample {

namespace {

// Runs before the transaction is opened, so a refusal writes nothing. Fewer than 20 products or 5
// employees is rejected, and so are negative counts of barcodes, customers or promotions; zero is
// accepted for those three.
void confere(db::Connection& c, const OpcoesLoja& o) {
    const TamanhoLoja& t = o.tamanho;
    if (t.produtos < 20 || t.codigosBarras < 0 || t.clientes < 0 || t.funcionarios < 5 ||
        t.promocoes < 0)
        throw db::UsageError(
            u8("Tamanho de loja inválido: são precisos ao menos 20 produtos e 5 funcionários"));
    // The terminal limit is checked here so that the failure comes before any row is written.
    if (o.bancosTerminais.size() > 9000)
        throw db::UsageError(u8("Terminais demais para números de caixa de 4 dígitos"));
    // One query adds both counts, so a single product or a single register is enough to make the
    // total positive and refuse the database.
    const qint64 existentes = loja::primeiroValor(
        c, QStringLiteral("select (select count(*) from produto) + (select count(*) from caixa)"));
    if (existentes > 0)
        throw db::UsageError(
            u8("O banco já tem produtos ou caixas; a loja de exemplo precisa de um banco vazio"));
}

} // namespace

// Inactive administrators and those flagged administradorNulo are skipped, and the first one left
// in list order wins. A list with none throws rather than returning a reference to nothing.
const FuncionarioExemplo& ResumoLoja::administrador() const {
    for (const FuncionarioExemplo& f : funcionarios)
        if (f.administrador && !f.inativo && !f.administradorNulo) return f;
    throw db::UsageError(QStringLiteral("Loja sem administrador"));
}

// Each offline terminal appears as number=database; for example, terminal 1 with database loja1
// gives 1=loja1.
QString ResumoLoja::texto() const {
    QStringList caixas;
    for (const TerminalExemplo& t : terminais)
        caixas << t.numerocaixa + QLatin1Char('=') + t.nomedb;
    // The placeholders run to %13 and each arg call fills the lowest-numbered one still left, so
    // the arg calls must follow the numbering.
    return u8("Loja de exemplo: %1 produtos, %2 códigos de barras, %3 composições, %4 clientes, %5 "
              "contas a receber "
              "(%6 em aberto), %7 funcionários, %8 formas de pagamento, %9 promoções (%10 itens), "
              "%11 promoções Scanntech, %12 NCM novos; caixas offline: %13")
        .arg(produtos)
        .arg(codigosBarras)
        .arg(composicoes)
        .arg(clientes)
        .arg(contasReceber)
        .arg(contasAbertas)
        .arg(funcionarios.size())
        .arg(formasPagamento)
        .arg(promocoes)
        .arg(itensPromocao)
        .arg(promocoesScanntech)
        .arg(ncms)
        .arg(caixas.isEmpty() ? u8("nenhum") : caixas.join(QStringLiteral(", ")));
}

// The steps run in a fixed order and each part of the data draws from its
// own branch of the seed (the numbers given to ramo): a step that draws more
// or fewer numbers leaves the others' data as it was. Keys come from the
// table sequences, so the order of the steps is part of the data too.
ResumoLoja LojaExemplo::gera(const OpcoesLoja& opcoes) {
    using namespace loja;
    confere(central_, opcoes);
    db::Transacao transacao(central_);
    const Aleatorio raiz(opcoes.semente);
    ResumoLoja r;

    gravaConfiguracoes(central_, opcoes.baixaAutomaticaComposicao, raiz.ramo(1));
    gravaEmitente(central_, raiz.ramo(2));
    r.funcionarios = gravaFuncionarios(central_, opcoes.tamanho.funcionarios, raiz.ramo(3));
    gravaCaixas(central_, opcoes.bancosTerminais, r);
    // The plan key is kept for the customers' receivables, written near the end; the CFOP and
    // group keys are kept for the product rows.
    const qint64 planoPrazo = gravaPlanoContas(central_);
    r.formasPagamento = gravaFormasPagamento(central_);
    const CfopsLoja cfops = gravaCfopEAliquotas(central_);
    const std::vector<qint64> grupos = gravaSetoresEGrupos(central_);
    r.ncms = gravaNcms(central_);
    gravaReformaTributaria(central_);

    // The products' rows go on drawing from the stream the catalogue was
    // drawn from.
    Aleatorio a = raiz.ramo(10);
    // a is passed by reference, so gravaProdutos continues the catalogue's sequence. The barcodes
    // use branch 11, so a change in how many numbers the product rows draw leaves the barcodes
    // unchanged.
    const Catalogo catalogo = sorteiaCatalogo(central_, opcoes.tamanho.produtos, a);
    gravaProdutos(central_, catalogo.produtos, grupos, cfops, a);
    r.composicoes = gravaComposicoes(central_, catalogo.composicoes);
    // The product count comes from the options, not from the catalogue's size.
    r.produtos = opcoes.tamanho.produtos;
    r.codigosBarras = gravaCodigosBarras(central_, catalogo.produtos, opcoes.tamanho.codigosBarras,
                                         raiz.ramo(11));

    gravaClientes(central_, opcoes.tamanho.clientes, planoPrazo, raiz.ramo(20), r);
    gravaPromocoes(central_, catalogo.produtos, opcoes.tamanho.promocoes, raiz.ramo(30), r);
    gravaScanntechECores(central_, catalogo.produtos, raiz.ramo(40), r);
    transacao.confirma();
    return r;
}

} // namespace qv::sample
