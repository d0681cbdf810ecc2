#pragma once

#include "persistence/Moeda.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// Conversions of a variant into the value types a nullable can hold, and of
// those values into text. A value that cannot be converted raises qv::Erro
// "Could not convert variant of type (...) into type (...)".
namespace qv::ConversaoVariant {

// Defined for qint32, qint64, QString, QDateTime, QDate, QTime, Moeda,
// double and bool.
template <class T> T converte(const QVariant& valor);

// The value as the program shows it: decimal comma, dd/MM/yyyy dates,
// "True" / "False".
template <class T> QString texto(const T& valor);

#define QV_CONVERSAO_VARIANT(T)                                                                    \
    template <> T converte<T>(const QVariant& valor);                                              \
    template <> QString texto<T>(const T& valor);
QV_CONVERSAO_VARIANT(qint32)
QV_CONVERSAO_VARIANT(qint64)
QV_CONVERSAO_VARIANT(QString)
QV_CONVERSAO_VARIANT(QDateTime)
QV_CONVERSAO_VARIANT(QDate)
QV_CONVERSAO_VARIANT(QTime)
QV_CONVERSAO_VARIANT(Moeda)
QV_CONVERSAO_VARIANT(double)
QV_CONVERSAO_VARIANT(bool)
#undef QV_CONVERSAO_VARIANT

// A variant that stands for no value: empty (invalid) or null.
inline bool ehNulo(const QVariant& valor) {
    return !valor.isValid() || valor.isNull();
}

inline QVariant nulo() {
    return QVariant::fromValue(nullptr);
}

} // namespace qv::ConversaoVariant
