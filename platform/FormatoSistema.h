#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

// The regional formats of the store's machines (Brazil), fixed here instead of
// taken from the host's locale so that a server set to another language still
// writes the dates the staff read in the log and on screen.
namespace qv::FormatoSistema {

inline constexpr char16_t kSeparadorDecimal = u',';

// "dd/MM/yyyy"
QString formatoDataCurta();
// "HH:mm:ss"
QString formatoHoraLonga();

// Short date, one blank, long time: "12/12/2026 10:15:03".
QString formataDataHora(const QDateTime& momento);

// Reads a short date such as "01/01/2026"; an invalid QDate when the text is
// not a real date in that form.
QDate lerDataCurta(const QString& texto);

// A plain decimal number with no trailing zeros and the decimal comma:
// 2.5 gives "2,5", 300 gives "300".
QString formataDecimal(double valor);

} // namespace qv::FormatoSistema
