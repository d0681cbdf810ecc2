#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace qv::db {
class Connection;
}

namespace qv::test {

// What a database holds, table by table: each row as one text line, the
// lines sorted, so two databases (or one before and after a run) compare as
// multisets of rows.
struct RetratoBanco {
    std::map<QString, QStringList> tabelas;
};

// The terminals' situation tables are always left out.
struct OpcoesRetrato {
    // Traduzir: the serial key of every row is left out and a column that
    // refers to the serial key of a row the import created is replaced by
    // that row's terminal key (pdv_codcaixa:pdv_codigo), so two central
    // databases that imported the same rows in different runs compare equal.
    enum class Chaves { Manter, Traduzir } chaves = Chaves::Manter;
    // "tabela.coluna" left out of every row.
    QStringList ignoradas;
};

RetratoBanco retrataBanco(db::Connection& conexao, const OpcoesRetrato& opcoes = {});

// One line per table that differs, with a few of the rows found only on
// either side; empty when the two are equal.
QStringList diferencasEntre(const RetratoBanco& antes, const RetratoBanco& depois,
                            int linhasPorTabela = 4);

} // namespace qv::test
