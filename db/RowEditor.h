#pragma once

#include "db/DescricaoTabela.h"
#include "db/Params.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace qv::db {

class Connection;
class Result;

// Edits one row of one table and applies it at once: an appended row gets
// the table's column defaults when it is appended (a serial or identity key
// is known before the row is written), or, when the caller has no use for
// them before the row is written, from the INSERT itself; an edited row
// sends only the columns assigned. The row is found again by the columns the caller names as its
// key, else by the primary key, else by the identity columns. What the
// catalog says of the table is read once per session of the connection, and
// every statement is prepared once per session.
class RowEditor {
public:
    using Coluna = ColunaTabela;

    RowEditor(Connection& conexao, QString tabela, QStringList colunasChave = {});

    const QString& tabela() const { return tabela_; }
    const std::vector<Coluna>& colunas();
    int indice(const QString& nome);

    // Where an appended row's column defaults come from.
    enum class Padroes {
        // Read when the row is appended (one statement): known at once.
        Lidos,
        // Left to the INSERT: a column with a default reads as NULL and
        // counts as unassigned until aplica, which then holds the row as the
        // server stored it. No statement is sent before aplica.
        NaGravacao,
    };
    // A new row holding the table's defaults.
    void insere(Padroes padroes = Padroes::Lidos);
    // Edit a row read from this table (columns matched by name).
    void edita(const Result& origem, int linha = 0);
    bool ativo() const { return estado_ != Estado::Inativo; }
    bool emInsercao() const { return estado_ == Estado::Insercao; }

    QVariant valor(const QString& nome);
    QVariant valor(int coluna) const;
    void define(const QString& nome, const QVariant& valor);
    void define(int coluna, const QVariant& valor);
    void limpa(const QString& nome) { define(nome, QVariant()); }
    bool alterada(int coluna) const;
    // The column's default is still to come from the INSERT.
    bool padraoPendente(int coluna) const;

    // INSERT for an appended row, UPDATE of the assigned columns for an edited
    // one; afterwards the editor holds the row as stored, ready for editing.
    void aplica();
    // The INSERT aplica would send for the appended row, with `:name`
    // placeholders, for a caller that sends it with others; the row it
    // returns goes to recebeAplicada.
    struct Comando {
        QString sql;
        Params parametros;
    };
    Comando insercao() const;
    // Takes the row the INSERT of insercao returned, as aplica does.
    void recebeAplicada(const Result& resultado);
    // Deletes the edited row, found by its key.
    void apaga();
    void cancela();

private:
    enum class Estado { Inativo, Insercao, Edicao };
    const DescricaoTabela& carregaMetadados();
    void carregaLinha(const Result& origem, int linha);
    QString condicaoChave(std::vector<QVariant>& parametros) const;
    int indiceObrigatorio(const QString& nome);
    QString sqlInsercao(const QStringList& nomes, const QStringList& valores,
                        bool identidadeSempre) const;

    Connection& conexao_;
    QString tabela_;
    QStringList colunasChave_;
    // The description the current row was built on, and its key columns.
    std::shared_ptr<const DescricaoTabela> descricao_;
    std::vector<size_t> chaves_;
    Estado estado_ = Estado::Inativo;
    std::vector<QVariant> valores_;
    std::vector<QVariant> chaveOriginal_;
    std::vector<bool> alteradas_;
    std::vector<bool> pendentes_;
};

} // namespace qv::db
