#pragma once

#include "platform/FimSessao.h"

#include <QObject>
#include <QString>

namespace qv {

class ControleCiclos;
class LogArquivo;
class TFPrincipal;

// The window's answer when Windows ends the session (logoff, shutdown, an
// installer's restart): no new cycle, the running one stopped at its next
// safe point, and a line in the log for each step. The session's end is held
// back at most esperaMs at each of its two messages: Windows lists a program
// that takes longer as one that blocks it.
class FimDeSessao : public QObject {
    Q_OBJECT
public:
    static constexpr int kEsperaMs = 4000;

    FimDeSessao(ControleCiclos& controle, TFPrincipal& janela, LogArquivo& log,
                int esperaMs = kEsperaMs);

    void trata(EventoSessao evento, const QString& motivo);

private:
    void aguardaCiclo(const QString& motivo);
    void registra(const QString& mensagem);

    ControleCiclos& controle_;
    TFPrincipal& janela_;
    LogArquivo& log_;
    int esperaMs_;
};

} // namespace qv
