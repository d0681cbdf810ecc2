#pragma once

#include "visita/AmbienteCaixa.h"

namespace qv {

// What one terminal's export works with: the terminal's context, and the
// records only the export writes.
struct AmbienteExportacao : AmbienteCaixa {
    // A failure of this terminal, for the window: the table (or the step)
    // and the message the log got.
    void registraErro(const QString& tabela, const QString& mensagem) const;
    // One change-log entry of a table that failed, kept until it goes through.
    void registraFalhaEntrada(const QString& tabela, long long codigo,
                              const QString& mensagem) const;
    // Change-log entries of a table this export left for the next cycle.
    void registraPendentes(const QString& tabela, long long quantidade) const;
};

} // namespace qv
