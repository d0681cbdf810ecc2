#pragma once

#include "db/ClasseTipo.h"
#include "db/CodificacaoTexto.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

struct pg_result;

namespace qv::db {

// The rows of one statement, read-only. Move-only: it owns the server's result.
class Result {
public:
    Result();
    ~Result();
    Result(Result&&) noexcept;
    Result& operator=(Result&&) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int linhas() const;
    int colunas() const;
    QString nomeColuna(int coluna) const;
    // Index of a column by name without regard to case, or -1.
    int indiceColuna(const QString& nome) const;
    unsigned tipoColuna(int coluna) const;
    ClasseTipo classeColuna(int coluna) const;

    bool nulo(int linha, int coluna) const;
    // The server's text of the value; empty for NULL.
    QString texto(int linha, int coluna) const;
    // Typed by the column's class; NULL is an invalid QVariant. A text that
    // does not convert raises ErroValorInvalido naming the column.
    QVariant valor(int linha, int coluna) const;
    QVariant valor(int linha, const QString& coluna) const;
    // Rows touched by an INSERT, UPDATE or DELETE.
    long long afetadas() const;

private:
    friend class Connection;
    // Text, names and values not of a fixed form are decoded with the
    // connection's codec.
    explicit Result(pg_result* resultado, CodificacaoTexto codificacao = CodificacaoTexto::Utf8);
    void verifica(int linha, int coluna) const;
    struct Deleter {
        void operator()(pg_result* r) const noexcept;
    };
    std::unique_ptr<pg_result, Deleter> resultado_;
    CodificacaoTexto codificacao_ = CodificacaoTexto::Utf8;
    // Folded column name -> first column of that name; filled at the first
    // lookup, since a row is read by name many times over.
    mutable QHash<QString, int> indices_;
};

} // namespace qv::db
