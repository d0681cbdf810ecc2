#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

#include <optional>

namespace qv {

// What Windows tells the program's windows when it ends the user's session.
enum class EventoSessao {
    Terminando, // the session is about to end (WM_QUERYENDSESSION)
    Termina,    // it ends; the process may be killed on return (WM_ENDSESSION, TRUE)
    Continua,   // another program or the person cancelled it (WM_ENDSESSION, FALSE)
};

struct AvisoSessao {
    EventoSessao evento;
    QString motivo; // in Portuguese, for the log
};

// Reads the two messages from their numbers, so that it is checked on every
// platform. They reach every top-level window of the program, the hidden
// ones of the window system included: each announcement is reported once.
class LeitorFimSessao {
public:
    std::optional<AvisoSessao> le(unsigned mensagem, quintptr wParam, qintptr lParam);

private:
    bool consultado_ = false; // between the query and its end
    bool terminou_ = false;
};

// Hands those messages to the program before the window system's own
// handling, which it leaves alone. Hears nothing outside Windows.
class FiltroFimSessao : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr* resultado) override;

signals:
    // Emitted on the window's thread, inside the message: whatever a slot
    // does before returning happens before Windows goes on.
    void aviso(qv::EventoSessao evento, const QString& motivo);

private:
    [[maybe_unused]] LeitorFimSessao leitor_; // read on Windows only
};

} // namespace qv
