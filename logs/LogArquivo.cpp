#include "logs/LogArquivo.h"

#include "platform/Aparado.h"
#include "platform/Clock.h"
#include "platform/FormatoSistema.h"
#include "ui/UserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringEncoder>

#include <cstdio>

namespace qv {

namespace {

constexpr QLatin1String kFimDeLinha("\r\n");

// The window's thread and the cycles' thread write the same file: one entry
// at a time, each written whole. Never held while the screen is captured,
// which may wait for the window's thread.
QMutex& travaArquivo() {
    static QMutex trava;
    return trava;
}

// Logs whose failure has been told already (under travaArquivo): a folder
// the user cannot write fails every entry, and saying so once is enough.
QSet<QString>& falhasAvisadas() {
    static QSet<QString> avisadas;
    return avisadas;
}

// One open-append-close of a log file; the entry goes in whole or the
// answer says why not. The QFile closes in its destructor on every path.
QString acrescenta(const QString& caminho, const QString& texto) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return arquivo.errorString();
    const QByteArray bytes = QStringEncoder(QStringConverter::System).encode(texto);
    if (arquivo.write(bytes) != bytes.size()) return arquivo.errorString();
    arquivo.close();
    return arquivo.error() == QFileDevice::NoError ? QString() : arquivo.errorString();
}

// Failures here are ignored: the entry then simply goes to the big file.
void rotacionaSeGrande(const QString& log, const QString& rotacionado) {
    const QFileInfo info(log);
    if (!info.exists() || info.size() < LogArquivo::kTamanhoRotacao) return;
    if (QFileInfo::exists(rotacionado)) QFile::remove(rotacionado);
    QFile::rename(log, rotacionado);
}

thread_local QString origemDaThread;

QString linha(const QString& texto) {
    return texto + kFimDeLinha;
}

QString linhaOpcional(const QString& rotulo, const QString& valor) {
    return aparado(valor).isEmpty() ? QString() : linha(rotulo + valor);
}

} // namespace

LogArquivo::Origem::Origem(QString origem) : anterior_(std::move(origemDaThread)) {
    origemDaThread = std::move(origem);
}

LogArquivo::Origem::~Origem() {
    origemDaThread = std::move(anterior_);
}

LogArquivo::LogArquivo(ProgramPaths caminhos, const Clock& relogio, UserInterface* ui)
    : caminhos_(std::move(caminhos)), relogio_(relogio), ui_(ui) {}

QString LogArquivo::separador() {
    return QString(70, QLatin1Char('-'));
}

void LogArquivo::GravaLog(const QString& contexto, const QString& mensagem) {
    const QString momento = FormatoSistema::formataDataHora(relogio_.agora());
    QMutexLocker trava(&travaArquivo());
    const QString origem = origemDaThread.isEmpty()
                               ? QString()
                               : QLatin1Char('[') + origemDaThread + QStringLiteral("] ");
    grava(linha(contexto + QLatin1Char(' ') + momento + QLatin1Char(':') + origem + mensagem) +
              linha(separador()),
          momento);
}

void LogArquivo::GravaLogErro(const QString& modulo, const QString& tabela, const QString& funcao,
                              const QString& erro, bool mostraMensagem, bool capturaTela) {
    {
        QMutexLocker trava(&travaArquivo());
        rotacionaSeGrande(caminhos_.arquivoLog(), caminhos_.arquivoLogRotacionado());
        const QString reserva = caminhos_.arquivoLogReserva();
        rotacionaSeGrande(reserva, reserva + QStringLiteral(".1"));
        // A folder that cannot be made shows up as a failed log write below.
        QDir().mkpath(caminhos_.pastaFotos());
    }
    const QString momento = FormatoSistema::formataDataHora(relogio_.agora());
    const QString foto = capturaTela ? salvaFoto(modulo, momento) : QString();

    QString entrada = linha(separador()) + linha(QStringLiteral("Data / Hora : ") + momento) +
                      linhaOpcional(QStringLiteral("Origem      : "), origemDaThread) +
                      linhaOpcional(QStringLiteral("Modulo      : "), modulo) +
                      linhaOpcional(QStringLiteral("Tabela      : "), tabela) +
                      linhaOpcional(QStringLiteral("Função      : "), funcao);
    if (!foto.isEmpty()) entrada += linha(QStringLiteral("Foto        : ") + foto);
    entrada += linha(QStringLiteral("Erro        : ") + erro) + linha(separador());

    {
        QMutexLocker trava(&travaArquivo());
        grava(entrada, momento);
    }

    if (mostraMensagem && ui_ != nullptr) ui_->MostraAlerta(erro, TTipoAlerta::TAPressioneESC);
}

// Called with travaArquivo held. Logging must never stop the work: an entry
// the log cannot take goes to the fallback log in the user's own data
// folder, and the first failure of each log is told on standard error (and
// at the head of the fallback log, for whoever reads it later).
void LogArquivo::grava(const QString& entrada, const QString& momento) {
    const QString log = caminhos_.arquivoLog();
    const QString erro = acrescenta(log, entrada);
    if (erro.isEmpty()) return;

    const QString reserva = caminhos_.arquivoLogReserva();
    QDir().mkpath(QFileInfo(reserva).absolutePath());
    QString aviso;
    const bool primeiraFalha = !falhasAvisadas().contains(log);
    if (primeiraFalha) {
        falhasAvisadas().insert(log);
        aviso = QStringLiteral("Não foi possível gravar o log %1 (%2); as entradas vão para %3")
                    .arg(QDir::toNativeSeparators(log), erro, QDir::toNativeSeparators(reserva));
        acrescenta(reserva,
                   linha(QStringLiteral("LogArquivo ") + momento + QLatin1Char(':') + aviso) +
                       linha(separador()));
    }
    const QString erroReserva = acrescenta(reserva, entrada);
    if (!primeiraFalha) return;
    if (!erroReserva.isEmpty())
        aviso = QStringLiteral("Não foi possível gravar o log %1 (%2) nem o log reserva %3 (%4)")
                    .arg(QDir::toNativeSeparators(log), erro, QDir::toNativeSeparators(reserva),
                         erroReserva);
    std::fputs((aviso + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// The saved file's path as written in the log, or empty when nothing was saved.
QString LogArquivo::salvaFoto(const QString& modulo, const QString& momento) {
    if (ui_ == nullptr) return {};
    QString carimbo = momento;
    carimbo.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char(' '), QLatin1Char('_'))
        .replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString caminho =
        QDir::toNativeSeparators(caminhos_.pastaFotos() + QLatin1Char('/') + modulo +
                                 QLatin1Char('_') + carimbo + QStringLiteral(".bmp"));
    try {
        if (ui_->CapturaTela(caminho)) return caminho;
    } catch (...) {
        // A screenshot is a courtesy; the entry is written without it.
    }
    return {};
}

} // namespace qv
