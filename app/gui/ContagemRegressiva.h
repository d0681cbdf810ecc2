#pragma once

#include <QString>

namespace qv {

// The automatic mode's period P and the countdown under its check box. Plain
// logic, so the window's texts can be checked without waiting real seconds.
class ContagemRegressiva {
public:
    // "Envio / Recebimento Automático a cada HH:MM:SS" for a period in ms. The
    // seconds are held in an unsigned 16-bit count, as the program always
    // did, so periods of 65,536 s or more wrap.
    static QString legendaAutomatico(int periodoMs);

    void definePeriodo(int periodoMs) { periodoMs_ = periodoMs; }
    int periodo() const { return periodoMs_; }
    double tempo() const { return tempo_; }

    // Back to P / 1000 seconds.
    void reinicia() { tempo_ = periodoMs_ / 1000.0; }
    // One second: the label text with the value before this tick, then one
    // less; a value no longer above 1 starts again from P / 1000, so "1" and
    // "0" only ever show for periods that short.
    QString tique();

private:
    int periodoMs_ = 0;
    double tempo_ = 0;
};

} // namespace qv
