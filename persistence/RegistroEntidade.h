/*
 * Holds one entity class's declaration. Each registration call appends a Propriedade and fills its
 * type-erased callbacks. These cast the TclEntidade back to C and reach the value through the
 * member pointers, either via TraitsValor or, for object properties, via FormaJson. Class
 * attributes are optionals, and a later call of the same kind replaces the earlier one. The order
 * of the registration calls becomes property order, which encontra relies on when it takes the
 * first match. Propriedade's private fields are written only here, through friendship.
 */
#pragma once

#include "persistence/FormaJson.h"
#include "persistence/Propriedade.h"
#include "persistence/Relacionamento.h"
#include "persistence/Tabela.h"
#include "persistence/TclEntidade.h"
#include "persistence/TclListaObjetos.h"
#include "persistence/TraitsComposto.h"

#include <QString>

#include <optional>
#include <type_traits>
#include <vector>

namespace qv {

// The declaration of one entity class: class attributes and the properties
// in order. Written once by the class's registra() and read-only after.
//
//     registro.atributo(Tabela("programas", "", "p"));
//     registro.propriedade("Versao", &TPrograma::Versao, &TPrograma::SetVersao, Campo("versao"));
class RegistroEntidade {
public:
    explicit RegistroEntidade(const QString& nomeClasse) : nomeClasse_(nomeClasse) {}

    // The class's qualified name, the key of its derived metadata.
    const QString& nomeClasse() const { return nomeClasse_; }
    const std::optional<Tabela>& tabela() const { return tabela_; }
    const std::optional<RelacionamentoPg>& relacionamentoPg() const { return relacionamentoPg_; }
    const std::optional<RelacionamentoMy>& relacionamentoMy() const { return relacionamentoMy_; }
    const std::vector<Propriedade>& propriedades() const { return propriedades_; }

    // Assigning again replaces the earlier value; only one attribute of each kind is kept.
    void atributo(const Tabela& valor) { tabela_ = valor; }
    void atributo(const RelacionamentoPg& valor) { relacionamentoPg_ = valor; }
    void atributo(const RelacionamentoMy& valor) { relacionamentoMy_ = valor; }

    // A value property with getter and setter.
    template <class C, class G, class S, class... A>
    void propriedade(const QString& nome, G (C::*ler)() const, void (C::*gravar)(S),
                     A&&... atributos) {
        using T = std::remove_cvref_t<G>;
        // This static_assert stops a getter returning int from pairing with a setter taking
        // QString, since one value T flows through both.
        static_assert(std::is_same_v<T, std::remove_cvref_t<S>>,
                      "getter and setter of different types");
        Propriedade& p = nova<T>(nome, true, std::forward<A>(atributos)...);
        // Storing is read-modify-write. The getter supplies the current value and
        // TraitsValor::armazena updates it from the node. The setter runs only when armazena
        // returns true, so a false result leaves the entity untouched.
        p.armazena_ = [ler, gravar](TclEntidade& e, const NoJson& no) {
            // The entity passed in must really be a C, because the cast is unchecked.
            C& objeto = static_cast<C&>(e);
            T valor = (objeto.*ler)();
            if (TraitsValor<T>::armazena(valor, no)) (objeto.*gravar)(valor);
        };
        p.escreve_ = [ler](const TclEntidade& e, QString& saida) {
            TraitsValor<T>::escreve((static_cast<const C&>(e).*ler)(), saida);
        };
        p.vazio_ = [ler](const TclEntidade& e) {
            return TraitsValor<T>::vazio((static_cast<const C&>(e).*ler)());
        };
    }

    // A value property without setter: it has metadata but no JSON form.
    template <class C, class G, class... A>
    void somenteLeitura(const QString& nome, G (C::*ler)() const, A&&... atributos) {
        using T = std::remove_cvref_t<G>;
        // A read-only property has gravavel false and no-op JSON callbacks, but vazio still reads
        // the getter.
        Propriedade& p = nova<T>(nome, false, std::forward<A>(atributos)...);
        p.armazena_ = [](TclEntidade&, const NoJson&) {};
        p.escreve_ = [](const TclEntidade&, QString&) {};
        p.vazio_ = [ler](const TclEntidade& e) {
            return TraitsValor<T>::vazio((static_cast<const C&>(e).*ler)());
        };
    }

    // A property that holds an entity or a list of entities, owned by the
    // entity; the JSON form fills it in place and a null one is left alone.
    template <class C, class O, class... A>
    void objeto(const QString& nome, O* (C::*ler)() const, A&&... atributos) {
        // This static_assert admits only pointers to entities or entity lists, which FormaJson can
        // fill and write.
        static_assert(std::is_base_of_v<TclEntidade, O> || std::is_base_of_v<TclListaObjetos, O>,
                      "an object property holds an entity or a list of entities");
        // The type is always Objeto, and gravavel is true because the object is filled in place
        // rather than set.
        Propriedade& p =
            novaComAtributos(nome, TipoValor::Objeto, true, std::forward<A>(atributos)...);
        p.armazena_ = [ler](TclEntidade& e, const NoJson& no) {
            // A null pointer drops the input; no object is created for it.
            if (O* alvo = (static_cast<C&>(e).*ler)()) FormaJson::preenche(*alvo, no);
        };
        p.escreve_ = [ler](const TclEntidade& e, QString& saida) {
            if (const O* alvo = (static_cast<const C&>(e).*ler)())
                FormaJson::escreve(*alvo, saida);
            else
                saida += QLatin1String("null");
        };
        p.vazio_ = [ler](const TclEntidade& e) {
            // Only a null pointer counts as empty; an existing object with no content does not.
            return (static_cast<const C&>(e).*ler)() == nullptr;
        };
    }

private:
    template <class T, class... A>
    Propriedade& nova(const QString& nome, bool gravavel, A&&... atributos) {
        return novaComAtributos(nome, TraitsValor<T>::tipo, gravavel,
                                std::forward<A>(atributos)...);
    }
    template <class... A>
    Propriedade& novaComAtributos(const QString& nome, TipoValor tipo, bool gravavel,
                                  A&&... atributos) {
        // The reference is valid only until the next emplace_back, which is why each registration
        // method fills its callbacks before returning.
        Propriedade& p = propriedades_.emplace_back(Propriedade());
        p.nome_ = nome;
        p.tipo_ = tipo;
        p.gravavel_ = gravavel;
        (p.atributos_.emplace_back(std::forward<A>(atributos)), ...);
        return p;
    }

    QString nomeClasse_;
    std::optional<Tabela> tabela_;
    std::optional<RelacionamentoPg> relacionamentoPg_;
    std::optional<RelacionamentoMy> relacionamentoMy_;
    std::vector<Propriedade> propriedades_;
};

} // namespace qv
