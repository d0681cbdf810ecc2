#pragma once

#include "schema/TSqlS.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace qv {

// The update-script catalogue. The scripts are files embedded in the program
// at build time; a file's leading four digits are its position, and the
// catalogue only ever grows at its end.
class TAtualizacaoBanco {
public:
    // Loads the embedded catalogue.
    TAtualizacaoBanco();
    // Loads the scripts of a folder (files NNNN_*.sql); for tests and tools.
    explicit TAtualizacaoBanco(const QString& pasta);

    TSqlS& ListaAtualizacoes() { return *lista_; }
    const TSqlS& ListaAtualizacoes() const { return *lista_; }
    void SetListaAtualizacoes(std::unique_ptr<TSqlS> lista) { lista_ = std::move(lista); }

    // One text per script, in catalogue order.
    QStringList TotasAtualizacoes() const;
    // File names in catalogue order, as loaded.
    const QStringList& arquivos() const { return arquivos_; }

    // Where the embedded scripts live.
    static QString pastaEmbutida();

private:
    void carrega(const QString& pasta);
    std::unique_ptr<TSqlS> lista_;
    QStringList arquivos_;
};

} // namespace qv
