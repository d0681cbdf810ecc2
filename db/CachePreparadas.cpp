/*
 * Implements a least-recently-used cache: entradas_ holds the entries newest first, and indice_
 * maps each key to its list node. Lookup, moving an entry to the front and removal therefore take
 * constant time. guarda evicts from the back and returns the evicted server names to the caller.
 */
#include "db/CachePreparadas.h"

namespace qv::db {

std::optional<Preparada> CachePreparadas::procura(const QString& chave) {
    const auto it = indice_.constFind(chave);
    if (it == indice_.constEnd()) return std::nullopt;
    // splice relinks the node without invalidating iterators, so indice_ stays correct.
    entradas_.splice(entradas_.begin(), entradas_, it.value());
    return entradas_.front().preparada;
}

std::vector<QByteArray> CachePreparadas::guarda(const QString& chave, Preparada preparada) {
    esquece(chave);
    entradas_.push_front(Entrada{chave, std::move(preparada)});
    indice_.insert(chave, entradas_.begin());
    std::vector<QByteArray> saem;
    while (int(entradas_.size()) > limite_) {
        saem.push_back(entradas_.back().preparada.nome);
        indice_.remove(entradas_.back().chave);
        entradas_.pop_back();
    }
    return saem;
}

void CachePreparadas::esquece(const QString& chave) {
    const auto it = indice_.find(chave);
    if (it == indice_.end()) return;
    entradas_.erase(it.value());
    indice_.erase(it);
}

void CachePreparadas::limpa() {
    entradas_.clear();
    indice_.clear();
}

} // namespace qv::db
