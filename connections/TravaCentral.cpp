#include "connections/TravaCentral.h"

#include "db/Result.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

#include <algorithm>

namespace qv {

namespace {
constexpr qint64 kIntervaloMs = 250;
// A stop asked for while waiting is seen within this.
constexpr qint64 kFatiaMs = 50;
} // namespace

TravaCentral::TravaCentral(const db::ConnectionParams& central, Recurso recurso)
    : conexao_(QStringLiteral("TravaCentral")), recurso_(recurso) {
    db::ConnectionParams p = central;
    p.nomeAplicacao = nomeSessao();
    // The session sits idle for the whole cycle: keepalives keep a firewall
    // from dropping it (and the lock with it) unnoticed.
    if (p.semRespostaSegundos <= 0) p.semRespostaSegundos = p.tempoLimiteSegundos;
    conexao_.defineParametros(p);
}

TravaCentral::~TravaCentral() {
    // Closing the session frees every lock it holds.
    conexao_.desconecta();
}

QString TravaCentral::nomeSessao() {
    // application_name keeps 63 bytes; the host name is cut, not the program's.
    return (QStringLiteral("QuorvanteRevezezidiDAR@") + QSysInfo::machineHostName()).left(63);
}

bool TravaCentral::tenta() {
    const db::Result r =
        conexao_.executa(QStringLiteral("select pg_try_advisory_lock(:classe, :recurso)"),
                         {{QStringLiteral("classe"), kClasse},
                          {QStringLiteral("recurso"), static_cast<int>(recurso_)}});
    obtida_ = r.valor(0, 0).toBool();
    return obtida_;
}

QString TravaCentral::leDetentor() {
    // The two-int form shows its halves in classid and objid, with objsubid 2.
    const db::Result r = conexao_.executa(
        QStringLiteral("select a.application_name, host(a.client_addr), to_char(a.backend_start, "
                       "'HH24:MI:SS') "
                       "from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                       "where l.locktype = 'advisory' and l.granted and l.database = "
                       "(select oid from pg_database where datname = current_database()) "
                       "and l.classid = :classe::int::oid and l.objid = :recurso::int::oid and "
                       "l.objsubid = 2"),
        {{QStringLiteral("classe"), kClasse},
         {QStringLiteral("recurso"), static_cast<int>(recurso_)}});
    if (r.linhas() == 0 || r.nulo(0, 0)) return {};
    QStringList partes{r.texto(0, 0)};
    if (!r.nulo(0, 1)) partes << r.texto(0, 1);
    if (!r.nulo(0, 2)) partes << QStringLiteral("desde %1").arg(r.texto(0, 2));
    return partes.join(QStringLiteral(", "));
}

TravaCentral::Resultado TravaCentral::adquire(const Espera& espera) {
    if (obtida_) return Resultado::Obtida;
    const QDeadlineTimer prazo(espera.limite);
    const auto interrompida = [&espera] { return espera.interrompe && espera.interrompe->load(); };
    bool avisado = false;
    for (;;) {
        if (tenta()) return Resultado::Obtida;
        detentor_ = leDetentor();
        if (!avisado && espera.aoEsperar && !prazo.hasExpired()) espera.aoEsperar(detentor_);
        avisado = true;
        // Polled rather than blocked on: a blocked wait could not be given up
        // when the window closes.
        const QDeadlineTimer proxima(
            std::min<qint64>(kIntervaloMs, std::max<qint64>(prazo.remainingTime(), 0)));
        while (!proxima.hasExpired()) {
            if (interrompida()) return Resultado::Interrompida;
            QThread::msleep(static_cast<unsigned long>(
                std::clamp<qint64>(proxima.remainingTime(), 1, kFatiaMs)));
        }
        if (interrompida()) return Resultado::Interrompida;
        if (prazo.hasExpired()) {
            // One last try: the holder may have ended during the last pause.
            if (tenta()) return Resultado::Obtida;
            return Resultado::Ocupada;
        }
    }
}

} // namespace qv
