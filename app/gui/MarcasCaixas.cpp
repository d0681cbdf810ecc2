/*
 * Turns the terminals' situations into grid marks, keeping only those that failed or are late,
 * keyed by codcaixa.
 */
#include "app/gui/MarcasCaixas.h"

namespace qv {

std::map<long long, MarcaCaixa> marcasCaixas(const std::vector<SituacaoCaixa>& situacoes,
                                             const QDateTime& agora, qint64 periodoMs,
                                             const LimitesSituacao& limites) {
    std::map<long long, MarcaCaixa> marcas;
    for (const SituacaoCaixa& s : situacoes) {
        const AvaliacaoCaixa a = avaliaCaixa(s, agora, periodoMs, limites);
        if (!a.falhou && !a.atrasado) continue;
        // Only the first reason is shown; with no reasons, value(0) gives an empty text.
        QString texto = a.motivos.value(0);
        if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
        // One line of the panel: a server's long message is cut.
        constexpr qsizetype kMaximo = 110;
        // Example: a 150-character reason becomes its first 107 characters plus three dots, 110 in
        // all.
        if (texto.size() > kMaximo) texto = texto.left(kMaximo - 3) + QStringLiteral("...");
        marcas[s.codcaixa] = MarcaCaixa{a.falhou, a.atrasado, texto};
    }
    return marcas;
}

} // namespace qv
