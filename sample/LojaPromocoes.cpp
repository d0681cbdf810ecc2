/*
 * Writes the store's promotions and related settings. gravaPromocoes inserts promotion headers one
 * by one to get their keys, then bulk-loads their product items. gravaScanntechECores adds two
 * register colour schemes, an inactive configuration row for an external promotion service and
 * five promotions in that service's table. Both functions pick products only from an eligible
 * subset of the catalogue and add their counts to the given ResumoLoja.
 */
#include "sample/LojaPromocoes.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/LojaApoio.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"

#include <QSet>
#include <algorithm>

namespace qv::sample::loja {

void gravaPromocoes(db::Connection& c, const std::vector<Produto>& produtos, int n, Aleatorio a,
                    ResumoLoja& r) {
    static const char* const nomes[] = {"OFERTAS DA SEMANA",   "QUINTA DO HORTIFRÚTI",
                                        "ANIVERSÁRIO DA LOJA", "LEVE MAIS PAGUE MENOS",
                                        "FESTIVAL DE CARNES",  "VOLTA ÀS AULAS"};
    // Only active products of tipo Normal or Grade are eligible; their indexes are kept, not
    // copies.
    std::vector<size_t> vendaveis;
    for (size_t i = 0; i < produtos.size(); ++i)
        if (!produtos[i].inativo && (produtos[i].tipo == QLatin1String("Normal") ||
                                     produtos[i].tipo == QLatin1String("Grade")))
            vendaveis.push_back(i);
    std::vector<Linha> itens;
    for (int i = 0; i < n; ++i) {
        // Every fourth one has ended already.
        const bool encerrada = i % 4 == 2;
        const QDate inicio = encerrada ? hoje().addDays(-60) : hoje().addDays(-a.inteiro(0, 5));
        const QDate fim = encerrada ? hoje().addDays(-30) : hoje().addDays(a.inteiro(3, 20));
        // Names cycle through the six, and from the seventh on a round number is appended; for
        // example, i = 7 gives QUINTA DO HORTIFRÚTI 2.
        QString nome = u8(nomes[size_t(i) % 6]);
        if (i >= 6) nome += QStringLiteral(" %1").arg(i / 6 + 1);
        const qint64 cod = primeiroValor(
            c,
            QStringLiteral("insert into promocao (descricao, datainicial, datafinal, ativo) "
                           "values (:d, :i, :f, :a) returning codpromocao"),
            {{QStringLiteral("d"), nome},
             {QStringLiteral("i"), inicio},
             {QStringLiteral("f"), fim},
             {QStringLiteral("a"), !encerrada}});
        ++r.promocoes;
        // quantos is capped at the eligible count, so with no eligible product nothing is drawn. A
        // repeated draw is skipped rather than redrawn, so a promotion can end up with fewer items
        // than quantos.
        const int quantos = std::min<int>(a.inteiro(3, 15), int(vendaveis.size()));
        QSet<qint64> usados;
        for (int k = 0; k < quantos; ++k) {
            const Produto& p = produtos[a.escolhe(vendaveis)];
            if (usados.contains(p.cod)) continue;
            usados.insert(p.cod);
            // The promotional price is 80 to 95% of the product's price, and chance(0.3) decides
            // whether the minimum quantity is 3 instead of 1.
            itens.push_back(
                {cod, p.cod, dinheiro(p.preco * a.real(0.8, 0.95)), a.chance(0.3) ? 3.0 : 1.0});
        }
    }
    // The items are loaded in one pass, after every promotion header and its key exist.
    db::BulkLoader carga(c, QStringLiteral("promocaoproduto"),
                         {QStringLiteral("codpromocao"), QStringLiteral("codproduto"),
                          QStringLiteral("preco"), QStringLiteral("quantidademinima")});
    for (const Linha& l : itens)
        carga.adiciona(l);
    carga.finaliza();
    r.itensPromocao = int(itens.size());
}

void gravaScanntechECores(db::Connection& c, const std::vector<Produto>& produtos, Aleatorio a,
                          ResumoLoja& r) {
    // The first colour scheme is active and the second inactive.
    c.executa(QStringLiteral("insert into configuracaocorcaixa (descricao, corfundo, corfonte, "
                             "cordestaque, ativo) values "
                             "('PADRÃO', '#FFFFFF', '#000000', '#1E64C8', true), "
                             "('ALTO CONTRASTE', '#000000', '#FFFF00', '#FF8000', false)"));
    // The service address is never called by the synchronisation; it
    // points at this machine so that a mistake cannot reach anyone.
    c.executa(
        QStringLiteral("insert into config_scanntech (ativo, url, usuario, senha, codigoempresa, "
                       "codigolocal) values (false, 'http://127.0.0.1:8099/api-minoristas/api/v2', "
                       ":u, :s, :e, :l)"),
        {{QStringLiteral("u"), QStringLiteral("loja%1").arg(a.digitos(4))},
         {QStringLiteral("s"), a.digitos(8)},
         {QStringLiteral("e"), a.digitos(5)},
         {QStringLiteral("l"), QStringLiteral("1")}});
    // tipo = i % 3 indexes this array, so the five promotions go LEVE_PAGUE, DESCONTO_PERCENTUAL,
    // PRECO_FIXO, LEVE_PAGUE, DESCONTO_PERCENTUAL.
    static const char* const tipos[] = {"LEVE_PAGUE", "DESCONTO_PERCENTUAL", "PRECO_FIXO"};
    // This subset is narrower than in gravaPromocoes, since only active Normal products qualify,
    // and the same product may be drawn more than once.
    std::vector<size_t> vendaveis;
    for (size_t i = 0; i < produtos.size(); ++i)
        if (!produtos[i].inativo && produtos[i].tipo == QLatin1String("Normal"))
            vendaveis.push_back(i);
    for (int i = 0; i < 5; ++i) {
        const Produto& p = produtos[a.escolhe(vendaveis)];
        const int tipo = i % 3;
        const QString titulo = tipo == 0   ? u8("LEVE 3 PAGUE 2 - %1").arg(p.descricao)
                               : tipo == 1 ? u8("15% DE DESCONTO - %1").arg(p.descricao)
                                           : u8("PREÇO FIXO - %1").arg(p.descricao);
        // For tipo 0 the text holds leve 3, pague 2 and desconto 0; for tipo 1 it holds 1, 1 and
        // 15; for tipo 2 it holds 1, 1 and 0.
        const QString detalhes = QStringLiteral("{\"codproduto\": %1, \"leve\": %2, \"pague\": %3, "
                                                "\"desconto\": %4}")
                                     .arg(p.cod)
                                     .arg(tipo == 0 ? 3 : 1)
                                     .arg(tipo == 0 ? 2 : 1)
                                     .arg(tipo == 1 ? 15 : 0);
        // The title is cut to 150 characters and each code is ST plus six random digits. All five
        // share one window, from midnight two days ago to the last second of the day twelve days
        // ahead.
        c.executa(QStringLiteral(
                      "insert into promocaoscanntech (codigopromocao, titulo, tipo, datainicial, "
                      "datafinal, detalhes) values (:c, :t, :k, :i, :f, :d)"),
                  {{QStringLiteral("c"), QStringLiteral("ST%1").arg(a.digitos(6))},
                   {QStringLiteral("t"), titulo.left(150)},
                   {QStringLiteral("k"), u8(tipos[tipo])},
                   {QStringLiteral("i"), momento(hoje().addDays(-2), QTime(0, 0))},
                   {QStringLiteral("f"), momento(hoje().addDays(12), QTime(23, 59, 59))},
                   {QStringLiteral("d"), detalhes}});
        ++r.promocoesScanntech;
    }
}

} // namespace qv::sample::loja
