#pragma once

#include "persistence/AliasCampo.h"
#include "persistence/Campo.h"
#include "persistence/FormatField.h"
#include "persistence/Marcador.h"
#include "persistence/NoJson.h"
#include "persistence/TipoValor.h"

#include <QString>

#include <functional>
#include <variant>
#include <vector>

namespace qv {

class TclEntidade;

// One declared property of an entity class: its name, value kind, access to
// the value and its attributes in declaration order.
class Propriedade {
public:
    using Atributo = std::variant<Campo, AliasCampo, FormatField, Marcador>;

    const QString& nome() const { return nome_; }
    TipoValor tipo() const { return tipo_; }
    // The reader may set it and the writer writes it: a setter was declared,
    // or the property holds an object that is filled in place.
    bool gravavel() const { return gravavel_; }

    const std::vector<Atributo>& atributos() const { return atributos_; }
    // The first attribute of that class, or nothing.
    template <class A> const A* atributo() const {
        for (const Atributo& a : atributos_) {
            if (const A* encontrado = std::get_if<A>(&a)) return encontrado;
        }
        return nullptr;
    }
    bool possui(Marcador marcador) const;

    // Stores a JSON value into the entity's property; raises what the value's
    // conversion or the setter raises.
    void armazena(TclEntidade& entidade, const NoJson& valor) const { armazena_(entidade, valor); }
    void escreve(const TclEntidade& entidade, QString& saida) const { escreve_(entidade, saida); }
    // Null, empty text, integer 0 or a zero date, time or date-time.
    bool vazio(const TclEntidade& entidade) const { return vazio_(entidade); }

private:
    friend class RegistroEntidade;
    Propriedade() = default;

    QString nome_;
    TipoValor tipo_ = TipoValor::Variant;
    bool gravavel_ = false;
    std::vector<Atributo> atributos_;
    std::function<void(TclEntidade&, const NoJson&)> armazena_;
    std::function<void(const TclEntidade&, QString&)> escreve_;
    std::function<bool(const TclEntidade&)> vazio_;
};

} // namespace qv
