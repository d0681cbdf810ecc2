#pragma once

#include <QString>
#include <QStringList>

namespace qv {

struct ConferenciaCaixa;
struct DiaConferido;
struct ResultadoConferencia;

// The report's lines: one per terminal and day where something differs or
// still waits, then one summary line per terminal and one for the store.
QStringList relatorioConferencia(const ResultadoConferencia& resultado);

QString linhaDia(const ConferenciaCaixa& caixa, const DiaConferido& dia);
// "1234.5" -> "1234,50": the exact amount with at least two decimals.
QString formataValor(const QString& valor);

} // namespace qv
