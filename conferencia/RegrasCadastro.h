#pragma once

#include "export/Versoes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

struct ParametrosTabela;

// How one exported table is compared, taken from the exporter's own
// parameters: the same statements, the same columns left alone.
struct RegraCadastro {
    const ParametrosTabela* tabela = nullptr;
    QString sqlCentral;          // read whole
    QString sqlTerminal;         // read whole
    QString chave;               // the key column in both results; empty: none
    QString chaveFontes;         // the key as the statements write it
    bool linhaUnica = false;     // only the first row of each side counts
    bool soCaixaProprio = false; // the central side is the terminal's own row
    // Columns the terminal keeps for itself: never compared.
    QStringList ignoradas;
    // Columns whose terminal value may be above the central one (a floor
    // the terminal raises as it issues documents).
    QStringList pisos;

    // Whether a change of the table travels row by row (keys named in the
    // change log) or as the whole table.
    bool porChave() const;
    // The version column on the terminal; none for ncm.
    std::optional<Versao> versao() const;
    // Whether a full reload removes the terminal's rows that the central
    // table lacks (it empties the table first).
    bool recargaEsvazia() const;
};

// One rule per exporter, in the cycle's order (ncm first).
const std::vector<RegraCadastro>& regrasCadastro();

} // namespace qv
