/*
 * Stores placeholder values as lower-cased name/value pairs in insertion order and finds them by
 * linear search.
 */
#include "db/Params.h"

namespace qv::db {

Params::Params(std::initializer_list<std::pair<QString, QVariant>> valores) {
    for (const auto& [nome, valor] : valores)
        define(nome, valor);
}

// Defining a name again, in any case, replaces its value in place: define("Id",1) then
// define("ID",2) leaves a single pair, id=2.
Params& Params::define(const QString& nome, const QVariant& valor) {
    const QString chave = nome.toLower();
    for (auto& par : valores_) {
        if (par.first == chave) {
            par.second = valor;
            return *this;
        }
    }
    valores_.emplace_back(chave, valor);
    return *this;
}

bool Params::contem(const QString& nome) const {
    const QString chave = nome.toLower();
    for (const auto& par : valores_)
        if (par.first == chave) return true;
    return false;
}

QVariant Params::valor(const QString& nome) const {
    const QString chave = nome.toLower();
    for (const auto& par : valores_)
        if (par.first == chave) return par.second;
    // An unknown name yields an invalid QVariant.
    return {};
}

} // namespace qv::db
