/*
 * Draws the whole product catalogue in memory from the seeded generator and returns it with the
 * origin-to-final compositions between products. Products are appended to one vector in fixed
 * blocks (plain, sized and coloured, bundle and unit pairs, add-ons, kits) whose start positions
 * are remembered. Keys are then reserved from the database, shuffled and assigned by position, and
 * only afterwards are compositions built, because they refer to keys. A last pass sets inactive,
 * negative stock, secondary stock, maximum quantity and shelf prices; the connection serves only
 * to reserve keys.
 */
#include "sample/LojaCatalogo.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/TextosExemplo.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

namespace qv::sample::loja {

namespace {

// The list's names in turn; past its end they come back numbered ("KIT 2").
QString nomeNumerado(const QStringList& nomes, int i) {
    // Example: with 4 names, i 1 gives the second name, i 5 the second name plus ' 2', and i 9 the
    // second name plus ' 3'.
    return nomes[i % nomes.size()] +
           (i >= nomes.size() ? QStringLiteral(" %1").arg(i / nomes.size() + 1) : QString());
}

// Money with the usual shelf endings (,49 / ,90 / ,99).
double precoDeGondola(double valor, Aleatorio& a) {
    // 0.99 is listed twice, so it is drawn half of the time.
    static const double finais[] = {0.49, 0.90, 0.99, 0.99};
    const double inteiro = std::floor(valor);
    // Cents under 0.45 drop to the previous whole number before the ending is added: 12.30 becomes
    // 11 plus an ending, 12.60 stays 12 plus one; max keeps 0.30 at 0 plus an ending instead of
    // going negative.
    return dinheiro(std::max(0.0, inteiro - (valor - inteiro < 0.45 ? 1 : 0)) +
                    finais[a.indice(4)]);
}

// With the default embalagem of -1 a packaging is drawn; a non-negative value picks one
// cyclically, so index 5 of three packagings gives the third.
Produto produtoDaFamilia(const FamiliaExemplo& f, Aleatorio& a, int embalagem = -1) {
    Produto p;
    p.grupo = f.grupo;
    p.unidade = f.unidade;
    p.ncm = f.ncm;
    p.substituicao = f.substituicaoTributaria;
    p.cesta = f.cestaBasica;
    p.custo = dinheiro(a.real(f.custoMinimo, f.custoMaximo));
    // Goods sold by weight get only ' KG' after the family name: no variant, brand or packaging.
    if (f.unidade == QLatin1String("KG")) {
        p.descricao = f.nome + QStringLiteral(" KG");
    } else {
        QString d = f.nome;
        const QString variante = a.escolhe(variantesExemplo());
        // An empty entry drawn from the variant list means no variant word is added.
        if (!variante.isEmpty()) d += QLatin1Char(' ') + variante;
        d += QLatin1Char(' ') + a.escolhe(marcasExemplo());
        if (!f.embalagens.isEmpty())
            d += QLatin1Char(' ') + (embalagem >= 0 ? f.embalagens[embalagem % f.embalagens.size()]
                                                    : a.escolhe(f.embalagens));
        p.descricao = d;
    }
    return p;
}

} // namespace

Catalogo sorteiaCatalogo(db::Connection& conexao, int n, Aleatorio& a) {
    // Block sizes are floored shares of n: for n 1000 that is 30 kits, 30 bundle and unit pairs
    // (60 products), 10 add-ons and 20 sized items, leaving 880 plain ones, so the blocks add up
    // to n.
    const int nComposto = std::max(2, n * 3 / 100);
    const int nBaixar = std::max(2, n * 3 / 100); // each one brings its bundle as origin
    const int nAcrescimo = std::max(1, n / 100);
    const int nGrade = std::max(1, n * 2 / 100);
    const int nNormal = n - nComposto - 2 * nBaixar - nAcrescimo - nGrade;

    const auto& familias = familiasExemplo();
    std::vector<Produto> lista;
    lista.reserve(size_t(n));
    for (int i = 0; i < nNormal; ++i) {
        Produto p = produtoDaFamilia(a.escolhe(familias), a);
        // Weighed stock is up to 80 kilos with three decimals; unit stock is 0 to 300, except
        // about 2% drawn negative between -1 and -10.
        p.quantidade = p.unidade == QLatin1String("KG")
                           ? arredonda(a.real(0, 80), 3)
                           : (a.chance(0.02) ? -a.inteiro(1, 10) : a.inteiro(0, 300));
        lista.push_back(p);
    }
    static const char* const grades[][3] = {
        {"CAMISETA BÁSICA ALGODÃO", "61091000", "P|M|G|GG"},
        {"MEIA ESPORTIVA CANO CURTO", "61159500", "34-38|39-43"},
        {"CHINELO DE BORRACHA", "64022000", "35|37|39|41|43"},
    };
    for (int i = 0; i < nGrade; ++i) {
        const auto& g = grades[a.indice(3)];
        Produto p;
        p.grupo = 27;
        p.tipo = QStringLiteral("Grade");
        p.ncm = u8(g[1]);
        // Example: the second row's sizes split into '34-38' and '39-43', and one of them is
        // drawn.
        const QStringList tamanhos = u8(g[2]).split(QLatin1Char('|'));
        const QString cor = a.escolhe(coresExemplo());
        const QString tamanho = a.escolhe(tamanhos);
        p.descricao = u8("%1 %2 TAM %3").arg(u8(g[0]), cor, tamanho);
        p.custo = dinheiro(a.real(6, 25));
        p.quantidade = a.inteiro(0, 40);
        lista.push_back(p);
    }
    // Goods stocked by the bundle and sold by the unit: the unit takes its
    // stock from the bundle.
    std::vector<std::pair<size_t, size_t>> pares; // (bundle, unit) positions in lista
    std::vector<int> fardos;                      // units per bundle, per pair
    for (int i = 0; i < nBaixar; ++i) {
        // Bundles are taken from the sample list in turn, wrapping around when there are more
        // pairs than entries.
        const FardoExemplo& fardo = fardosExemplo()[size_t(i) % fardosExemplo().size()];
        const auto familia =
            std::find_if(familias.begin(), familias.end(),
                         [&](const FamiliaExemplo& f) { return f.nome == fardo.familia; });
        const QString marca = a.escolhe(marcasExemplo());
        Produto unidade;
        unidade.grupo = familia->grupo;
        unidade.ncm = familia->ncm;
        unidade.substituicao = familia->substituicaoTributaria;
        unidade.cesta = familia->cestaBasica;
        unidade.tipo = QStringLiteral("Produto Baixar");
        unidade.descricao =
            QStringLiteral("%1 %2 %3").arg(fardo.familia, marca, fardo.unidadeVenda);
        unidade.custo = dinheiro(fardo.custoUnidade * a.real(0.9, 1.2));
        // The bundle copies the unit's family data and brand, then changes kind, description and
        // cost: unit cost times units per bundle less 8%, e.g. 2.00 × 12 × 0.92 = 22.08.
        Produto caixa = unidade;
        caixa.tipo = QStringLiteral("Normal");
        caixa.descricao =
            QStringLiteral("%1 %2 %3").arg(fardo.familia, marca, fardo.embalagemFardo);
        caixa.custo = dinheiro(unidade.custo * fardo.unidadesPorFardo * 0.92);
        caixa.quantidade = a.inteiro(0, 60);
        caixa.referenciado = true;
        unidade.quantidade = 0;
        // The bundle is pushed right before its unit, which is what the recorded positions
        // lista.size() and lista.size() + 1 rely on.
        pares.emplace_back(lista.size(), lista.size() + 1);
        fardos.push_back(fardo.unidadesPorFardo);
        lista.push_back(caixa);
        lista.push_back(unidade);
    }
    // Block starts are kept so the loops below can walk the add-ons and the kits by position.
    const size_t inicioAcrescimos = lista.size();
    for (int i = 0; i < nAcrescimo; ++i) {
        const QStringList& nomes = adicionaisExemplo();
        Produto p;
        p.grupo = 30;
        p.tipo = QStringLiteral("Acréscimo");
        p.ncm = QStringLiteral("21069090");
        p.descricao = nomeNumerado(nomes, i);
        p.custo = dinheiro(a.real(1.5, 4));
        lista.push_back(p);
    }
    const size_t inicioKits = lista.size();
    for (int i = 0; i < nComposto; ++i) {
        const QStringList& nomes = kitsExemplo();
        Produto p;
        p.grupo = 29;
        p.tipo = QStringLiteral("Composto");
        p.ncm = QStringLiteral("21069090");
        p.descricao = nomeNumerado(nomes, i);
        // Kit cost stays 0 here; it is set below from its components.
        p.quantidade = a.inteiro(0, 15);
        p.itensIndividuais = a.chance(0.3);
        lista.push_back(p);
    }

    // Codes in shuffled order, as a catalogue grown over years has them.
    std::vector<qint64> chaves =
        reservaChaves(conexao, QStringLiteral("produto"), QStringLiteral("codproduto"), n);
    // Shuffling the keys rather than the list keeps every product at its position, so the
    // remembered block starts and pair positions still hold.
    a.embaralha(chaves);
    for (size_t i = 0; i < lista.size(); ++i)
        lista[i].cod = chaves[i];

    // Plain products sold by the unit make up kits; meat, cheese and cold
    // cuts sold by weight feed the add-ons.
    std::vector<size_t> unitarios;
    std::vector<size_t> porPeso;
    // Only the plain block is scanned; a product not sold by UN and outside the three weighed
    // groups feeds neither list.
    for (int i = 0; i < nNormal; ++i) {
        const Produto& p = lista[size_t(i)];
        if (p.unidade == QLatin1String("UN"))
            unitarios.push_back(size_t(i));
        else if (p.grupo == 16 || p.grupo == 18 || p.grupo == 14)
            porPeso.push_back(size_t(i));
    }
    // With fewer than six unit products, every plain product becomes a kit candidate, and add-ons
    // fall back to the same list when no weighed product was drawn.
    if (unitarios.size() < 6) {
        unitarios.clear();
        for (int i = 0; i < nNormal; ++i)
            unitarios.push_back(size_t(i));
    }
    if (porPeso.empty()) porPeso = unitarios;

    std::vector<Composicao> composicoes;
    for (size_t k = 0; k < pares.size(); ++k) {
        lista[pares[k].first].referenciado = true;
        // Selling one unit takes 1 / units per bundle of the bundle: with 12 per bundle, about
        // 0.0833 of it.
        composicoes.push_back({lista[pares[k].first].cod, lista[pares[k].second].cod,
                               1.0 / fardos[k], QStringLiteral("Produto Baixar")});
    }
    for (size_t i = inicioAcrescimos; i < inicioKits; ++i) {
        Produto& origem = lista[a.escolhe(porPeso)];
        origem.referenciado = true;
        // Each add-on takes 0.02 to 0.1 of a weighed origin per sale; several add-ons may draw the
        // same origin.
        composicoes.push_back({origem.cod, lista[i].cod, arredonda(a.real(0.02, 0.1), 3),
                               QStringLiteral("Acréscimo")});
    }
    for (size_t i = inicioKits; i < lista.size(); ++i) {
        std::vector<size_t> escolhidos;
        const int quantos = a.inteiro(2, 6);
        // Distinct components are drawn by rejection, capped by the candidate count so the loop
        // ends: with 3 candidates and quantos 5, the kit gets all 3.
        while (int(escolhidos.size()) < quantos && escolhidos.size() < unitarios.size()) {
            const size_t c = a.escolhe(unitarios);
            if (std::find(escolhidos.begin(), escolhidos.end(), c) == escolhidos.end())
                escolhidos.push_back(c);
        }
        double custo = 0;
        for (size_t c : escolhidos) {
            lista[c].referenciado = true;
            const double q = a.inteiro(1, 3);
            custo += q * lista[c].custo;
            composicoes.push_back({lista[c].cod, lista[i].cod, q, QStringLiteral("Composto")});
        }
        // Kit cost is its components' cost, each times a quantity from 1 to 3, less 5%: 2 × 3.00 +
        // 1 × 4.00 = 10.00 gives 9.50.
        lista[i].custo = dinheiro(custo * 0.95);
    }

    for (Produto& p : lista) {
        // Only plain products no composition refers to can become inactive; compositions point
        // either at referenced products or at finals whose kind is not Normal, so none of them
        // points at an inactive product.
        if (p.tipo == QLatin1String("Normal") && !p.referenciado) p.inativo = a.chance(0.03);
        p.permiteNegativo = a.chance(0.15);
        if (p.tipo == QLatin1String("Normal") && a.chance(0.05)) {
            p.estoqueSecundario = true;
            p.quantidadeSecundaria = a.inteiro(0, 100);
        }
        if (a.chance(0.05)) p.quantidadeMaxima = a.inteiro(10, 50);
        // Every product still priced at 0 gets its cost marked up 20 to 60%, at least 0.50, then a
        // shelf ending; kits are priced here after their cost was summed above.
        if (p.preco == 0) p.preco = precoDeGondola(std::max(0.5, p.custo * a.real(1.2, 1.6)), a);
    }
    return {std::move(lista), std::move(composicoes)};
}

} // namespace qv::sample::loja
