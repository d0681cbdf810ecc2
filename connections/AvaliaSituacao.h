#pragma once

#include "connections/Configuracoes.h"
#include "connections/EstadoCaixas.h"

#include <QStringList>

#include <optional>

namespace qv {

// In the order of the monitoring plugins' exit codes.
enum class Gravidade { Atual = 0, Aviso = 1, Critica = 2 };

// Whether a terminal needs a look, and why.
struct AvaliacaoCaixa {
    Gravidade gravidade = Gravidade::Atual;
    // The last attempt of its export or import met a failure.
    bool falhou = false;
    // Without an export and an import that went through for longer than the
    // warning's periods (or never).
    bool atrasado = false;
    // Since the older of its last export and last import; none: never both.
    std::optional<qint64> semSincronizarMs;
    QStringList motivos;
};

// A terminal whose last attempt failed is critical; one that has not synced
// for longer than limitePeriodos periods too, and longer than avisoPeriodos
// a warning (a count of 0 turns that check off, and so does a period of 0,
// as the automatic mode then never runs); a purge warning is a warning.
AvaliacaoCaixa avaliaCaixa(const SituacaoCaixa& situacao, const QDateTime& agora, qint64 periodoMs,
                           const LimitesSituacao& limites);

// "45 s", "12 min", "3 h 05 min", "2 d 4 h".
QString textoDuracao(qint64 ms);

} // namespace qv
