/*
 * Compares, day by day, what a terminal holds with what the central database received from it, for
 * each item of itensConferidos(). The terminal is read first, collecting pending sale and session
 * keys, and the central reads then leave those keys out. Both sides' keys are merged per item, and
 * only figures that differ or still wait are kept, grouped by date.
 */
#include "conferencia/ConfereCaixa.h"

#include "conferencia/AgregadoConferencia.h"
#include "conferencia/ItensConferidos.h"
#include "conferencia/TransacaoLeitura.h"

#include <algorithm>
#include <set>

namespace qv {

namespace {

// "pagamentos" with prefix "forma " and detail "3" gives "pagamentos forma 3". An empty detail
// leaves the bare label.
QString rotulo(const ItemConferido& item, const QString& detalhe) {
    return detalhe.isEmpty() ? item.rotulo
                             : item.rotulo + QLatin1Char(' ') + item.prefixoDetalhe + detalhe;
}

struct LeituraTerminal {
    std::vector<std::map<ChaveDia, TotaisTerminal>> itens;
    ChavesPendentes vendas;
    ChavesPendentes sessoes;

    // Null for an item that gives no keys, so nothing is collected for it.
    ChavesPendentes* destino(Pendentes p) {
        return p == Pendentes::Vendas ? &vendas : p == Pendentes::Sessoes ? &sessoes : nullptr;
    }
    const ChavesPendentes& excluidas(Pendentes p) const {
        // A static empty set for items that exclude nothing, so a reference can always be
        // returned.
        static const ChavesPendentes nenhuma;
        return p == Pendentes::Vendas ? vendas : p == Pendentes::Sessoes ? sessoes : nenhuma;
    }
};

// Sums the waiting quantity over every day and detail of one item.
long long aguardando(const std::map<ChaveDia, TotaisTerminal>& dias) {
    long long total = 0;
    for (const auto& [chave, t] : dias)
        total += t.aguardando.quantidade;
    return total;
}

} // namespace

int ConferenciaCaixa::diasComDiferenca() const {
    return int(
        std::count_if(dias.begin(), dias.end(), [](const DiaConferido& d) { return d.difere(); }));
}

ConferenciaCaixa confereCaixa(db::Connection& terminal, db::Connection& central,
                              const TRegistroCaixa& caixa, const QDate& desde) {
    const std::vector<ItemConferido>& itens = itensConferidos();
    LeituraTerminal lido;
    {
        const TransacaoLeitura leitura(terminal);
        for (const ItemConferido& item : itens)
            lido.itens.push_back(agregaTerminal(terminal, item, desde, lido.destino(item.fornece)));
    }
    std::vector<std::map<ChaveDia, Totais>> centrais;
    {
        const TransacaoLeitura leitura(central);
        for (const ItemConferido& item : itens)
            centrais.push_back(
                agregaCentral(central, item, desde, caixa.codcaixa, lido.excluidas(item.exclui)));
    }

    ConferenciaCaixa resultado;
    resultado.caixa = caixa;
    std::set<QDate> vistos;
    std::map<QDate, DiaConferido> dias;
    for (size_t i = 0; i < itens.size(); ++i) {
        std::set<ChaveDia> chaves;
        for (const auto& [chave, t] : lido.itens[i])
            chaves.insert(chave);
        for (const auto& [chave, c] : centrais[i])
            chaves.insert(chave);
        for (const ChaveDia& chave : chaves) {
            // Every date with a row on either side counts, even one that matches.
            vistos.insert(chave.first);
            FiguraConferida f{rotulo(itens[i], chave.second), {}, {}, {}};
            if (auto t = lido.itens[i].find(chave); t != lido.itens[i].end()) {
                f.caixa = t->second.entregue;
                f.aguardando = t->second.aguardando;
            }
            if (auto c = centrais[i].find(chave); c != centrais[i].end()) f.central = c->second;
            // Matching figures are dropped. A date appears in dias only with at least one kept
            // figure.
            if (!f.difere() && !f.aguarda()) continue;
            DiaConferido& dia = dias[chave.first];
            dia.dia = chave.first;
            dia.figuras.push_back(std::move(f));
        }
        if (itens[i].fornece == Pendentes::Vendas)
            resultado.vendasAguardando = aguardando(lido.itens[i]);
        if (itens[i].fornece == Pendentes::Sessoes)
            resultado.movimentosAguardando = aguardando(lido.itens[i]);
    }
    resultado.diasConferidos = int(vistos.size());
    // The map keyed by QDate hands the days over in date order.
    for (auto& [data, dia] : dias)
        resultado.dias.push_back(std::move(dia));
    return resultado;
}

} // namespace qv
