#pragma once

#include "ui/UserInterface.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace qv {

// A UserInterface that shows nothing and remembers everything it was asked,
// with the answers a test chooses.
class RecordingUserInterface : public UserInterface {
public:
    struct Alerta {
        QString texto;
        TTipoAlerta tipo;
        QString legendaCancelar;
        QString legendaConfirmar;
    };
    struct Liberacao {
        QString operacao;
        QString formulario;
    };

    void MostraStatus(const QString& texto) override;
    void IniciaProgresso(int maximo) override;
    void AvancaProgresso() override;
    void ProcessaMensagens() override;
    bool MostraAlerta(const QString& texto, TTipoAlerta tipo, const QString& legendaCancelar = {},
                      const QString& legendaConfirmar = {}) override;
    bool SolicitaLiberacao(const QString& operacao, const QString& formulario) override;
    void MostraErroPadrao(const QString& mensagem) override;
    bool CapturaTela(const QString& caminhoArquivo) override;

    // Answers. Queued answers are used first, one per call; then the default.
    bool respostaAlerta = true;
    std::deque<bool> respostasAlerta;
    bool respostaLiberacao = true;
    std::deque<bool> respostasLiberacao;
    // CapturaTela: on success it writes a small 24-bit bitmap at the path.
    bool capturaTemSucesso = true;
    bool capturaLancaExcecao = false;

    // What was asked, call by call.
    QStringList chamadas; // "MostraStatus(...)", "ProcessaMensagens", "MostraAlerta(...)", ...
    QStringList status;
    std::vector<int> progressosIniciados;
    int avancos = 0;
    int mensagensProcessadas = 0;
    std::vector<Alerta> alertas;
    std::vector<Liberacao> liberacoes;
    QStringList errosPadrao;
    QStringList capturas; // every path asked for, saved or not

    // Index in `chamadas` of the first call starting with `prefixo`, or -1.
    qsizetype posicaoDe(const QString& prefixo) const;
};

} // namespace qv
