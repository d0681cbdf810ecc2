#pragma once

namespace qv {

class UserInterface;

// Waits the given time with the window kept alive (its messages processed).
void espera(UserInterface& ui, int milissegundos);

} // namespace qv
