#pragma once

#include "selfupdate/AutoAtualizacao.h"

#include <QObject>

#include <memory>

namespace qv {

class TFStatusAtualizacaoAPI;

// The package download's status window for the cycles' thread, where the
// self-update and its download run. The window is made, kept current and
// shown on the thread of this object (the window's); the cycles' side only
// hands each report over, without waiting.
class StatusAtualizacaoNaJanela : public QObject {
public:
    explicit StatusAtualizacaoNaJanela(QObject* pai = nullptr);
    ~StatusAtualizacaoNaJanela() override;

    // For Aplicacao::defineJanelaAtualizacao. What it makes may be used and
    // destroyed on any thread while this object lives.
    AutoAtualizacao::FabricaJanela fabrica();

    // The window, made on the first report.
    TFStatusAtualizacaoAPI& janela();

private:
    std::unique_ptr<TFStatusAtualizacaoAPI> janela_;
};

} // namespace qv
