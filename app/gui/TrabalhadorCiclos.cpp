#include "app/gui/TrabalhadorCiclos.h"

#include "app/gui/InterfaceTrabalhador.h"
#include "visita/CaixasMudos.h"

namespace qv {

TrabalhadorCiclos::TrabalhadorCiclos(ProgramPaths caminhos, InterfaceTrabalhador& ui,
                                     AutoAtualizacao::FabricaJanela janelaAtualizacao)
    : ui_(ui), aplicacao_(std::move(caminhos), ui) {
    TListaCaixa& lista = aplicacao_.dm1().QListaCaixa;
    lista.defineAoMudar([this, &lista] {
        emit ui_.listaCaixas(ListaCaixasTela{lista.registros(), lista.posicao(), lista.emCurso()});
    });
    aplicacao_.defineJanelaAtualizacao(std::move(janelaAtualizacao));
    aplicacao_.defineAvisoInstalacao(
        [this](bool instalando) { emit instalacaoAtualizacao(instalando); });
}

void TrabalhadorCiclos::inicia() {
    aplicacao_.verificaAtualizacao();
    inicio_ = aplicacao_.atualizaBancos();
    emit inicioTerminou(resumo());
}

void TrabalhadorCiclos::executa(TipoCiclo tipo, const std::atomic<bool>* interrompe) {
    // One period is one run: a terminal that did not answer is waited for
    // once in it, by whichever step reaches it first.
    CaixasMudos mudos;
    if (!inicio_.prontoParaCiclos()) {
        inicio_ = aplicacao_.retomaInicio(inicio_, &mudos);
        emit inicioTerminou(resumo());
        if (!inicio_.prontoParaCiclos()) {
            emit cicloTerminou(false, QString());
            return;
        }
    }
    ControleCiclo controle;
    controle.estado = &aplicacao_.estadoCaixas();
    controle.interrompe = interrompe;
    controle.mudos = &mudos;
    // Inside a cycle nobody is waited for: its errors reach the status line.
    controle.aviso = [this](const QString& texto) { ui_.MostraStatus(texto); };
    const ResultadoCiclo r = tipo == TipoCiclo::Exportacao ? aplicacao_.exporta(controle)
                                                           : aplicacao_.sincroniza(controle);
    emit cicloTerminou(r.completo, r.erro);
}

ResumoInicio TrabalhadorCiclos::resumo() {
    ResumoInicio r;
    r.pronto = inicio_.prontoParaCiclos();
    r.tempoLido = inicio_.tempo;
    r.tempoMs = aplicacao_.tempoSincronismo();
    const TDMConexao& conexao = aplicacao_.dmConexao();
    r.central = conexao.DBPostgres.parametros();
    if (r.central.banco.isEmpty()) {
        // The second connection was never set up: point the window's at the
        // central database the way the set-up would have.
        r.central = aplicacao_.dm1().ZConnection1.parametros();
        r.central.usuario = QStringLiteral("postgres");
        r.central.nomeAplicacao = TDMConexao::nomeAplicacao();
    }
    r.naoExibirInativos = conexao.naoExibirUsuarioInativo();
    r.limites = aplicacao_.dm1().configuracoes().situacao;
    return r;
}

} // namespace qv
