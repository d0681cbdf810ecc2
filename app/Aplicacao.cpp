#include "app/Aplicacao.h"

#include "ui/UserInterface.h"

namespace qv {

Aplicacao::Aplicacao(ProgramPaths caminhos, UserInterface& ui)
    : caminhos_(std::move(caminhos)), ui_(ui), log_(caminhos_, relogio_, &ui),
      dmConexao_(log_, ui, relogio_), dm1_(caminhos_, log_, ui, dmConexao_) {}

bool Aplicacao::AtualizaBancos() {
    if (!dm1_.ConectaBanco()) return false;
    try {
        dm1_.QListaCaixa.Close();
        dm1_.AtualizaBancosPDV();
        return true;
    } catch (const std::exception& e) {
        ui_.MostraErroPadrao(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace qv
