/*
 * Writes a QVariant by the type it holds. A null variant becomes null; Booleans, integers,
 * floating point numbers and the three date types use their own writers, Moeda uses its writer,
 * and anything else is written as its toString() text in quotes.
 */
#include "persistence/TraitsComposto.h"

namespace qv {

void TraitsValor<QVariant>::escreve(const QVariant& valor, QString& saida) {
    if (ConversaoVariant::ehNulo(valor)) {
        traits::escreveNulo(saida);
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::Bool:
        TraitsValor<bool>::escreve(valor.toBool(), saida);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // These integer types all fit in qint64, so they go through toLongLong; ULongLong has its
        // own branch because values above 2^63-1 would not fit.
        saida += QString::number(valor.toLongLong());
        return;
    case QMetaType::ULongLong:
        saida += QString::number(valor.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        TraitsValor<double>::escreve(valor.toDouble(), saida);
        return;
    case QMetaType::QDateTime:
        TraitsValor<QDateTime>::escreve(valor.toDateTime(), saida);
        return;
    case QMetaType::QDate:
        TraitsValor<QDate>::escreve(valor.toDate(), saida);
        return;
    case QMetaType::QTime:
        TraitsValor<QTime>::escreve(valor.toTime(), saida);
        return;
    default:
        break;
    }
    if (valor.metaType() == QMetaType::fromType<Moeda>())
        TraitsValor<Moeda>::escreve(valor.value<Moeda>(), saida);
    else
        TextoJson::aspas(valor.toString(), saida);
}

} // namespace qv
