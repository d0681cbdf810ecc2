/*
 * Fills entities and lists from a parsed JSON tree and writes them back as JSON text. Reading
 * looks up each object member by name through MetadadosPropriedade and hands its value to that
 * property, wrapping a failure in an Erro that names the property. Writing walks a per-class table
 * of the writable properties, built on first use and kept in a map guarded by a mutex, so the
 * quoted names are made only once per class. A list reads and writes as an array whose elements go
 * through the entity form.
 */
#include "persistence/FormaJson.h"

#include "persistence/MetadadosPropriedade.h"
#include "persistence/RegistroEntidade.h"
#include "persistence/TclListaObjetos.h"
#include "persistence/TextoJson.h"
#include "platform/Erro.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace qv::FormaJson {

namespace {

// What the writer needs of one property, built once per class.
struct ItemEscrita {
    const Propriedade* propriedade;
    // The JSON name with its quotes already added, appended as is on every write.
    QString nomeAspeado;
    TipoValor tipo;
};
using TabelaEscrita = std::vector<ItemEscrita>;

std::mutex travaEscrita;
// Keyed by the registry's address; nothing in this file removes an entry, so a table lives as long
// as the program.
std::unordered_map<const RegistroEntidade*, std::shared_ptr<const TabelaEscrita>> tabelasEscrita;

std::shared_ptr<const TabelaEscrita> tabelaEscrita(const RegistroEntidade& registro) {
    {
        const std::lock_guard<std::mutex> guarda(travaEscrita);
        if (const auto it = tabelasEscrita.find(&registro); it != tabelasEscrita.end())
            return it->second;
    }
    // Built outside the lock, so two threads may both build a table for the same class.
    auto tabela = std::make_shared<TabelaEscrita>();
    // Only writable properties are written, the same test preenche uses to skip members, so
    // reading and writing cover the same properties.
    for (const Propriedade& p : registro.propriedades()) {
        if (p.gravavel())
            tabela->push_back({&p, TextoJson::aspas(MetadadosPropriedade::nomeJson(p)), p.tipo()});
    }
    const std::lock_guard<std::mutex> guarda(travaEscrita);
    // try_emplace keeps the table stored first and drops a later copy, so every caller for one
    // class gets the same table.
    return tabelasEscrita.try_emplace(&registro, std::move(tabela)).first->second;
}

} // namespace

void preenche(TclEntidade& entidade, const NoJson& no) {
    if (no.tipo() != NoJson::Tipo::Objeto) return;
    const RegistroEntidade& registro = entidade.registro();
    for (const MembroJson& membro : no.membros()) {
        const Propriedade* p = MetadadosPropriedade::encontra(registro, membro.nome);
        // Unknown names and non-writable properties are skipped without error.
        if (p == nullptr || !p->gravavel()) continue;
        try {
            p->armazena(entidade, membro.valor);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& erro) {
            throw Erro(QStringLiteral("Erro no SetValue() da propriedade [") + p->nome() +
                       QStringLiteral("]\n") + mensagemDe(erro));
        }
    }
}

void preenche(TclListaObjetos& lista, const NoJson& no) {
    if (no.tipo() != NoJson::Tipo::Array) return;
    // Each element gets a fresh item from NovoItem; an element that is not an object leaves its
    // item unfilled, since the entity form ignores it.
    for (const NoJson& item : no.itens())
        preenche(lista.NovoItem(), item);
}

void escreve(const TclEntidade& entidade, QString& saida) {
    const auto tabela = tabelaEscrita(entidade.registro());
    saida += QLatin1Char('{');
    bool primeiro = true;
    for (const ItemEscrita& item : *tabela) {
        // A comma goes before every member but the first.
        if (!primeiro) saida += QLatin1Char(',');
        primeiro = false;
        saida += item.nomeAspeado;
        saida += QLatin1Char(':');
        item.propriedade->escreve(entidade, saida);
    }
    saida += QLatin1Char('}');
}

void escreve(const TclListaObjetos& lista, QString& saida) {
    saida += QLatin1Char('[');
    for (qsizetype i = 0; i < lista.Count(); ++i) {
        if (i > 0) saida += QLatin1Char(',');
        escreve(lista.Item(i), saida);
    }
    saida += QLatin1Char(']');
}

} // namespace qv::FormaJson
