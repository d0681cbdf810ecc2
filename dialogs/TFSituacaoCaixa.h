#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;
class QTimer;

namespace qv {

class EstadoCaixas;
struct SituacaoCaixa;

// What one terminal is waiting for, read-only: the last export and import
// that went through, the last failure of each, the sales the last import
// left undelivered, the change-log entries the last export left pending, the
// purge's warning and the sales and entries that keep failing.
// It reads the cycles' record again every second while open, so the record
// must outlive the window (parent it to the main window).
class TFSituacaoCaixa : public QDialog {
    Q_OBJECT
public:
    TFSituacaoCaixa(const EstadoCaixas& estado, long long codcaixa, QWidget* pai = nullptr);

    long long codcaixa() const { return codcaixa_; }
    // Reads the record and fills the window.
    void atualiza();

    QLabel* lbUltimaExportacao;
    QLabel* lbErroExportacao;
    QLabel* lbUltimaImportacao;
    QLabel* lbErroImportacao;
    QLabel* lbVendasPendentes;
    QLabel* lbAvisoPurga;
    QTableWidget* tbPendentes;
    // Sales and change-log entries that keep failing.
    QTableWidget* tbFalhas;

private:
    void preenche(const SituacaoCaixa& s);

    const EstadoCaixas& estado_;
    long long codcaixa_;
    QTimer* relogio_;
};

// Opens the window for the terminal beside the caller, or brings forward
// the one already open for it.
void mostraSituacaoCaixa(const EstadoCaixas& estado, long long codcaixa, QWidget* pai = nullptr);

} // namespace qv
