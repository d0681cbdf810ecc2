#pragma once

#include <QString>

namespace qv {

// State of the update status window. The start-up runs never show it, so the
// core keeps only what it would display.
class TFStatusAtualizacao {
public:
    QString rotulo;
    int posicao = 0;
    int maximo = 0;
    bool visivel = false;
    bool fechada = false;

    void Close() {
        visivel = false;
        fechada = true;
    }
};

} // namespace qv
