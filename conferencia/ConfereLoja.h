#pragma once

#include "conferencia/ConfereCaixa.h"
#include "db/Connection.h"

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

// Connects `central` and reads the offline terminals of its list in a
// read-only snapshot.
std::vector<TRegistroCaixa> listaCaixasConferencia(db::Connection& central,
                                                   const db::ConnectionParams& parametros);

// Points `terminal` at one terminal's database, set up as the cycles set
// theirs. Raises when it cannot be reached.
void conectaTerminal(db::Connection& terminal, const Configuracoes& configuracoes,
                     const TRegistroCaixa& caixa);

// Each terminal in turn on one connection; a terminal that cannot be reached
// or read gets a result with only the reason in `erro`.
template <class Conferencia, class Confere>
void percorreCaixas(const Configuracoes& configuracoes, const std::vector<TRegistroCaixa>& caixas,
                    std::vector<Conferencia>& destino, const Confere& confere) {
    db::Connection terminal(QStringLiteral("ConPDV"));
    for (const TRegistroCaixa& caixa : caixas) {
        try {
            conectaTerminal(terminal, configuracoes, caixa);
            destino.push_back(confere(terminal, caixa));
        } catch (const std::exception& e) {
            Conferencia falha;
            falha.caixa = caixa;
            falha.erro = QString::fromUtf8(e.what()).trimmed();
            destino.push_back(std::move(falha));
        }
    }
}

// Every offline terminal of the central list, in the list's order, compared
// with the central database from `desde` on (invalid: every day). Only reads.
ResultadoConferencia confereLoja(const Configuracoes& configuracoes, const QDate& desde);

} // namespace qv
