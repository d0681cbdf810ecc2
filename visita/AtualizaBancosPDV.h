#pragma once

namespace qv {

class CaixasMudos;
class LogArquivo;
class TDM1;
class UserInterface;

// Schema update of every reachable terminal database of the list, at
// start-up; true when each of them reached the catalogue's last version. An
// unreachable terminal is skipped with its log line and does not count
// against it; a terminal whose run fails is skipped with its log line and
// does. One that does not answer is marked in `mudos` (when given) for the
// cycle of the same run. Terminals side by side as the settings say
// ([sincronizacao] terminaisSimultaneos).
bool AtualizaBancosPDV(TDM1& dm, LogArquivo& log, UserInterface& ui, CaixasMudos* mudos = nullptr);

} // namespace qv
