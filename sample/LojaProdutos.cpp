/*
 * Writes the drawn catalogue into the database. Sectors and groups are inserted row by row to get
 * their keys; products, compositions and barcodes go through bulk loaders. gravaSetoresEGrupos
 * must run first, because a product's grupo is an index into the keys it returns. Products must be
 * loaded before compositions and barcodes, which refer to product codes. Product keys are the
 * catalogue's own codes, loaded explicitly into codproduto.
 */
#include "sample/LojaProdutos.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/LojaApoio.h"
#include "sample/TextosExemplo.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"

#include <QMap>

namespace qv::sample::loja {

// A sector is inserted the first time it appears and its key is kept in the map. So two groups
// under one sector give one setor row and two grupo rows sharing that key.
std::vector<qint64> gravaSetoresEGrupos(db::Connection& c) {
    std::vector<qint64> grupos;
    QMap<QString, qint64> setores;
    for (const GrupoExemplo& g : gruposExemplo()) {
        if (!setores.contains(g.setor))
            setores.insert(g.setor,
                           primeiroValor(c,
                                         QStringLiteral("insert into setor (descricao) values (:d) "
                                                        "returning codsetor"),
                                         {{QStringLiteral("d"), g.setor}}));
        grupos.push_back(primeiroValor(
            c,
            QStringLiteral(
                "insert into grupo (codsetor, descricao) values (:s, :d) returning codgrupo"),
            {{QStringLiteral("s"), setores.value(g.setor)}, {QStringLiteral("d"), g.grupo}}));
    }
    // There is one key per group, in gruposExemplo order, so index i is the key of the i-th group.
    return grupos;
}

void gravaProdutos(db::Connection& c, const std::vector<Produto>& produtos,
                   const std::vector<qint64>& grupos, const CfopsLoja& cfops, Aleatorio& a) {
    // Columns here and values in each adiciona call are matched by position, so a new column needs
    // its value at the same place below.
    db::BulkLoader carga(c, QStringLiteral("produto"),
                         {QStringLiteral("codproduto"),
                          QStringLiteral("codgrupo"),
                          QStringLiteral("descricao"),
                          QStringLiteral("unidademedida"),
                          QStringLiteral("quantidade"),
                          QStringLiteral("preco"),
                          QStringLiteral("precorevenda"),
                          QStringLiteral("precominimo"),
                          QStringLiteral("precocusto"),
                          QStringLiteral("cst"),
                          QStringLiteral("cti"),
                          QStringLiteral("ncm"),
                          QStringLiteral("codcfop"),
                          QStringLiteral("aliquotaicms"),
                          QStringLiteral("reducaoicms"),
                          QStringLiteral("origem"),
                          QStringLiteral("classe"),
                          QStringLiteral("codalternativoa"),
                          QStringLiteral("codalternativob"),
                          QStringLiteral("codalternativoc"),
                          QStringLiteral("inativo"),
                          QStringLiteral("tipo"),
                          QStringLiteral("permitivendernegativo"),
                          QStringLiteral("datacadastro"),
                          QStringLiteral("cstpis"),
                          QStringLiteral("cstcofins"),
                          QStringLiteral("csosn"),
                          QStringLiteral("modalidadest"),
                          QStringLiteral("aliquotadiferenciadapis"),
                          QStringLiteral("aliquotadiferenciadacofins"),
                          QStringLiteral("aliquotaporunidadepis"),
                          QStringLiteral("aliquotaporunidadecofisn"),
                          QStringLiteral("unidademedidatrib"),
                          QStringLiteral("precorevista"),
                          QStringLiteral("codigoanp"),
                          QStringLiteral("descanp"),
                          QStringLiteral("percentualglpderivadopetroleo"),
                          QStringLiteral("percentualgasnatual"),
                          QStringLiteral("percentualgastnaturalimportado"),
                          QStringLiteral("valorpartilhaglp"),
                          QStringLiteral("quantidadeestoquesecundario"),
                          QStringLiteral("venderestoquesecundario"),
                          QStringLiteral("quantidademaxima"),
                          QStringLiteral("registraritenscompostoindividualmente"),
                          QStringLiteral("cclasstrib_nfce"),
                          QStringLiteral("cclasstrib_nfe")});
    // The repeated letters weight the draw made with a.indice(6): A comes up one time in six, B
    // two and C three.
    static const char* const classes[] = {"A", "B", "B", "C", "C", "C"};
    for (const Produto& p : produtos) {
        // Simples Nacional: CSOSN 500 for goods whose ICMS was collected
        // upstream, 102 otherwise; basic-basket goods at 7%.
        const bool st = p.substituicao;
        // Substitution is tested first, so a basic-basket product under substitution still gets 0
        // and F1. A basket product without substitution gets 7 and T03, and the rest get 18 and
        // T01; these indices match the aliquotaecf rows.
        const double aliquota = st ? 0 : (p.cesta ? 7 : 18);
        const QString cti =
            st ? QStringLiteral("F1") : (p.cesta ? QStringLiteral("T03") : QStringLiteral("T01"));
        // The same code is loaded into both cstpis and cstcofins.
        const QString pis =
            st ? QStringLiteral("04") : (p.cesta ? QStringLiteral("06") : QStringLiteral("01"));
        const QString classe = p.cesta ? QStringLiteral("200003") : QStringLiteral("000001");
        // Each product draws its day, its time, its class and its alternative code, in that order.
        // Changing the number or order of these draws shifts the values of every later product.
        const QDate diaCadastro = hoje().addDays(-a.inteiro(0, 2000));
        // Up to 36000 seconds, that is ten hours, are added to 9:00.
        const QDateTime cadastro = momento(diaCadastro, QTime(9, 0).addSecs(a.inteiro(0, 36000)));
        // The resale, minimum and other prices are 95%, 90% and 97% of preco; for example, preco
        // 10 passes 9.5, 9 and 9.7 to dinheiro. modalidadest is 4 only under substitution and null
        // otherwise.
        carga.adiciona({p.cod,
                        grupos[size_t(p.grupo)],
                        p.descricao.left(120),
                        p.unidade,
                        p.quantidade,
                        p.preco,
                        dinheiro(p.preco * 0.95),
                        dinheiro(p.preco * 0.9),
                        p.custo,
                        st ? QStringLiteral("060") : QStringLiteral("000"),
                        cti,
                        p.ncm,
                        st ? cfops.substituicao : cfops.tributado,
                        aliquota,
                        0.0,
                        0,
                        u8(classes[a.indice(6)]),
                        QStringLiteral("F%1").arg(a.digitos(6)),
                        QVariant(),
                        QVariant(),
                        p.inativo,
                        p.tipo,
                        p.permiteNegativo,
                        cadastro,
                        pis,
                        pis,
                        st ? QStringLiteral("500") : QStringLiteral("102"),
                        st ? QVariant(4) : QVariant(),
                        0.0,
                        0.0,
                        0.0,
                        0.0,
                        p.unidade,
                        dinheiro(p.preco * 0.97),
                        QVariant(),
                        QVariant(),
                        0.0,
                        0.0,
                        0.0,
                        0.0,
                        p.quantidadeSecundaria,
                        p.estoqueSecundario,
                        p.quantidadeMaxima,
                        p.itensIndividuais,
                        classe,
                        classe});
    }
    carga.finaliza();
}

int gravaComposicoes(db::Connection& c, const std::vector<Composicao>& composicoes) {
    db::BulkLoader carga(c, QStringLiteral("produtoorigemfinal"),
                         {QStringLiteral("codprodutoorigem"), QStringLiteral("codprodutofinal"),
                          QStringLiteral("quantidade"), QStringLiteral("tipo")});
    for (const Composicao& x : composicoes)
        carga.adiciona({x.origem, x.final_, x.quantidade, x.tipo});
    carga.finaliza();
    // Each composition is one row, so the vector's size is the count.
    return int(composicoes.size());
}

int gravaCodigosBarras(db::Connection& c, const std::vector<Produto>& produtos, int total,
                       Aleatorio a) {
    db::BulkLoader carga(c, QStringLiteral("codigobarra"),
                         {QStringLiteral("codproduto"), QStringLiteral("codigobarra")});
    // base comes from the branch's first draw and stays below 10^9; corpo combines it with the
    // index through espalha and pads the result to nine digits.
    const quint64 base = a.proximo() % 1000000000ULL;
    auto corpo = [&](int i) {
        return QString::number(espalha(base, i)).rightJustified(9, QLatin1Char('0'));
    };
    // The first min(total, product count) indexes give one code to each product in order. Later
    // indexes go to randomly drawn products. When total is below the product count, the last
    // products get no code.
    for (int i = 0; i < total; ++i) {
        if (size_t(i) < produtos.size()) {
            const Produto& p = produtos[size_t(i)];
            // Goods sold by weight carry the scale's in-store code.
            const QString codigo =
                p.unidade == QLatin1String("KG")
                    ? ean13(QStringLiteral("2") +
                            QString::number(p.cod % 1000000).rightJustified(6, QLatin1Char('0')) +
                            QStringLiteral("00000"))
                    : ean13(QStringLiteral("789") + corpo(i));
            carga.adiciona({p.cod, codigo});
        } else {
            // These draws come after the base draw in the same branch, so which products get extra
            // codes depends on total.
            carga.adiciona({a.escolhe(produtos).cod, ean13(QStringLiteral("780") + corpo(i))});
        }
    }
    carga.finaliza();
    return total;
}

} // namespace qv::sample::loja
