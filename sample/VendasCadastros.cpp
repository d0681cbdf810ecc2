/*
 * Reads the register the terminal sells from, along with the active products, payment forms,
 * clients and employees, all from the terminal's own database. It then works out where the run
 * starts: the next receipt number and the first day. Payment forms are sorted into cash, cheque,
 * other immediate forms and forms on credit, with fallbacks so that the slots a sale needs are
 * filled. A UsageError is thrown when the register is missing or the master data are too thin to
 * sell.
 */
#include "sample/VendasCadastros.h"

#include "sample/Apoio.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"

#include <QDateTime>
#include <algorithm>

namespace qv::sample::vendas {

CadastrosTerminal leCadastros(db::Connection& c, const QString& numeroCaixa, quint64 semente) {
    CadastrosTerminal k;
    // When the register has no series row, the series columns fall back to model '65', series 1
    // and start 0. If several registers share the number, the one with the lowest codcaixa is
    // used.
    const db::Result cx = c.executa(
        QStringLiteral(
            "select c.codcaixa, c.codmodeloserie, coalesce(ms.modelo, '65'), coalesce(ms.serie, "
            "'1'), "
            "coalesce(ms.numeroinicionf, 0) from caixa c left join modeloserie ms "
            "on ms.codmodeloserie = c.codmodeloserie where c.numerocaixa = :n order by c.codcaixa"),
        {{QStringLiteral("n"), numeroCaixa}});
    if (cx.linhas() == 0)
        throw db::UsageError(u8("O banco do terminal não tem o caixa %1").arg(numeroCaixa));
    k.codcaixa = cx.texto(0, 0).toLongLong();
    k.codModeloSerie = cx.nulo(0, 1) ? QVariant() : QVariant(cx.texto(0, 1).toLongLong());
    k.modelo = cx.texto(0, 2);
    k.serie = cx.texto(0, 3).toInt();
    const int inicio = cx.texto(0, 4).toInt();

    const db::Result pr = c.executa(QStringLiteral(
        "select codproduto, descricao, preco, coalesce(unidademedida, 'UN') = 'KG' from produto "
        "where coalesce(inativo, false) = false and coalesce(preco, 0) > 0 order by codproduto"));
    for (int i = 0; i < pr.linhas(); ++i)
        k.produtos.push_back({pr.texto(i, 0).toLongLong(), pr.texto(i, 1),
                              pr.valor(i, 2).toDouble(), pr.valor(i, 3).toBool()});

    const db::Result fp = c.executa(
        QStringLiteral("select codformapagamento, coalesce(tipo, ''), coalesce(geracontasareceber, "
                       "false) from formapagamento "
                       "where coalesce(inativo, false) = false order by codformapagamento"));
    for (int i = 0; i < fp.linhas(); ++i) {
        const Forma f{fp.texto(i, 0).toLongLong(), fp.texto(i, 1), fp.valor(i, 2).toBool()};
        // Forms that generate receivables go to prazo whatever their tipo. Only the first Dinheiro
        // form and the first Cheque form fill those slots; later ones with the same tipo go to
        // outras.
        if (f.receber)
            k.prazo.push_back(f);
        else if (f.tipo == QLatin1String("Dinheiro") && k.dinheiro.cod == 0)
            k.dinheiro = f;
        else if (f.tipo == QLatin1String("Cheque") && k.cheque.cod == 0)
            k.cheque = f;
        else
            k.outras.push_back(f);
    }
    // With no Dinheiro form, the first immediate form stands in for cash. If outras is then empty
    // it receives the cash form, so both are filled whenever any immediate form exists.
    if (k.dinheiro.cod == 0 && !k.outras.empty()) {
        k.dinheiro = k.outras.front();
        k.outras.erase(k.outras.begin());
    }
    if (k.outras.empty()) k.outras.push_back(k.dinheiro);

    const db::Result cl = c.executa(QStringLiteral("select codcliente, coalesce(limite, 0) from "
                                                   "cliente where coalesce(inativo, false) = false "
                                                   "order by codcliente"));
    for (int i = 0; i < cl.linhas(); ++i) {
        const Cliente x{cl.texto(i, 0).toLongLong(), cl.valor(i, 1).toDouble()};
        k.clientes.push_back(x);
        if (x.limite > 0) k.clientesCredito.push_back(x);
    }

    const db::Result fu = c.executa(
        QStringLiteral("select codfuncionario, coalesce(administrador, false) from funcionario "
                       "where coalesce(inativo, false) = false order by codfuncionario"));
    for (int i = 0; i < fu.linhas(); ++i) {
        const Funcionario f{fu.texto(i, 0).toLongLong(), fu.valor(i, 1).toBool()};
        (f.administrador ? k.supervisores : k.operadores).push_back(f);
    }
    // Each role borrows the other's list when it has none, so a single employee of either kind is
    // enough.
    if (k.operadores.empty()) k.operadores = k.supervisores;
    if (k.supervisores.empty()) k.supervisores = k.operadores;

    if (k.produtos.empty() || k.dinheiro.cod == 0 || k.operadores.empty())
        throw db::UsageError(
            u8("O banco do terminal não tem produtos, formas de pagamento ou funcionários; "
               "copie os cadastros da loja antes"));

    const db::Result em = c.executa(
        QStringLiteral("select cnpj, codcidade from emitente order by codemitente limit 1"));
    if (em.linhas() > 0) {
        k.cnpjEmitente = em.texto(0, 0);
        // The integer division keeps the leading digits of the city code. With no emitente, or a
        // null city, the default uf stays.
        if (!em.nulo(0, 1)) k.uf = int(em.texto(0, 1).toLongLong() / 100000);
    }
    const db::Result pc =
        c.executa(QStringLiteral("select codplanoconta from planoconta where descricao ilike "
                                 "'%prazo%' order by codplanoconta limit 1"));
    if (pc.linhas() > 0) k.planoPrazo = pc.texto(0, 0).toLongLong();

    const db::Result ultimo = c.executa(
        QStringLiteral("select coalesce(max(numeronf), 0) from venda where codcaixa = :c and "
                       "codmodeloserie is not distinct from :m"),
        {{QStringLiteral("c"), k.codcaixa}, {QStringLiteral("m"), k.codModeloSerie}});
    // The result is the larger of the last number used on this register and series and the series'
    // start number, plus one. Last 120 with start 0 gives 121; no sales with start 500 gives 501.
    // "is not distinct from" also matches sales whose series is null.
    k.primeiroNumero = std::max(ultimo.texto(0, 0).toInt(), inicio) + 1;

    // A new run starts the day after the last thing this terminal did.
    const db::Result tempo = c.executa(
        QStringLiteral(
            "select max(t) from (select max(greatest(datainicial, datafinal)) as t from "
            "movimentoacumulado where codcaixa = :c union all select max(datahora) from venda "
            "where codcaixa = :c) x"),
        {{QStringLiteral("c"), k.codcaixa}});
    // A terminal with neither sales nor accumulated movement starts on a fixed day shifted by
    // semente % 28. A seed of 30 therefore lands two days after that day.
    k.dia = tempo.nulo(0, 0) ? QDate(2025, 3, 3).addDays(qint64(semente % 28))
                             : tempo.valor(0, 0).toDateTime().date().addDays(1);
    return k;
}

} // namespace qv::sample::vendas
