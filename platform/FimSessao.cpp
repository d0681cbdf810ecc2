/*
 * Turns the Windows end-of-session messages into one announcement per event. The native filter
 * passes each MSG to a LeitorFimSessao, which emits aviso with the event and a Portuguese reason.
 * Two flags in the reader remember whether a query is pending and whether the session has ended.
 * The reader works on plain numbers, so its state changes run on every platform, while the filter
 * reads messages only on Windows.
 */
#include "platform/FimSessao.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace qv {

namespace {

// The values of the Windows headers, here so that every platform reads them.
constexpr unsigned kQueryEndSession = 0x0011;
constexpr unsigned kEndSession = 0x0016;
constexpr quint32 kCloseApp = 0x00000001;
constexpr quint32 kCritical = 0x40000000;
constexpr quint32 kLogoff = 0x80000000;

// Logoff is tested before the close-app bit, so an lParam with both gives the logoff text; no bit
// gives the shutdown text, and the critical bit only appends ", forçado".
QString motivo(qintptr lParam) {
    const auto bits = static_cast<quint32>(lParam);
    QString texto = (bits & kLogoff) ? QStringLiteral("saída do usuário do Windows")
                    : (bits & kCloseApp)
                        ? QStringLiteral("um instalador pediu o fechamento do programa")
                        : QStringLiteral("desligamento ou reinício do Windows");
    if (bits & kCritical) texto += QStringLiteral(", forçado");
    return texto;
}

} // namespace

std::optional<AvisoSessao> LeitorFimSessao::le(unsigned mensagem, quintptr wParam, qintptr lParam) {
    // Only the first query since start, or since a cancel, is reported; the copies reaching the
    // other top-level windows fall through and give nothing.
    if (mensagem == kQueryEndSession && !consultado_ && !terminou_) {
        consultado_ = true;
        return AvisoSessao{EventoSessao::Terminando, motivo(lParam)};
    }
    if (mensagem != kEndSession || terminou_) return std::nullopt;
    // A nonzero wParam means the session really ends; terminou_ then silences every later message.
    if (wParam != 0) {
        terminou_ = true;
        return AvisoSessao{EventoSessao::Termina, motivo(lParam)};
    }
    // A cancel counts only after a reported query, and clearing consultado_ lets the next query be
    // reported again.
    if (!consultado_) return std::nullopt;
    consultado_ = false;
    return AvisoSessao{EventoSessao::Continua, QString()};
}

bool FiltroFimSessao::nativeEventFilter([[maybe_unused]] const QByteArray& tipo,
                                        [[maybe_unused]] void* mensagem, qintptr*) {
#ifdef Q_OS_WIN
    static_assert(WM_QUERYENDSESSION == kQueryEndSession && WM_ENDSESSION == kEndSession);
    static_assert(ENDSESSION_CLOSEAPP == kCloseApp && ENDSESSION_CRITICAL == kCritical &&
                  ENDSESSION_LOGOFF == kLogoff);
    if (tipo != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(mensagem);
    if (const auto lido = leitor_.le(msg->message, msg->wParam, msg->lParam))
        emit aviso(lido->evento, lido->motivo);
#endif
    // The window system answers Windows itself.
    return false;
}

} // namespace qv
