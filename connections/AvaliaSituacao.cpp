/*
 * Grades one terminal's sync state for monitoring and records why. avaliaCaixa adds a reason for
 * each failed export or import and makes those critical. It then measures the time since the older
 * of the last export and import against the warning and limit periods. Last, it adds any purge
 * warning. eleva only ever raises the grade, so a later, milder check cannot lower an earlier
 * critical one.
 */
#include "connections/AvaliaSituacao.h"

#include <algorithm>

namespace qv {

namespace {

QString falha(const QString& passo, const std::optional<ErroCaixa>& erro) {
    QString texto = QStringLiteral("a última %1 falhou").arg(passo);
    if (!erro) return texto;
    if (!erro->tabela.isEmpty()) texto += QStringLiteral(" em ") + erro->tabela;
    return texto + QStringLiteral(": ") + erro->mensagem.simplified();
}

void eleva(AvaliacaoCaixa& a, Gravidade g) {
    a.gravidade = std::max(a.gravidade, g);
}

} // namespace

QString textoDuracao(qint64 ms) {
    const qint64 s = ms / 1000;
    // Each unit is truncated, not rounded: 59999 ms gives "59 s", 3599000 ms "59 min", 3900000 ms
    // "1 h 05 min" and 187200000 ms "2 d 4 h".
    if (s < 60) return QStringLiteral("%1 s").arg(s);
    if (s < 3600) return QStringLiteral("%1 min").arg(s / 60);
    if (s < 86400)
        return QStringLiteral("%1 h %2 min")
            .arg(s / 3600)
            .arg((s / 60) % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 d %2 h").arg(s / 86400).arg((s / 3600) % 24);
}

AvaliacaoCaixa avaliaCaixa(const SituacaoCaixa& s, const QDateTime& agora, qint64 periodoMs,
                           const LimitesSituacao& limites) {
    AvaliacaoCaixa a;
    if (s.exportacaoFalhou)
        a.motivos << falha(QStringLiteral("exportação"), s.ultimoErroExportacao);
    if (s.importacaoFalhou)
        a.motivos << falha(QStringLiteral("importação"), s.ultimoErroImportacao);
    a.falhou = s.exportacaoFalhou || s.importacaoFalhou;
    if (a.falhou) eleva(a, Gravidade::Critica);

    if (s.ultimaExportacao && s.ultimaImportacao)
        a.semSincronizarMs =
            std::max<qint64>(0, std::min(*s.ultimaExportacao, *s.ultimaImportacao).msecsTo(agora));
    const auto passou = [&](int periodos) {
        // A terminal that never fully synced counts as past any enabled limit. With a 300000 ms
        // period and 3 warning periods, 960000 ms without sync is late, since 960000 > 900000.
        return periodos > 0 && periodoMs > 0 &&
               (!a.semSincronizarMs || *a.semSincronizarMs > periodos * periodoMs);
    };
    a.atrasado = passou(limites.avisoPeriodos);
    if (passou(limites.limitePeriodos))
        eleva(a, Gravidade::Critica);
    else if (a.atrasado)
        eleva(a, Gravidade::Aviso);
    // The limit is tested again because with avisoPeriodos at 0 the limit alone can make the
    // terminal critical while atrasado stays false, and the reason must still be given.
    if (a.atrasado || passou(limites.limitePeriodos))
        a.motivos << (a.semSincronizarMs ? QStringLiteral("sem sincronizar há ") +
                                               textoDuracao(*a.semSincronizarMs)
                                         : QStringLiteral("nunca sincronizou por inteiro"));

    if (!s.avisoPurga.isEmpty()) {
        eleva(a, Gravidade::Aviso);
        a.motivos << s.avisoPurga;
    }
    return a;
}

} // namespace qv
