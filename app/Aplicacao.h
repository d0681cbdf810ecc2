#pragma once

#include "logs/LogArquivo.h"
#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"

namespace qv {

class UserInterface;

// How the start-up's database steps ended.
struct ResultadoInicio {
    // An error ended the sequence early; it has been shown to the user.
    bool interrompido = false;
    // Every step ran and succeeded: the central database connected and set
    // up, and every schema run reached the catalogue's last version.
    bool completo = false;
};

// The data modules of one run, created in their fixed order, and the
// start-up steps that need no window.
class Aplicacao {
public:
    Aplicacao(ProgramPaths caminhos, UserInterface& ui);

    LogArquivo& log() { return log_; }
    TDMConexao& dmConexao() { return dmConexao_; }
    TDM1& dm1() { return dm1_; }
    const ProgramPaths& caminhos() const { return caminhos_; }

    // The start-up's database steps, the same for the window and the command
    // line: central connection, central set-up and schema, the terminal list,
    // then every reachable terminal's schema. A failed central connection is
    // reported by ConectaBanco and the sequence goes on; an error raised by a
    // later step ends it and is shown with the default error display.
    ResultadoInicio atualizaBancos();

private:
    ProgramPaths caminhos_;
    UserInterface& ui_;
    RelogioSistema relogio_;
    LogArquivo log_;
    TDMConexao dmConexao_;
    TDM1 dm1_;
};

} // namespace qv
