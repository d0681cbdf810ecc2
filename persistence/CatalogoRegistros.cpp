/*
 * Maps each entity type to its RegistroEntidade, which the entity's own registra call fills on
 * first request; later requests return the same object by reference.
 */
#include "persistence/CatalogoRegistros.h"

#include "persistence/RegistroEntidade.h"
#include "persistence/TclEntidade.h"
#include "platform/NomeTipo.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace qv {

namespace {

std::mutex trava;
std::unordered_map<std::type_index, std::unique_ptr<const RegistroEntidade>> registros;

} // namespace

const RegistroEntidade& CatalogoRegistros::de(const TclEntidade& entidade) {
    const std::type_index tipo(typeid(entidade));
    {
        const std::lock_guard<std::mutex> guarda(trava);
        if (const auto it = registros.find(tipo); it != registros.end()) return *it->second;
    }
    // The declaration is built without the lock, so a slow registra does not block lookups of
    // other types.
    auto novo = std::make_unique<RegistroEntidade>(nomeTipo(typeid(entidade)));
    entidade.registra(*novo);
    const std::lock_guard<std::mutex> guarda(trava);
    // Another thread may have built it meanwhile: the first one stays.
    const auto [it, inserido] = registros.try_emplace(tipo, std::move(novo));
    // When another thread won the race, try_emplace leaves the map unchanged and novo is destroyed
    // here; references stay valid because entries are heap objects held by unique_ptr and never
    // erased.
    return *it->second;
}

} // namespace qv
