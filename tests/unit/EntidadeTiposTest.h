/*
 * Declares two entities for the persistence tests. One is a small item type. The other carries a
 * wide spread of property kinds, plus a nested item, a list of items and a read-only computed
 * value. The QV_PROPRIEDADE_TESTE macro gives each property a getter, a setter and a private field
 * with a starting value. Each entity's registra override then passes those member pointers, with a
 * property name and a Campo, to the RegistroEntidade it receives.
 */
#pragma once

// Entities that hold one property of every kind the JSON form knows, shared by
// the entity tests and the fuzz target.

#include "persistence/Nullable.h"
#include "persistence/RegistroEntidade.h"
#include "persistence/TBlob.h"
#include "persistence/TclLista.h"

#include <QFlags>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

// Field, getter and setter of one property.
#define QV_PROPRIEDADE_TESTE(Tipo, Nome, Inicial)                                                  \
public:                                                                                            \
    Tipo Nome() const {                                                                            \
        return F##Nome;                                                                            \
    }                                                                                              \
    void Set##Nome(const Tipo& valor) {                                                            \
        F##Nome = valor;                                                                           \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Tipo F##Nome = Inicial;

namespace qv::teste {

// The values behind the single-choice Tom property and, through Cores, the set-valued Conjunto
// property; they are 0, 1 and 2 in declaration order.
enum class Cor : int { Azul, Verde, Vermelho };
// Cores is the QFlags set over Cor. Its bitwise operators come from Q_DECLARE_OPERATORS_FOR_FLAGS
// at global scope, at the end of the file.
Q_DECLARE_FLAGS(Cores, Cor)

class TItemTeste : public TclEntidade {
    // Each macro use ends in a private section, so whatever follows the last use stays private
    // until a new access label appears, as the protected label below does.
    QV_PROPRIEDADE_TESTE(qint32, Codigo, 0)
    QV_PROPRIEDADE_TESTE(QString, Descricao, QStringLiteral("d0"))

protected:
    // Each property is registered under the same name as its getter, with a lowercase Campo. The
    // method is const and passes member pointers, so it reads no field of the instance.
    void registra(RegistroEntidade& r) const override {
        r.propriedade("Codigo", &TItemTeste::Codigo, &TItemTeste::SetCodigo, Campo("codigo"));
        r.propriedade("Descricao", &TItemTeste::Descricao, &TItemTeste::SetDescricao,
                      Campo("descricao"));
    }
};

// Many starting values differ from their types' defaults (5, 6, Verde, "t", true, 1.5 and so on),
// so a value left alone differs from one reset to the default. Members given {} are
// value-initialised instead.
class TTiposTeste : public TclEntidade {
    QV_PROPRIEDADE_TESTE(qint32, Inteiro, 5)
    QV_PROPRIEDADE_TESTE(qint64, Grande, 6)
    QV_PROPRIEDADE_TESTE(Cores, Conjunto, Cores(Cor::Verde))
    QV_PROPRIEDADE_TESTE(QString, Texto, QStringLiteral("t"))
    QV_PROPRIEDADE_TESTE(QChar, Letra, QLatin1Char('L'))
    QV_PROPRIEDADE_TESTE(bool, Ativo, true)
    QV_PROPRIEDADE_TESTE(Cor, Tom, Cor::Verde)
    QV_PROPRIEDADE_TESTE(QDateTime, Momento, QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC))
    QV_PROPRIEDADE_TESTE(QDate, Dia, QDate(2020, 1, 2))
    QV_PROPRIEDADE_TESTE(QTime, Hora, QTime(3, 4, 5))
    QV_PROPRIEDADE_TESTE(double, Valor, 1.5)
    QV_PROPRIEDADE_TESTE(Moeda, Preco, Moeda::daEscala(25000))
    QV_PROPRIEDADE_TESTE(Nullable<qint32>, Quantidade, 9)
    QV_PROPRIEDADE_TESTE(Nullable<qint64>, QuantidadeGrande, {})
    QV_PROPRIEDADE_TESTE(Nullable<QString>, Apelido, QStringLiteral("a"))
    QV_PROPRIEDADE_TESTE(Nullable<QDateTime>, Validade, {})
    QV_PROPRIEDADE_TESTE(Nullable<QDate>, Emissao, {})
    QV_PROPRIEDADE_TESTE(Nullable<QTime>, Abertura, {})
    QV_PROPRIEDADE_TESTE(Nullable<Moeda>, Desconto, {})
    QV_PROPRIEDADE_TESTE(Nullable<double>, Peso, {})
    QV_PROPRIEDADE_TESTE(Nullable<bool>, Pago, {})
    QV_PROPRIEDADE_TESTE(TBlob, Foto, {})
    QV_PROPRIEDADE_TESTE(QStringList, Nomes, {})
    QV_PROPRIEDADE_TESTE(QList<qint64>, Numeros, {})
    QV_PROPRIEDADE_TESTE(QList<double>, Medidas, {})
    QV_PROPRIEDADE_TESTE(QList<Moeda>, Precos, {})
    QV_PROPRIEDADE_TESTE(QVariant, Extra, {})

public:
    // Returns a non-owning pointer into FItem; it stays non-null until SemItem is called.
    TItemTeste* Item() const { return FItem.get(); }
    TclLista<TItemTeste>* Itens() const { return FItens.get(); }
    // Destroys the owned item, after which Item() returns nullptr. It is the only way shown to
    // give the entity an absent nested object.
    void SemItem() { FItem.reset(); }
    // Derived only from FInteiro and registered read-only below. With the starting Inteiro of 5,
    // it returns 10.
    qint32 Calculado() const { return FInteiro * 2; }

protected:
    void registra(RegistroEntidade& r) const override {
        using T = TTiposTeste;
        // Attaches a Tabela attribute to the entity as a whole, apart from the per-property
        // registrations that follow.
        r.atributo(Tabela("tipos", "tipos_my", "t"));
        r.propriedade("Inteiro", &T::Inteiro, &T::SetInteiro, Campo("inteiro"));
        r.propriedade("Grande", &T::Grande, &T::SetGrande, Campo("grande"));
        r.propriedade("Conjunto", &T::Conjunto, &T::SetConjunto, Campo("conjunto"));
        r.propriedade("Texto", &T::Texto, &T::SetTexto, Campo("texto"));
        r.propriedade("Letra", &T::Letra, &T::SetLetra, Campo("letra"));
        r.propriedade("Ativo", &T::Ativo, &T::SetAtivo, Campo("ativo"));
        r.propriedade("Tom", &T::Tom, &T::SetTom, Campo("tom"));
        r.propriedade("Momento", &T::Momento, &T::SetMomento, Campo("momento"));
        r.propriedade("Dia", &T::Dia, &T::SetDia, Campo("dia"));
        r.propriedade("Hora", &T::Hora, &T::SetHora, Campo("hora"));
        r.propriedade("Valor", &T::Valor, &T::SetValor, Campo("valor"));
        r.propriedade("Preco", &T::Preco, &T::SetPreco, Campo("preco"));
        r.propriedade("Quantidade", &T::Quantidade, &T::SetQuantidade, Campo("quantidade"));
        // The only property registered without a Campo argument.
        r.propriedade("QuantidadeGrande", &T::QuantidadeGrande, &T::SetQuantidadeGrande);
        r.propriedade("Apelido", &T::Apelido, &T::SetApelido, Campo("apelido"));
        r.propriedade("Validade", &T::Validade, &T::SetValidade, Campo("validade"));
        r.propriedade("Emissao", &T::Emissao, &T::SetEmissao, Campo("emissao"));
        r.propriedade("Abertura", &T::Abertura, &T::SetAbertura, Campo("abertura"));
        r.propriedade("Desconto", &T::Desconto, &T::SetDesconto, Campo("desconto"));
        r.propriedade("Peso", &T::Peso, &T::SetPeso, Campo("peso"));
        r.propriedade("Pago", &T::Pago, &T::SetPago, Campo("pago"));
        r.propriedade("Foto", &T::Foto, &T::SetFoto, Campo("foto"));
        r.propriedade("Nomes", &T::Nomes, &T::SetNomes, Campo("nomes"));
        r.propriedade("Numeros", &T::Numeros, &T::SetNumeros, Campo("numeros"));
        r.propriedade("Medidas", &T::Medidas, &T::SetMedidas, Campo("medidas"));
        r.propriedade("Precos", &T::Precos, &T::SetPrecos, Campo("precos"));
        r.propriedade("Extra", &T::Extra, &T::SetExtra, Campo("extra"));
        // Nested objects are registered through objeto with a getter and no setter, unlike the
        // properties above.
        r.objeto("Item", &T::Item, Campo("item"));
        r.objeto("Itens", &T::Itens, Campo("itens"));
        // Calculado has no setter, so it goes through somenteLeitura with its getter alone.
        r.somenteLeitura("Calculado", &T::Calculado, Campo("calculado"));
    }

private:
    // Both owned objects are created together with the entity, so Item() and Itens() start
    // non-null.
    std::unique_ptr<TItemTeste> FItem = std::make_unique<TItemTeste>();
    std::unique_ptr<TclLista<TItemTeste>> FItens = std::make_unique<TclLista<TItemTeste>>();
};

} // namespace qv::teste

// Placed at global scope, outside qv::teste; it is what lets Cores values be combined with | and
// &.
Q_DECLARE_OPERATORS_FOR_FLAGS(qv::teste::Cores)
