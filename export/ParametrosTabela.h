#pragma once

#include "export/GravaRegistro.h"
#include "export/Versoes.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

struct EstadoExportacao;
struct ParametrosTabela;

// How a table is loaded when its held version is -1.
enum class FormaRecarga {
    EsvaziaEGrava, // emptying statements, then every central row upserted
    GravaTodas,    // every central row upserted; rows gone centrally stay
    CopiaSeVazia,  // one bulk load when the terminal table is empty, else GravaTodas
    Substitui,     // emptied and bulk loaded, whenever anything changed
    LinhaUnica,    // the first row copied onto the terminal's first row, whenever anything changed
    CaixaPropria,  // the terminal's own caixa row alone, after emptying
};

// How an entry whose central row is gone removes the terminal row.
enum class FormaExclusao {
    Nenhuma,
    FalhaDaEntrada,   // a failure is the entry's failure
    RecusaRegistrada, // ApagaRegistro: a refusal is logged under "RecebeCheque" and the pass goes
                      // on
};

// Where a failure happened, for the log text: the entry's key and the central
// row being written when there is one.
struct FalhaEntrada {
    bool temChave = false;
    long long codigo = 0;
    const db::Result* central = nullptr;
    int linha = 0;
};

// Hooks, each used by the few tables that differ.
// Dependent rows removed before a terminal row is deleted; false when one of
// them failed, so the entry is tried again in the next cycle.
using AntesDeApagar = bool (*)(EstadoExportacao& estado, long long codigo);
// Work that belongs inside a full reload's transaction, after its rows.
using DentroDaRecarga = void (*)(EstadoExportacao& estado);
// The log context and message of a failure.
struct TextoLog {
    QString contexto;
    QString mensagem;
};
using TextoDaFalha = TextoLog (*)(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                                  const QString& erro, const FalhaEntrada& falha);
// An exporter that follows none of the forms (the NCM table).
using ExportadorProprio = void (*)(EstadoExportacao& estado, const ParametrosTabela& tabela);

// Everything the engine needs to export one table.
struct ParametrosTabela {
    QString nomeLog;     // the exporter's name and its log context: "ExportaProduto"
    QString status;      // status line text while it runs
    QString tabela;      // the same name centrally and on the terminal
    QString chave;       // key column; empty for the single-row tables
    QString chaveFontes; // the key as the row sources write it, when qualified ("c.codcliente")
    QString sqlCentral;
    QString sqlTerminal;
    QString nomeFonteTerminal;        // "TabProduto", named in the log lines of a refused deletion
    QString sqlChangeLog;             // with the parameter :id
    QStringList exclusoes;            // never written, in both modes
    QStringList exclusoesIncremental; // also never written on an incremental pass
    QStringList soSobemIncremental;   // only ever raised by an incremental pass's UPDATE
    FormaRecarga recarga = FormaRecarga::GravaTodas;
    FormaExclusao exclusao = FormaExclusao::FalhaDaEntrada;
    QString sqlContagem;      // CopiaSeVazia: rows of the terminal table
    QStringList esvaziamento; // EsvaziaEGrava, Substitui, CaixaPropria: statements that empty the
                              // terminal table
    std::optional<Versao> versao; // none for ncm

    bool recargaEmTransacao = false;       // the full reload runs as one terminal transaction
    bool statusSoNaRecarga = false;        // the status line is left alone on an incremental pass
    bool semProgresso = false;             // no progress bar in either mode
    AjusteAntesDeGravar ajusteIncremental; // between copy and write, incremental pass only
    AntesDeApagar antesDeApagar = nullptr;
    DentroDaRecarga dentroDaRecarga = nullptr;
    TextoDaFalha textoDaFalha = nullptr; // default: the log name and the error
    ExportadorProprio exportadorProprio = nullptr;

    QString chaveDasFontes() const { return chaveFontes.isEmpty() ? chave : chaveFontes; }
};

} // namespace qv
