#pragma once

#include <QString>
#include <functional>

namespace qv {

struct AmbienteImportacao;

// Runs one import step. A failure is written to the log under the step's
// context with the failure's own message, and the result is false; the
// caller goes on with its next step. Only a log that cannot be written
// reaches the caller.
bool executaPasso(const AmbienteImportacao& ambiente, const QString& contexto,
                  const std::function<void()>& passo);

// A sale of the terminal that did not arrive whole in this pass, kept with
// the pass's last failure until it arrives.
void registraFalhaVenda(const AmbienteImportacao& ambiente, long long codvenda);

// Writes one line to the log, and records it as the terminal's failure.
void registraImportacao(const AmbienteImportacao& ambiente, const QString& contexto,
                        const QString& mensagem);

} // namespace qv
