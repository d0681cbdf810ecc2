/*
 * Loads update scripts from a folder, by default the embedded resource folder, into a TSqlS list.
 * Each file becomes one TSql, taken in file-name order, and the files must be numbered 0000, 0001
 * and so on without gaps. Each script is kept as a list of lines, and TotasAtualizacoes joins
 * every script back into one text.
 */
#include "schema/TAtualizacaoBanco.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace qv {

TAtualizacaoBanco::TAtualizacaoBanco() : TAtualizacaoBanco(pastaEmbutida()) {}

// lista_ must exist before carrega runs, because carrega appends to it and compares each file
// number with its current count.
TAtualizacaoBanco::TAtualizacaoBanco(const QString& pasta) : lista_(std::make_unique<TSqlS>(this)) {
    carrega(pasta);
}

QString TAtualizacaoBanco::pastaEmbutida() {
    return QStringLiteral(":/schema/sql");
}

void TAtualizacaoBanco::carrega(const QString& pasta) {
    // Accepted names: four digits, an underscore, then letters, digits or underscores, ending in
    // ".sql".
    static const QRegularExpression kNome(QStringLiteral("^(\\d{4})_[A-Za-z0-9_]+\\.sql$"));
    const QStringList nomes =
        QDir(pasta).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& nome : nomes) {
        // Example: the third file must start with 0002_. A file 0003_x.sql in that place, or a
        // second 0001_y.sql, throws.
        const auto m = kNome.match(nome);
        // A gap or a duplicate number would shift every later version.
        if (!m.hasMatch() || m.captured(1).toInt() != lista_->Count())
            throw std::runtime_error(
                ("catálogo de scripts fora de ordem em " + nome).toStdString());
        QFile arquivo(pasta + QLatin1Char('/') + nome);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw std::runtime_error(("script ilegível: " + nome).toStdString());
        const QString texto = QString::fromUtf8(arquivo.readAll());
        // A blank script still gets an entry, with no lines, so the script numbers after it keep
        // their places.
        TSql& item = lista_->Add();
        if (!texto.trimmed().isEmpty()) {
            QString normalizado = texto;
            // CRLF becomes LF, and one final line break is dropped, so splitting yields no
            // trailing empty line.
            normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (normalizado.endsWith(QLatin1Char('\n'))) normalizado.chop(1);
            item.SQL = normalizado.split(QLatin1Char('\n'));
        }
        arquivos_ << nome;
    }
}

QStringList TAtualizacaoBanco::TotasAtualizacoes() const {
    QStringList textos;
    for (int i = 0; i < lista_->Count(); ++i)
        textos << lista_->SQLBanco(i).texto();
    return textos;
}

} // namespace qv
