#pragma once

#include "db/CodificacaoTexto.h"
#include "db/DataHora.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace qv::db {

// How a column is compared and written, derived from its PostgreSQL type.
enum class ClasseTipo {
    Texto,     // char, varchar, text, name
    Inteiro,   // smallint, integer, bigint (serial included), oid
    Logico,    // boolean
    Flutuante, // real, double precision, money
    DataHora,  // date, time, timetz, timestamp, timestamptz: a db::DataHora
    Bytes,     // bytea and the single-byte "char"
    Outro,     // numeric, uuid and the rest: kept as the server's exact text
};

ClasseTipo classeDoTipo(unsigned oid);

// The value of a NULL in each class, except Outro, where NULL stays a value of
// its own (an invalid QVariant). In DataHora it is the zero date-time
// 1899-12-30 00:00 (a default-constructed DataHora).
QVariant valorVazio(ClasseTipo classe);

// Parses the server's text output of a non-NULL value of the given type.
// Raises ErroValorInvalido (without a column) when the text is not such a value.
QVariant valorDoTexto(unsigned oid, const char* texto, int tamanho,
                      CodificacaoTexto codificacao = CodificacaoTexto::Utf8);

// Text sent for a bound parameter; a null result means SQL NULL. Takes the
// values read from the server and QDateTime, QDate, QTime, numbers and text.
// Raises ErroValorInvalido for an invalid date or time, or a character the
// encoding has no byte for.
QByteArray textoDoParametro(const QVariant& valor,
                            CodificacaoTexto codificacao = CodificacaoTexto::Utf8);

// Reads a value in a class, NULL (invalid variant) as the class's empty value.
// Raises ErroValorInvalido naming the column when the value has no meaning in the
// class (text that is no number, a number out of range, text that is no date).
QVariant lerNaClasse(const QVariant& valor, ClasseTipo classe, const QString& coluna = {});

} // namespace qv::db
