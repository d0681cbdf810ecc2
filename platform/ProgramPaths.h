#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// Where the program keeps its files: the log beside it, the rotated log, the
// screenshot folder and the settings file, and the updater with its
// downloads. The folder is the executable's own unless the command line names
// another one with --pasta: a program installed under Program Files cannot
// write beside itself, so its shortcut and scheduled task name a data folder
// (%ProgramData%\QuorvanteRevezezidiDAR) and every file goes there.
class ProgramPaths {
public:
    static constexpr const char* kNomeBase = "QuorvanteRevezezidiDAR";

    // pasta: the program folder; a relative path is taken from the current
    // directory. Stored absolute, with a trailing '/'.
    explicit ProgramPaths(const QString& pasta,
                          const QString& nomeBase = QString::fromLatin1(kNomeBase));

    // The folder from --pasta when given, the executable's folder otherwise;
    // the files are named after the program as it was started (argumentos[0]),
    // so a renamed copy keeps a log of its own. main() reads the arguments
    // with argumentosDoProcesso (platform/ArgumentosProcesso.h).
    static ProgramPaths daLinhaDeComando(const QStringList& argumentos);
    // The running process's: its own command line once the application
    // object exists, the executable's folder before.
    static ProgramPaths doProcesso();

    // The value of "--pasta DIR" or "--pasta=DIR" (the last one wins); nothing
    // when absent or empty. argumentos[0] is the program name, as in
    // QCoreApplication::arguments().
    static std::optional<QString> pastaInformada(const QStringList& argumentos);

    static QString pastaDoExecutavel();
    // The program's file name without its extension ("C:/Loja/Caixa.exe" ->
    // "Caixa"); the running executable's when the path is empty, kNomeBase
    // when even that is unknown.
    static QString nomeDoPrograma(const QString& caminhoExecutavel = {});

    QString pasta() const { return pasta_; }
    QString nomeBase() const { return nomeBase_; }
    QString arquivoLog() const;            // <pasta><nome>.log
    QString arquivoLogRotacionado() const; // <pasta><nome>.log.1
    // Where log entries go when the log cannot be written:
    // <the user's data folder>/<nome>/<nome>.log.
    QString arquivoLogReserva() const;
    QString pastaFotos() const; // <pasta>LOG
    QString arquivoIni() const; // <pasta>arquivo.ini
    // Where the single-instance lock lives: the --pasta folder, shared by the
    // window and the scheduled task whatever account runs them; without
    // --pasta the temporary folder, since the program's own may be read-only.
    QString pastaTrava() const;

private:
    QString pasta_;
    QString nomeBase_;
    bool pastaDeDados_ = false; // the folder came from --pasta
};

} // namespace qv
