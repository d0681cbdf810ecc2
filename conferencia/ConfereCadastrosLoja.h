#pragma once

#include "conferencia/ConfereCadastros.h"

#include <QString>

#include <vector>

namespace qv {

class LogArquivo;
struct Configuracoes;

struct ResultadoCadastros {
    // Not empty: the central database or its terminal list could not be read,
    // or the repair could not take the central cycle lock.
    QString erroCentral;
    std::vector<ConferenciaCadastrosCaixa> caixas;

    // 0 when every table of every terminal holds what the export sends (or
    // waits for the next cycle); 1 when a table differs or a database or a
    // table could not be read.
    int codigoSaida() const;
};

// Every offline terminal of the central list. Without `reparo` it only
// reads and may run beside a cycle. With it, the whole run holds the central
// cycle lock (waiting for a running cycle as long as a cycle would), so no
// cycle changes a table between its check and its repair, or writes its
// versions over the repair's; what it repairs goes to `reparo`.
ResultadoCadastros confereCadastrosLoja(const Configuracoes& configuracoes, LogArquivo* reparo);

} // namespace qv
