/*
 * Extends TraitsValor to composite property types, each with the same tipo, armazena, escreve and
 * vazio members as the scalar ones. Nullable<T> and the lists hand each value to the TraitsValor
 * of their element type. TBlob travels as Base64 text, and QVariant takes whatever
 * NoJson::comoVariant gives.
 */
#pragma once

#include "persistence/Nullable.h"
#include "persistence/TBlob.h"
#include "persistence/TraitsValor.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// Nullables, blobs, lists of values and variants, on top of the scalar types.
namespace qv {

template <class T> struct TraitsValor<Nullable<T>> {
    static constexpr TipoValor tipo = TipoValor::Nullable;
    static bool armazena(Nullable<T>& destino, const NoJson& no) {
        // A null node clears the Nullable. QString takes comoTexto, and every other T converts
        // from comoVariant; the result is always true, so null counts as a change.
        if (no.ehNulo())
            destino.limpa();
        else if constexpr (std::is_same_v<T, QString>)
            destino = no.comoTexto(); // the text as written, numbers included
        else
            destino = Nullable<T>::deVariant(no.comoVariant());
        return true;
    }
    static void escreve(const Nullable<T>& valor, QString& saida) {
        if (valor.temValor())
            TraitsValor<T>::escreve(valor.valor(), saida);
        else
            traits::escreveNulo(saida);
    }
    // Only an unset Nullable is empty; a set zero or a set empty text is not.
    static bool vazio(const Nullable<T>& valor) { return !valor.temValor(); }
};

template <> struct TraitsValor<TBlob> {
    static constexpr TipoValor tipo = TipoValor::Blob;
    static bool armazena(TBlob& destino, const NoJson& no) {
        destino.SetBase64(no.comoTexto());
        return true;
    }
    static void escreve(const TBlob& valor, QString& saida) {
        TextoJson::aspas(valor.Base64String(), saida);
    }
    static bool vazio(const TBlob&) { return false; }
};

namespace traits {

// Element by element from a JSON array; null empties the list. An element
// that stays unchanged (a null integer) keeps the element type's default.
template <class Lista> bool armazenaLista(Lista& destino, const NoJson& no) {
    using Elemento = typename Lista::value_type;
    if (no.ehNulo()) {
        destino.clear();
        return true;
    }
    if (no.tipo() != NoJson::Tipo::Array)
        throw Erro(QStringLiteral("'%1' is not a valid array").arg(no.comoTexto()));
    // Elements are built in a new list and destino is replaced only at the end, so an element that
    // throws leaves the property's old list untouched.
    Lista lista;
    lista.reserve(static_cast<qsizetype>(no.itens().size()));
    for (const NoJson& item : no.itens()) {
        // The element is value-initialized, so one whose armazena returns false keeps its default:
        // [1,null,3] into QList<qint32> gives 1,0,3.
        Elemento elemento{};
        TraitsValor<Elemento>::armazena(elemento, item);
        lista.append(elemento);
    }
    destino = std::move(lista);
    return true;
}

template <class Lista> void escreveLista(const Lista& lista, QString& saida) {
    saida += QLatin1Char('[');
    for (qsizetype i = 0; i < lista.size(); ++i) {
        if (i > 0) saida += QLatin1Char(',');
        TraitsValor<typename Lista::value_type>::escreve(lista.at(i), saida);
    }
    saida += QLatin1Char(']');
}

template <class Lista, TipoValor kTipo> struct TraitsLista {
    static constexpr TipoValor tipo = kTipo;
    static bool armazena(Lista& destino, const NoJson& no) { return armazenaLista(destino, no); }
    static void escreve(const Lista& valor, QString& saida) { escreveLista(valor, saida); }
    static bool vazio(const Lista&) { return false; }
};

} // namespace traits

template <>
struct TraitsValor<QStringList> : traits::TraitsLista<QStringList, TipoValor::ListaTexto> {};
// Both integer list types share the ListaInteiros kind, but each element is still range-checked
// against its own type, so 3000000000 fails in QList<qint32>.
template <>
struct TraitsValor<QList<qint32>> : traits::TraitsLista<QList<qint32>, TipoValor::ListaInteiros> {};
template <>
struct TraitsValor<QList<qint64>> : traits::TraitsLista<QList<qint64>, TipoValor::ListaInteiros> {};
template <>
struct TraitsValor<QList<double>> : traits::TraitsLista<QList<double>, TipoValor::ListaDouble> {};
template <>
struct TraitsValor<QList<Moeda>> : traits::TraitsLista<QList<Moeda>, TipoValor::ListaMoeda> {};

template <> struct TraitsValor<QVariant> {
    static constexpr TipoValor tipo = TipoValor::Variant;
    static bool armazena(QVariant& destino, const NoJson& no) {
        destino = no.comoVariant();
        return true;
    }
    static void escreve(const QVariant& valor, QString& saida);
    // Empty exactly when ConversaoVariant::ehNulo holds, the same test escreve uses to write null.
    static bool vazio(const QVariant& valor) { return ConversaoVariant::ehNulo(valor); }
};

} // namespace qv
