#pragma once

#include <QString>

namespace qv {

// Kinds of alert window; the order matches the stored values 0..4.
enum class TTipoAlerta {
    TAConfirmaCancela = 0,
    TASimNao = 1,
    TAPressioneESC = 2,
    TANaoSim = 3,
    TAPersonalizado = 4,
};

// What the core asks of whoever shows things to the user. The Qt application
// implements it with its windows; tests implement it with a recording double.
// Every call happens on the one user-interface thread.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Status line text (empty clears it), then one pass of the message queue.
    virtual void MostraStatus(const QString& texto) = 0;
    // Progress bar to 0 with the given maximum (a query's row count); no pumping.
    virtual void IniciaProgresso(int maximo) = 0;
    // Progress bar one step further, then one pass of the message queue.
    virtual void AvancaProgresso() = 0;
    // One pass of the message queue, so the window stays alive during long work.
    virtual void ProcessaMensagens() = 0;
    // Modal alert; true when the confirm button was pressed.
    virtual bool MostraAlerta(const QString& texto, TTipoAlerta tipo,
                              const QString& legendaCancelar = {},
                              const QString& legendaConfirmar = {}) = 0;
    // Administrator authorization for an operation on a form; true when granted.
    virtual bool SolicitaLiberacao(const QString& operacao, const QString& formulario) = 0;
    // The window system's default display of an error that ended a sequence.
    virtual void MostraErroPadrao(const QString& mensagem) = 0;
    // Saves the whole virtual screen as a 24-bit BMP; false when nothing was saved.
    virtual bool CapturaTela(const QString& caminhoArquivo) = 0;
};

} // namespace qv
