#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <vector>

namespace qv::db {
class Connection;
}

namespace qv::sample {

// The generators keep many of their words in const char* tables; the
// sources are UTF-8.
inline QString u8(const char* texto) {
    return QString::fromUtf8(texto);
}

double arredonda(double valor, int casas);
inline double dinheiro(double valor) {
    return arredonda(valor, 2);
}

// Times are written as UTC so that a daylight-saving gap of the machine's zone
// cannot move them; the timestamp columns ignore the offset anyway.
QDateTime momento(const QDate& dia, const QTime& hora);

// Takes n values from the serial sequence of tabela.coluna, so rows loaded
// with COPY carry their keys and later rows can point at them while the
// sequence stays ahead of every key written.
std::vector<qint64> reservaChaves(db::Connection& conexao, const QString& tabela,
                                  const QString& coluna, int n);

// Brazilian document numbers with valid check digits, formatted as printed.
// corpo supplies the digits before the check digits.
QString cpf(quint64 corpo);
QString cnpj(quint64 corpo);
QString cnpjSemMascara(const QString& cnpj);
// EAN-13 from its first twelve digits.
QString ean13(const QString& doze);
// The 44-digit access key of a consumer receipt.
QString chaveAcesso(int codigoUf, const QDate& emissao, const QString& cnpjEmitente,
                    const QString& modelo, int serie, int numero, int tipoEmissao,
                    int codigoNumerico);

} // namespace qv::sample
