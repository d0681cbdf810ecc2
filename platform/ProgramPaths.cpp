/*
 * Works out the program's folder and base name once, from the command line or from the running
 * process, and derives every file path from them by plain concatenation. The constructor
 * normalises the folder to an absolute path ending in '/', which the path getters rely on when
 * they append a file name. daLinhaDeComando records whether the folder came from --pasta, and
 * pastaTrava reads that flag; a ProgramPaths built directly leaves it false.
 */
#include "platform/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qv {

namespace {

constexpr QLatin1String kOpcaoPasta("--pasta");
constexpr QLatin1String kOpcaoPastaIgual("--pasta=");

} // namespace

ProgramPaths::ProgramPaths(const QString& pasta, const QString& nomeBase)
    : pasta_(QDir::cleanPath(QDir(pasta).absolutePath())), nomeBase_(nomeBase) {
    // cleanPath drops a trailing slash except at a root such as "/", so one is added only when
    // missing: "C:/Loja" becomes "C:/Loja/", and arquivoLog then gives "C:/Loja/<nome>.log".
    if (!pasta_.endsWith(QLatin1Char('/'))) pasta_ += QLatin1Char('/');
}

std::optional<QString> ProgramPaths::pastaInformada(const QStringList& argumentos) {
    std::optional<QString> pasta;
    // Starts at 1 to skip the program name; every occurrence is read, so a later --pasta overrides
    // an earlier one.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos.at(i);
        QString valor;
        if (argumento == kOpcaoPasta) {
            // A trailing "--pasta" with no value after it ends the scan and keeps whatever was
            // found before.
            if (i + 1 >= argumentos.size()) break;
            valor = argumentos.at(++i);
        } else if (argumento.startsWith(kOpcaoPastaIgual)) {
            valor = argumento.mid(kOpcaoPastaIgual.size());
        } else {
            continue;
        }
        // An empty value, as in "--pasta=", leaves any earlier value in place.
        if (!valor.isEmpty()) pasta = valor;
    }
    return pasta;
}

QString ProgramPaths::pastaDoExecutavel() {
    if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    // Before the application object exists (early start-up, tools).
    const QFileInfo executavel(QStringLiteral("/proc/self/exe"));
    // symLinkTarget resolves /proc/self/exe to the real executable file, whose folder is taken.
    if (executavel.exists()) return QFileInfo(executavel.symLinkTarget()).absolutePath();
#endif
    return QDir::currentPath();
}

QString ProgramPaths::nomeDoPrograma(const QString& caminhoExecutavel) {
    QString caminho = caminhoExecutavel;
    if (caminho.isEmpty() && QCoreApplication::instance() != nullptr)
        caminho = QCoreApplication::applicationFilePath();
#ifdef Q_OS_LINUX
    if (caminho.isEmpty()) caminho = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
#endif
    // Windows paths arrive with backslashes whatever the host.
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // After the backslashes become slashes, completeBaseName drops only the last suffix:
    // "C:\Loja\Caixa.v2.exe" gives "Caixa.v2".
    const QString nome = QFileInfo(caminho).completeBaseName();
    return nome.isEmpty() ? QString::fromLatin1(kNomeBase) : nome;
}

ProgramPaths ProgramPaths::daLinhaDeComando(const QStringList& argumentos) {
    const std::optional<QString> pasta = pastaInformada(argumentos);
    // value(0) is empty for an empty list, which makes nomeDoPrograma fall back to the running
    // executable's name.
    ProgramPaths caminhos(pasta.value_or(pastaDoExecutavel()), nomeDoPrograma(argumentos.value(0)));
    caminhos.pastaDeDados_ = pasta.has_value();
    return caminhos;
}

ProgramPaths ProgramPaths::doProcesso() {
    if (QCoreApplication::instance() != nullptr)
        return daLinhaDeComando(QCoreApplication::arguments());
    return ProgramPaths(pastaDoExecutavel(), nomeDoPrograma());
}

QString ProgramPaths::pastaTrava() const {
    return pastaDeDados_ ? pasta_ : QDir::tempPath();
}

QString ProgramPaths::arquivoLog() const {
    return pasta_ + nomeBase_ + QStringLiteral(".log");
}

QString ProgramPaths::arquivoLogRotacionado() const {
    return arquivoLog() + QStringLiteral(".1");
}

QString ProgramPaths::arquivoLogReserva() const {
    // The user's own data folder (%LOCALAPPDATA% on Windows): writable
    // whoever installed the program and wherever.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty writable location falls back to the temporary folder, so the reserve log still has
    // a base folder.
    if (base.isEmpty()) base = QDir::tempPath();
    return QDir::cleanPath(base) + QLatin1Char('/') + nomeBase_ + QLatin1Char('/') + nomeBase_ +
           QStringLiteral(".log");
}

QString ProgramPaths::pastaFotos() const {
    return pasta_ + QStringLiteral("LOG");
}

QString ProgramPaths::arquivoIni() const {
    return pasta_ + QStringLiteral("arquivo.ini");
}

} // namespace qv
