#pragma once

#include "connections/AvaliaSituacao.h"

#include <QString>

#include <map>
#include <vector>

namespace qv {

// How the grid marks a terminal that needs a look.
struct MarcaCaixa {
    bool falhou = false;   // its last attempt failed
    bool atrasado = false; // no export and import went through for too long
    QString texto;         // why, in one line
};

// The terminals to mark: the last attempt failed, or without an export and
// an import that went through for longer than limites.avisoPeriodos periods.
std::map<long long, MarcaCaixa> marcasCaixas(const std::vector<SituacaoCaixa>& situacoes,
                                             const QDateTime& agora, qint64 periodoMs,
                                             const LimitesSituacao& limites);

} // namespace qv
