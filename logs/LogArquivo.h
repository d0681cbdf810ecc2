#pragma once

#include "platform/Erro.h"
#include "platform/ProgramPaths.h"

#include <QString>


namespace qv {

class Clock;
class UserInterface;

// The log file could not be opened, written or closed.
class ErroLog : public Erro {
public:
    using Erro::Erro;
};

// The program's one text log, beside the executable, for the people who
// support the installation. Each entry opens, writes and closes the file.
// It writes exactly what it is given: callers keep passwords out of it.
class LogArquivo {
public:
    static constexpr qint64 kTamanhoRotacao = 20971520; // 20 MiB

    // ui may be null: then nothing is shown and no screenshot is taken.
    LogArquivo(ProgramPaths caminhos, const Clock& relogio, UserInterface* ui);

    // Two lines: "<contexto> <data hora>:<mensagem>" and the separator.
    // Throws ErroLog.
    void GravaLog(const QString& contexto, const QString& mensagem);

    // A labelled block; rotates the file first when it has grown too large,
    // optionally saves a screenshot and shows the error. Throws ErroLog.
    void GravaLogErro(const QString& modulo, const QString& tabela, const QString& funcao,
                      const QString& erro, bool mostraMensagem, bool capturaTela);

    const ProgramPaths& caminhos() const { return caminhos_; }

    static QString separador(); // 70 hyphens

private:
    void rotacionaSeGrande() const;
    QString salvaFoto(const QString& modulo, const QString& momento);

    ProgramPaths caminhos_;
    const Clock& relogio_;
    UserInterface* ui_;
};

} // namespace qv
