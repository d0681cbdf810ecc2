/*
 * Implements the JSON round trips of an entity. LeitorJson turns text into a tree,
 * FormaJson::preenche stores that tree into the properties, and FormaJson::escreve writes the
 * properties back out. The file form and the gzip form only wrap these two calls.
 */
#include "persistence/TclEntidade.h"

#include "persistence/CatalogoRegistros.h"
#include "persistence/Compressao.h"
#include "persistence/FormaJson.h"
#include "persistence/LeitorJson.h"
#include "platform/Clock.h"
#include "platform/Erro.h"
#include "platform/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace qv {

const RegistroEntidade& TclEntidade::registro() const {
    return CatalogoRegistros::de(*this);
}

void TclEntidade::Parse(const QString& psJSON) {
    // When LeitorJson::le gives no tree, the entity is left as it was; only a parsed tree reaches
    // FormaJson::preenche.
    if (const auto arvore = LeitorJson::le(psJSON)) FormaJson::preenche(*this, *arvore);
}

QString TclEntidade::ToJSON() const {
    QString saida;
    FormaJson::escreve(*this, saida);
    return saida;
}

void TclEntidade::LoadFromFile(const QString& aFileName) {
    QFile arquivo(aFileName);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("Cannot open file \"%1\". %2").arg(aFileName, arquivo.errorString()));
    // The whole file is read into memory before parsing, so a file that opens but holds bad JSON
    // sets nothing, just as Parse does.
    Parse(QString::fromUtf8(arquivo.readAll()));
}

QString TclEntidade::SaveToFile(const QString& Nome) const {
    return SaveToFile(Nome, ProgramPaths::doProcesso().pasta(), RelogioSistema());
}

QString TclEntidade::SaveToFile(const QString& Nome, const QString& pasta,
                                const Clock& relogio) const {
    // The stamp has minute precision, so two saves of the same Nome in one minute name the same
    // file and the later one replaces it.
    const QString nomeArquivo =
        Nome + QStringLiteral("_%1.json")
                   .arg(relogio.agora().toString(QStringLiteral("dd_MM_yyyy-HH_mm")));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file intact.
    QSaveFile arquivo(QDir(pasta).filePath(nomeArquivo));
    // The steps run in order and the first failure skips the rest, raising Erro with the full path
    // and Qt's error text.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(ToJSON().toUtf8()) < 0 ||
        !arquivo.commit())
        throw Erro(QStringLiteral("Cannot create file \"%1\". %2")
                       .arg(arquivo.fileName(), arquivo.errorString()));
    return nomeArquivo;
}

QString TclEntidade::ToGzip() const {
    return QString::fromLatin1(Compressao::comprimeGzip(ToJSON().toUtf8()).toBase64());
}

void TclEntidade::ParseGzip(const QString& vGzip) {
    QString texto = vGzip;
    // AbortOnBase64DecodingErrors makes any character outside Base64 fail the decode, so plain
    // JSON text with braces and quotes is not taken for encoded data.
    const auto base64 =
        QByteArray::fromBase64Encoding(vGzip.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (base64) {
        // If the bytes decode as Base64 but do not expand as gzip, texto keeps the original input,
        // which is then parsed as it stands.
        if (const auto json = Compressao::expandeGzip(*base64)) texto = QString::fromUtf8(*json);
    }
    texto = texto.trimmed();
    // Input that trims to nothing is skipped, so the entity keeps its values.
    if (!texto.isEmpty()) Parse(texto);
}

} // namespace qv
