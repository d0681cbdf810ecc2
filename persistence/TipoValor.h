#pragma once

namespace qv {

// The kind of a property's value type, which decides how it is read from and
// written to JSON.
enum class TipoValor {
    Inteiro32,
    Inteiro64,
    Conjunto, // QFlags: stored as its integer
    Texto,
    Caractere,
    Booleano,
    Enumeracao, // scoped enum: stored as its ordinal number
    DataHora,
    Data,
    Hora,
    Double,
    Moeda,
    Nullable, // one of the Nullable<T>
    Blob,     // TBlob
    Objeto,   // an entity or a list of entities held by pointer
    ListaTexto,
    ListaInteiros,
    ListaDouble,
    ListaMoeda,
    Variant,
};

} // namespace qv
