#pragma once

#include "app/gui/ContagemRegressiva.h"
#include "app/gui/TrabalhadorCiclos.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QToolButton;

namespace qv {

class ControleCiclos;
class PainelCaixas;
class UserInterface;

// The main window: terminal grid, status line, progress bar, the two manual
// buttons and the automatic mode with its timer and countdown. The work runs
// on the cycles' thread; the window only asks for it and shows what it hears.
class TFPrincipal : public QWidget {
    Q_OBJECT
public:
    static QString legendaProjeto() {
        return QStringLiteral("Quorvante Importador / Exportador PDV Offline V.62");
    }
    // How often the automatic mode tries the start-up's missing steps again
    // while the period itself could not be read.
    static constexpr int kNovaTentativaMs = 60000;

    // ui: the alerts and the authorization of the close, on this thread.
    TFPrincipal(ControleCiclos& controle, UserInterface& ui);

    // The start-up's last steps for a period P read from the central
    // database: check-box caption, both timers, the window caption, buttons.
    void armaAutomatico(int periodoMs);
    // The ticks of the two timers, callable directly so that a test drives
    // them without waiting real periods.
    void aoTimer();
    void aoTempo();
    void aoExportar();
    void aoImportar();
    // Windows is ending the session: no new cycle, timers stopped, and the
    // close needs no gates (nobody is there to answer them).
    void suspendePorFimDeSessao();
    // It was cancelled: the automatic mode goes on as after a cycle.
    void retomaAposFimDeSessao();
    bool sessaoTerminando() const { return sessaoTerminando_; }

    PainelCaixas* painel() const { return painel_; }
    QLabel* lbStatus() const { return lbStatus_; }
    QLabel* lbTempo() const { return lbTempo_; }
    QProgressBar* pbPrincipal() const { return pbPrincipal_; }
    QToolButton* btnExportacao() const { return btnExportacao_; }
    QToolButton* btnImportacao() const { return btnImportacao_; }
    QCheckBox* cbAutomatico() const { return cbAutomatico_; }
    const QTimer& Timer() const { return Timer_; }
    const QTimer& tmTempo() const { return tmTempo_; }
    const ContagemRegressiva& contagem() const { return contagem_; }
    // Marks the grid's terminals that need a look, from the cycles' record;
    // runs every few seconds and whenever the list changes.
    void atualizaMarcas();
    static constexpr int kIntervaloMarcasMs = 5000;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void montaFundo();
    void montaComandos();
    void aoAutomatico();
    void aoInicioTerminar(const ResumoInicio& resumo);
    void aoCicloTerminar(bool completo, const QString& erro);
    void aoInstalarAtualizacao(bool instalando);
    bool podeIniciarCiclo() const;
    void iniciaCiclo(TipoCiclo tipo);
    void rearmaTimer();
    void atualizaBotoes();
    bool passaPortoes();
    void fechaSeLivre();
    void mostraSituacao(long long codcaixa);

    ControleCiclos& controle_;
    UserInterface& ui_;
    ContagemRegressiva contagem_;
    QTimer Timer_;
    QTimer tmTempo_;
    QTimer tmMarcas_;
    LimitesSituacao limites_;
    bool iniciada_ = false;
    // The period was read and the automatic mode set up with it.
    bool armado_ = false;
    bool cicloAutomatico_ = false;
    bool aguardandoFechar_ = false;
    // An update package is being installed on the cycles' thread.
    bool instalandoAtualizacao_ = false;
    bool fechamentoLiberado_ = false;
    bool sessaoTerminando_ = false;

    QWidget* pnFundo_ = nullptr;
    PainelCaixas* painel_ = nullptr;
    QLabel* lbStatus_ = nullptr;
    QProgressBar* pbPrincipal_ = nullptr;
    QToolButton* btnExportacao_ = nullptr;
    QToolButton* btnImportacao_ = nullptr;
    QCheckBox* cbAutomatico_ = nullptr;
    QLabel* lbTempo_ = nullptr;
};

} // namespace qv
