#pragma once

#include "platform/ProgramPaths.h"

#include <QString>

namespace qv {

class Clock;
class UserInterface;

// The program's one text log, beside the executable, for the people who
// support the installation. Each entry opens, writes and closes the file.
// It writes exactly what it is given: callers keep passwords out of it.
// Writing never throws: an entry the log cannot take (a program folder the
// user may not write, as under Program Files) goes to the fallback log
// (ProgramPaths::arquivoLogReserva), and the first such failure of each log
// is told once on standard error, so the cycles go on.
class LogArquivo {
public:
    static constexpr qint64 kTamanhoRotacao = 20971520; // 20 MiB

    // ui may be null: then nothing is shown and no screenshot is taken.
    LogArquivo(ProgramPaths caminhos, const Clock& relogio, UserInterface* ui);

    // Two lines: "<contexto> <data hora>:<mensagem>" and the separator.
    void GravaLog(const QString& contexto, const QString& mensagem);

    // A labelled block; rotates the file first when it has grown too large,
    // optionally saves a screenshot and shows the error.
    void GravaLogErro(const QString& modulo, const QString& tabela, const QString& funcao,
                      const QString& erro, bool mostraMensagem, bool capturaTela);

    const ProgramPaths& caminhos() const { return caminhos_; }

    static QString separador(); // 70 hyphens

    // Names the origin of every entry its thread writes while it lives: the
    // terminal a worker visits beside others, so each terminal's entries
    // read apart. GravaLog puts "[origem] " before the message, GravaLogErro
    // an "Origem" line.
    class Origem {
    public:
        explicit Origem(QString origem);
        ~Origem();
        Origem(const Origem&) = delete;
        Origem& operator=(const Origem&) = delete;

    private:
        QString anterior_;
    };

private:
    void grava(const QString& entrada, const QString& momento);
    QString salvaFoto(const QString& modulo, const QString& momento);

    ProgramPaths caminhos_;
    const Clock& relogio_;
    UserInterface* ui_;
};

} // namespace qv
