#pragma once

#include "connections/AvaliaSituacao.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

// One terminal of the list and the situation kept for it, if any.
struct CaixaSituacao {
    long long codcaixa = 0;
    QString numerocaixa;
    std::optional<SituacaoCaixa> situacao;
};

struct RelatorioSituacao {
    // The summary first (monitors read the first line), then one line per
    // terminal, each followed by its failing sales and entries.
    QStringList linhas;
    // 0 all current, 1 a warning, 2 a terminal failing or past its limit.
    int codigoSaida = 0;
};

RelatorioSituacao relatorioSituacao(const std::vector<CaixaSituacao>& caixas,
                                    const QDateTime& agora, qint64 periodoMs,
                                    const LimitesSituacao& limites);

// The first line when the central database could not be read (exit code 3).
QString linhaSituacaoDesconhecida(const QString& motivo);

} // namespace qv
