/*
 * Holds the items as unique_ptr in a vector, so each entity keeps its address while the vector
 * grows. It answers the TclListaObjetos calls with the concrete T, so a JSON reader can add items
 * through NovoItem without knowing T.
 */
#pragma once

#include "persistence/TclListaObjetos.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace qv {

// The list of entities of class T, which it owns.
template <class T> class TclLista final : public TclListaObjetos {
    static_assert(std::is_base_of_v<TclEntidade, T>);

public:
    T& Add(std::unique_ptr<T> item) {
        itens_.push_back(std::move(item));
        return *itens_.back();
    }
    T& NovoItem() override { return Add(std::make_unique<T>()); }
    qsizetype Count() const override { return static_cast<qsizetype>(itens_.size()); }
    const T& Item(qsizetype indice) const override {
        // at() throws std::out_of_range for an index outside [0, Count()); a negative index
        // becomes a huge size_t and fails the same way.
        return *itens_.at(static_cast<size_t>(indice));
    }
    T& Item(qsizetype indice) { return *itens_.at(static_cast<size_t>(indice)); }

private:
    std::vector<std::unique_ptr<T>> itens_;
};

} // namespace qv
