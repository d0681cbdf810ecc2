/*
 * Owns schema scripts by position behind unique_ptrs, so references from Add and GetSQLBanco
 * survive vector growth; SetSQLBanco only overwrites existing slots, and bad indices throw.
 */
#include "schema/TSqlS.h"

#include <stdexcept>

namespace qv {

const TSql& TSqlS::GetSQLBanco(int indice) const {
    if (indice < 0 || indice >= Count()) throw std::out_of_range("script fora do catálogo");
    return *itens_[size_t(indice)];
}

void TSqlS::SetSQLBanco(int indice, const TSql& item) {
    if (indice < 0 || indice >= Count()) throw std::out_of_range("script fora do catálogo");
    *itens_[size_t(indice)] = item;
}

TSql& TSqlS::Add() {
    itens_.push_back(std::make_unique<TSql>());
    return *itens_.back();
}

} // namespace qv
