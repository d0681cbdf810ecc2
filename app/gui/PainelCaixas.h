#pragma once

#include <QWidget>

class QLabel;

namespace qv {

class TListaCaixa;

// The terminal grid: six panels of one line each, following the list's
// current row. It takes no input.
class PainelCaixas : public QWidget {
public:
    static constexpr int kPaineisVisiveis = 6;
    static constexpr int kAlturaPainel = 44;

    PainelCaixas(const TListaCaixa& lista, QWidget* pai = nullptr);
    void atualiza();
    // Text of the visible panels, top to bottom (for checks and screenshots).
    QStringList textos() const;

private:
    const TListaCaixa& lista_;
    QList<QLabel*> paineis_;
    size_t primeiro_ = 0;
};

} // namespace qv
