#pragma once

#include "app/gui/ListaCaixasTela.h"
#include "app/gui/MarcasCaixas.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace qv {

// The terminal grid: six panels of one line each, following the list's
// current row, or the rows worked on side by side when there are several.
// It takes no input; the window finds the panel under a double-click itself.
class PainelCaixas : public QWidget {
public:
    static constexpr int kPaineisVisiveis = 6;
    static constexpr int kAlturaPainel = 44;

    explicit PainelCaixas(QWidget* pai = nullptr);
    void mostra(ListaCaixasTela lista);
    // Terminals that need a look: their panel changes colour and says why.
    void marca(std::map<long long, MarcaCaixa> marcas);
    // The mark shown on a visible panel (0 the top one); none when unmarked.
    std::optional<MarcaCaixa> marcaNoPainel(int painel) const;
    // Whether a visible panel's terminal is being worked on side by side.
    bool emCursoNoPainel(int painel) const;
    // Text of the visible panels, top to bottom (for checks and screenshots).
    // A marked panel's second line follows a line break.
    QStringList textos() const;
    // The terminal shown at a point of this widget; 0 when none.
    long long codcaixaEm(const QPoint& ponto) const;

private:
    void rola();
    void atualiza();

    ListaCaixasTela lista_;
    std::map<long long, MarcaCaixa> marcas_;
    QList<QLabel*> paineis_;
    size_t primeiro_ = 0;
};

} // namespace qv
