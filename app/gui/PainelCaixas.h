#pragma once

#include "app/gui/ListaCaixasTela.h"

#include <QWidget>

class QLabel;

namespace qv {

// The terminal grid: six panels of one line each, following the list's
// current row. It takes no input; the window finds the panel under a
// double-click itself.
class PainelCaixas : public QWidget {
public:
    static constexpr int kPaineisVisiveis = 6;
    static constexpr int kAlturaPainel = 44;

    explicit PainelCaixas(QWidget* pai = nullptr);
    void mostra(ListaCaixasTela lista);
    // Text of the visible panels, top to bottom (for checks and screenshots).
    QStringList textos() const;
    // The terminal shown at a point of this widget; 0 when none.
    long long codcaixaEm(const QPoint& ponto) const;

private:
    void atualiza();

    ListaCaixasTela lista_;
    QList<QLabel*> paineis_;
    size_t primeiro_ = 0;
};

} // namespace qv
