#pragma once

#include "conferencia/ConfereCaixa.h"
#include "db/Connection.h"
#include "platform/Erro.h"
#include "visita/VisitaCaixas.h"

#include <QDate>
#include <QString>

#include <vector>

namespace qv {

struct Configuracoes;

struct ResultadoConferencia {
    // Not empty: the central database or its terminal list could not be read.
    QString erroCentral;
    std::vector<ConferenciaCaixa> caixas;

    // 0 when everything delivered matches on every terminal of the list; 1 when
    // something differs or a database could not be read: an unreachable
    // terminal cannot show that nothing was lost.
    int codigoSaida() const;
};

// Connects `central` and reads its offline terminals into `lista` in a
// read-only snapshot.
void abreListaConferencia(db::Connection& central, const db::ConnectionParams& parametros,
                          TListaCaixa& lista);

// Each terminal of the list in turn on one connection, visited as the cycles
// visit it; a terminal that cannot be reached or read gets a result with
// only the reason in `erro`.
template <class Conferencia, class Confere>
void percorreCaixas(const Configuracoes& configuracoes, TListaCaixa& lista,
                    std::vector<Conferencia>& destino, const Confere& confere) {
    const auto falha = [&destino](const TRegistroCaixa& caixa, const QString& erro) {
        Conferencia conferencia;
        conferencia.caixa = caixa;
        conferencia.erro = erro.trimmed();
        destino.push_back(std::move(conferencia));
    };
    db::Connection terminal(QStringLiteral("ConPDV"));
    Visita visita{configuracoes, {terminal}};
    visita.inacessivel = falha;
    visitaCaixas(lista, visita, [&](const CaixaVisitado& visitado) {
        try {
            destino.push_back(confere(terminal, visitado.registro));
        } catch (const std::exception& e) {
            falha(visitado.registro, mensagemDe(e));
        }
        return true;
    });
}

// Every offline terminal of the central list, in the list's order, compared
// with the central database from `desde` on (invalid: every day). Only reads.
ResultadoConferencia confereLoja(const Configuracoes& configuracoes, const QDate& desde);

} // namespace qv
