/*
 * Sets a program folder's updater executable aside under a free name before a package is unpacked,
 * and can put it back. arquivosDaPasta fixes the search order, candidato plus an exact
 * product-name test pick the file, and nomeLivre finds the new name. RestauraAtualizador undoes
 * the move by cutting the name after its first ".EXE_", which works because the set-aside name is
 * the original path followed by "_".
 */
#include "selfupdate/ArquivosAtualizador.h"

#include "selfupdate/TArquivoInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {

constexpr int kMaximoSufixo = 999;

// An executable of ours: by its maker or by its product name.
bool candidato(const QFileInfo& arquivo, TArquivoInfo& info) {
    // The cheap file tests run before the version strings; the maker test matches anywhere in the
    // name, the product test only as a prefix, both ignoring case.
    return arquivo.exists() && arquivo.suffix().toUpper() == QLatin1String("EXE") &&
           (info.GetCompanyName().toUpper().contains(QLatin1String("NORVALT")) ||
            info.GetProductName().toUpper().startsWith(QLatin1String("QUORVANTE")));
}

// Example: if x_P_13 is taken and x_P_13_1 is free, the result is x_P_13_1; once all 999 suffixes
// are taken the result is empty and nothing gets moved.
QString nomeLivre(const QString& base) {
    if (!QFileInfo::exists(base)) return base;
    for (int i = 1; i <= kMaximoSufixo; ++i) {
        const QString nome = base + u'_' + QString::number(i);
        if (!QFileInfo::exists(nome)) return nome;
    }
    return {};
}

} // namespace

QStringList arquivosDaPasta(const QString& pasta) {
    QDir::Filters filtro = QDir::Files | QDir::Hidden;
#ifdef Q_OS_WIN
    filtro |= QDir::System;
#endif
    QStringList caminhos;
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList(filtro, QDir::Name | QDir::IgnoreCase))
        caminhos.append(dir.filePath(nome));
    return caminhos;
}

QString AfastaAtualizador(const QString& pasta, const QString& produto) {
    QString escolhido;
    QString versao;
    for (const QString& caminho : arquivosDaPasta(pasta)) {
        const QFileInfo arquivo(caminho);
        TArquivoInfo info(caminho);
        if (!candidato(arquivo, info) || info.GetProductName() != produto) continue;
        const bool nomeDoProduto =
            arquivo.completeBaseName().compare(produto, Qt::CaseInsensitive) == 0;
        // A file named after the product (any case) replaces the first match in name order and
        // ends the search: with a.exe and P.exe both of product P, P.exe is moved.
        if (escolhido.isEmpty() || nomeDoProduto) {
            escolhido = caminho;
            versao = QString::number(info.GetVersao());
        }
        if (nomeDoProduto) break;
    }
    if (escolhido.isEmpty()) return {};
    const QString destino = nomeLivre(escolhido + u'_' + produto + u'_' + versao);
    if (destino.isEmpty() || !QFile::rename(escolhido, destino)) return {};
    return destino;
}

bool RestauraAtualizador(const QString& afastado) {
    const qsizetype marca = afastado.indexOf(QLatin1String(".EXE_"), 0, Qt::CaseInsensitive);
    if (afastado.isEmpty() || marca < 0) return false;
    // Example: "d/Atu.EXE_P_13_1" has its first ".EXE_" at position m, and left(m + 4) keeps
    // "d/Atu.EXE".
    const QString anterior = afastado.left(marca + 4);
    if (QFileInfo::exists(anterior)) return false;
    return QFile::rename(afastado, anterior);
}

} // namespace qv
