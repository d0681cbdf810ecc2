#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace qv::db {

// How a column is compared and written, derived from its PostgreSQL type.
enum class ClasseTipo {
    Texto,     // char, varchar, text, name
    Inteiro,   // smallint, integer, bigint (serial included), oid
    Logico,    // boolean
    Flutuante, // real, double precision, money
    DataHora,  // date, time, timestamp, timestamptz
    Bytes,     // bytea and the single-byte "char"
    Outro,     // numeric, uuid and the rest: kept as the server's exact text
};

ClasseTipo classeDoTipo(unsigned oid);

// The value of a NULL in each class, except Outro, where NULL stays a value of
// its own (an invalid QVariant).
QVariant valorVazio(ClasseTipo classe);

// The zero date-time of the class DataHora: what a NULL reads as, and the day
// a time-of-day column is placed on.
QDateTime dataHoraZero();

// Parses the server's text output of a non-NULL value of the given type.
QVariant valorDoTexto(unsigned oid, const char* texto, int tamanho);

// Text sent for a bound parameter; a null result means SQL NULL.
QByteArray textoDoParametro(const QVariant& valor);

// Reads a value in a class, NULL (invalid variant) as the class's empty value.
QVariant lerNaClasse(const QVariant& valor, ClasseTipo classe);

} // namespace qv::db
