#pragma once

#include <QVariant>
#include <optional>

namespace qv {

namespace db {
class DataHora;
} // namespace db

struct AmbienteImportacao;
struct LinhaTerminal;

// The central copy of a terminal's cash session.
struct MovimentoCentral {
    // The session and the request log of its closing were copied, or the
    // terminal has no such session (a sale without one).
    bool completo = false;
    // The central session key; none when the session could not be copied or
    // the terminal has none.
    std::optional<long long> chave;

    QVariant valor() const { return chave ? QVariant(*chave) : QVariant(); }
    // The session's sales need only its central key: a closing log that did
    // not copy holds back the session alone.
    bool bastaParaVendas() const { return chave || completo; }
};

// Copies the terminal session with the given terminal key into the central
// database (found again by codcaixa and datainicial) and, once it is closed,
// the request log of its closing. A key that names no terminal session
// creates nothing: one log line, and no key. A failure is logged under
// "getCodMovimento"; a session that was not copied has no key.
MovimentoCentral getCodMovimento(const AmbienteImportacao& ambiente, const QVariant& chaveTerminal);
// The same for a terminal session row already read.
MovimentoCentral copiaMovimento(const AmbienteImportacao& ambiente, const LinhaTerminal& sessao);

// Copies the request-log rows of the closing of a session of terminal
// `codcaixa` that ended at `datafinal` (compared by its date, the column's
// type). False when a failure, logged under "RecebeLogSTMovimento", stopped it.
bool RecebeLogSTMovimento(const AmbienteImportacao& ambiente, long long codcaixa,
                          const db::DataHora& datafinal);

} // namespace qv
