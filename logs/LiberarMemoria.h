#pragma once

#include <functional>

namespace qv {

class LogArquivo;
class UserInterface;

// Hands memory the process no longer uses back to the operating system.
// Throws std::runtime_error with the system's message when the system refuses.
void devolveMemoriaAoSistema();

// Run between cycles: gives memory back, logs and shows a failure, and always
// finishes with one pass of the message queue.
void LiberarMemoria(LogArquivo& log, UserInterface& ui);

// The same with another way of giving memory back (tests).
void LiberarMemoria(LogArquivo& log, UserInterface& ui,
                    const std::function<void()>& devolveMemoria);

} // namespace qv
