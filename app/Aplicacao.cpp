#include "app/Aplicacao.h"

#include "ui/UserInterface.h"

namespace qv {

Aplicacao::Aplicacao(ProgramPaths caminhos, UserInterface& ui)
    : caminhos_(std::move(caminhos)), ui_(ui), log_(caminhos_, relogio_, &ui),
      dmConexao_(log_, ui, relogio_), dm1_(caminhos_, log_, ui, dmConexao_) {}

ResultadoInicio Aplicacao::atualizaBancos() {
    ResultadoInicio resultado;
    const bool central = dm1_.ConectaBanco();
    try {
        dm1_.QListaCaixa.Close();
        dm1_.QListaCaixa.Refresh();
        const bool terminais = dm1_.AtualizaBancosPDV();
        resultado.completo = central && terminais;
    } catch (const std::exception& e) {
        ui_.MostraErroPadrao(QString::fromUtf8(e.what()));
        resultado.interrompido = true;
    }
    return resultado;
}

} // namespace qv
