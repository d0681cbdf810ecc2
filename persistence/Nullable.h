#pragma once

#include "persistence/ConversaoVariant.h"
#include "persistence/Moeda.h"
#include "platform/Erro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstddef>

namespace qv {

// A value or no value, for 32-bit and 64-bit integers, text, date-time, date,
// time, money, double and Boolean.
template <class T> class Nullable {
public:
    using TipoValor = T;

    Nullable() = default;
    Nullable(const T& valor) : FValue(valor), FHasValue(true) {}
    Nullable(std::nullptr_t) {}

    // An empty or null variant gives no value; anything else is converted to
    // T (raises qv::Erro when it cannot be).
    static Nullable deVariant(const QVariant& valor) {
        if (ConversaoVariant::ehNulo(valor)) return {};
        return Nullable(ConversaoVariant::converte<T>(valor));
    }
    // Null when empty, otherwise the value.
    QVariant paraVariant() const {
        return FHasValue ? QVariant::fromValue(FValue) : ConversaoVariant::nulo();
    }
    // "Null" when empty.
    QString texto() const {
        return FHasValue ? ConversaoVariant::texto<T>(FValue) : QStringLiteral("Null");
    }

    Nullable& operator=(std::nullptr_t) {
        limpa();
        return *this;
    }
    // Only the null pointer means something here: it clears the value.
    void atribuiPonteiro(const void* ponteiro) {
        if (ponteiro != nullptr)
            throw Erro(QStringLiteral("Cannot assigned non-null pointer to nullable type."));
        limpa();
    }
    void limpa() {
        FValue = T{};
        FHasValue = false;
    }

    bool temValor() const { return FHasValue; }
    // T's default when empty.
    T valor() const { return FHasValue ? FValue : T{}; }
    T valorOuPadrao() const { return valor(); }
    T valorOuPadrao(const T& padrao) const { return FHasValue ? FValue : padrao; }

    friend bool operator==(const Nullable& a, const Nullable& b) {
        if (!a.FHasValue || !b.FHasValue) return a.FHasValue == b.FHasValue;
        return a.FValue == b.FValue;
    }

private:
    T FValue{};
    bool FHasValue = false;
};

using NullableInteger = Nullable<qint32>;
using NullableInt64 = Nullable<qint64>;
using NullableString = Nullable<QString>;
using NullableDateTime = Nullable<QDateTime>;
using NullableDate = Nullable<QDate>;
using NullableTime = Nullable<QTime>;
using NullableCurrency = Nullable<Moeda>;
using NullableDouble = Nullable<double>;
using NullableBoolean = Nullable<bool>;

} // namespace qv
