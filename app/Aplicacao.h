#pragma once

#include "logs/LogArquivo.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"

namespace qv {

class UserInterface;

// The data modules of one run, created in their fixed order, and the
// start-up steps that need no window.
class Aplicacao {
public:
    Aplicacao(ProgramPaths caminhos, UserInterface& ui);

    LogArquivo& log() { return log_; }
    TDMConexao& dmConexao() { return dmConexao_; }
    TDM1& dm1() { return dm1_; }
    const ProgramPaths& caminhos() const { return caminhos_; }

    // Central connection, central set-up and schema, then every reachable
    // terminal's schema. False when the central database could not be
    // reached and updated or a terminal's update raised (shown to the user).
    bool AtualizaBancos();

private:
    ProgramPaths caminhos_;
    UserInterface& ui_;
    RelogioSistema relogio_;
    LogArquivo log_;
    TDMConexao dmConexao_;
    TDM1 dm1_;
};

} // namespace qv
