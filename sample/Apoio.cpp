/*
 * Helpers for the sample data: rounding, UTC timestamps, keys taken ahead of time from a table's
 * serial sequence, and Brazilian document numbers and codes built with their check digits. The
 * CPF, the CNPJ and the access key share one modulus-11 routine that differs only in the highest
 * weight. The access key also reuses cnpjSemMascara to take the issuer's digits from a formatted
 * CNPJ.
 */
#include "sample/Apoio.h"

#include "db/Connection.h"
#include "db/Result.h"

#include <cmath>

namespace qv::sample {

double arredonda(double valor, int casas) {
    const double escala = std::pow(10.0, casas);
    // Scales, rounds half away from zero and scales back: 12.3456 with casas 2 becomes 1234.56,
    // then 1235, then 12.35.
    return std::round(valor * escala) / escala;
}

QDateTime momento(const QDate& dia, const QTime& hora) {
    return QDateTime(dia, hora, Qt::UTC);
}

std::vector<qint64> reservaChaves(db::Connection& conexao, const QString& tabela,
                                  const QString& coluna, int n) {
    std::vector<qint64> chaves;
    if (n <= 0) return chaves;
    chaves.reserve(size_t(n));
    // One round trip returns n fresh values; pg_get_serial_sequence finds the sequence from the
    // table and column names.
    const db::Result r = conexao.executa(
        QStringLiteral(
            "select nextval(pg_get_serial_sequence(:tabela, :coluna)) from generate_series(1, :n)"),
        {{QStringLiteral("tabela"), tabela},
         {QStringLiteral("coluna"), coluna},
         {QStringLiteral("n"), n}});
    for (int i = 0; i < r.linhas(); ++i)
        chaves.push_back(r.texto(i, 0).toLongLong());
    return chaves;
}

namespace {
QString digitosDe(quint64 corpo, int quantidade) {
    // Keeps only the lowest quantidade digits of corpo and pads them with zeros: corpo 42 with
    // quantidade 9 gives "000000042".
    QString s = QString::number(corpo % quint64(std::pow(10.0, quantidade)));
    return s.rightJustified(quantidade, QLatin1Char('0'));
}

// Modulus 11 with weights cycling from 2 up to pesoMaximo, right to left.
int digitoModulo11(const QString& numeros, int pesoMaximo) {
    int soma = 0;
    int peso = 2;
    // Walking from the rightmost digit, the weights run 2, 3 and up to pesoMaximo, then start
    // again at 2.
    for (qsizetype i = numeros.size() - 1; i >= 0; --i) {
        soma += numeros[i].digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // A remainder of 0 or 1 gives digit 0, and 2 to 10 give 9 down to 1, so the result is always a
    // single digit.
    return resto < 2 ? 0 : 11 - resto;
}
} // namespace

QString cpf(quint64 corpo) {
    QString d = digitosDe(corpo, 9);
    // Nine equal digits pass the check but are refused everywhere.
    if (d.count(d[0]) == 9) d[8] = QChar(u'0' + char16_t((d[8].digitValue() + 1) % 10));
    d += QString::number(digitoModulo11(d, 11));
    // The second check digit is computed over ten digits, the first check digit included.
    d += QString::number(digitoModulo11(d, 11));
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

QString cnpj(quint64 corpo) {
    // Eight digits of the company root, then branch 0001.
    QString d = digitosDe(corpo, 8) + QStringLiteral("0001");
    // The CNPJ uses weights 2 to 9, first over twelve digits and then over thirteen.
    d += QString::number(digitoModulo11(d, 9));
    d += QString::number(digitoModulo11(d, 9));
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

QString cnpjSemMascara(const QString& texto) {
    QString s;
    for (QChar c : texto)
        if (c.isDigit()) s.append(c);
    return s;
}

QString ean13(const QString& doze) {
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += doze[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return doze + QString::number((10 - soma % 10) % 10);
}

QString chaveAcesso(int codigoUf, const QDate& emissao, const QString& cnpjEmitente,
                    const QString& modelo, int serie, int numero, int tipoEmissao,
                    int codigoNumerico) {
    QString c = QString::number(codigoUf).rightJustified(2, QLatin1Char('0'));
    c += emissao.toString(QStringLiteral("yyMM"));
    // Each field is padded on the left and then cut from the right to its width, so a longer value
    // keeps only its lowest digits. The widths add up to 43 digits before the check digit.
    c += cnpjSemMascara(cnpjEmitente).rightJustified(14, QLatin1Char('0')).right(14);
    c += modelo.rightJustified(2, QLatin1Char('0')).right(2);
    c += QString::number(serie).rightJustified(3, QLatin1Char('0')).right(3);
    c += QString::number(numero).rightJustified(9, QLatin1Char('0')).right(9);
    // Only the last digit of tipoEmissao is kept.
    c += QString::number(tipoEmissao % 10);
    c += QString::number(codigoNumerico).rightJustified(8, QLatin1Char('0')).right(8);
    c += QString::number(digitoModulo11(c, 9));
    return c;
}

} // namespace qv::sample
