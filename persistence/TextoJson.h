#pragma once

#include <QString>
#include <QStringView>

namespace qv::TextoJson {

// Appends the text as a JSON string in quotes. Control characters and
// unpaired surrogates are escaped, so the result survives UTF-8.
void aspas(QStringView texto, QString& saida);
QString aspas(QStringView texto);

} // namespace qv::TextoJson
