#include "logs/LogArquivo.h"

#include "ui/UserInterface.h"
#include "platform/Aparado.h"
#include "platform/Clock.h"
#include "platform/FormatoSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringEncoder>

#include <optional>

namespace qv {

namespace {

constexpr QLatin1String kFimDeLinha("\r\n");

// The window's thread and the cycles' thread write the same file: one entry
// at a time, each written whole. Never held while the screen is captured,
// which may wait for the window's thread.
QMutex& travaArquivo()
{
    static QMutex trava;
    return trava;
}

// One open-append-close of the log file. The QFile closes in its destructor
// when a write throws, so the handle is never left open.
class ArquivoAberto {
public:
    explicit ArquivoAberto(const QString& caminho)
        : arquivo_(caminho), codificador_(QStringConverter::System)
    {
        if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw ErroLog(QStringLiteral("Não foi possível abrir o arquivo de log %1: %2")
                              .arg(QDir::toNativeSeparators(caminho), arquivo_.errorString()));
    }

    void escreve(const QString& texto)
    {
        const QByteArray bytes = codificador_.encode(texto);
        if (arquivo_.write(bytes) != bytes.size())
            throw ErroLog(QStringLiteral("Não foi possível gravar no arquivo de log %1: %2")
                              .arg(QDir::toNativeSeparators(arquivo_.fileName()),
                                   arquivo_.errorString()));
    }

    void fecha()
    {
        arquivo_.close();
        if (arquivo_.error() != QFileDevice::NoError)
            throw ErroLog(QStringLiteral("Não foi possível fechar o arquivo de log %1: %2")
                              .arg(QDir::toNativeSeparators(arquivo_.fileName()),
                                   arquivo_.errorString()));
    }

private:
    QFile arquivo_;
    QStringEncoder codificador_;
};

QString linha(const QString& texto)
{
    return texto + kFimDeLinha;
}

QString linhaOpcional(const QString& rotulo, const QString& valor)
{
    return aparado(valor).isEmpty() ? QString() : linha(rotulo + valor);
}

} // namespace

LogArquivo::LogArquivo(ProgramPaths caminhos, const Clock& relogio, UserInterface* ui)
    : caminhos_(std::move(caminhos)), relogio_(relogio), ui_(ui)
{
}

QString LogArquivo::separador()
{
    return QString(70, QLatin1Char('-'));
}

void LogArquivo::GravaLog(const QString& contexto, const QString& mensagem)
{
    const QString momento = FormatoSistema::formataDataHora(relogio_.agora());
    QMutexLocker trava(&travaArquivo());
    ArquivoAberto arquivo(caminhos_.arquivoLog());
    arquivo.escreve(linha(contexto + QLatin1Char(' ') + momento + QLatin1Char(':') + mensagem)
                    + linha(separador()));
    arquivo.fecha();
}

void LogArquivo::GravaLogErro(const QString& modulo, const QString& tabela, const QString& funcao,
                              const QString& erro, bool mostraMensagem, bool capturaTela)
{
    std::optional<ArquivoAberto> arquivo;
    {
        QMutexLocker trava(&travaArquivo());
        rotacionaSeGrande();
        // A missing folder shows up as a failure to open the log just below.
        QDir().mkpath(caminhos_.pastaFotos());
        arquivo.emplace(caminhos_.arquivoLog());
    }
    const QString momento = FormatoSistema::formataDataHora(relogio_.agora());
    const QString foto = capturaTela ? salvaFoto(modulo, momento) : QString();

    QString entrada = linha(separador())
                      + linha(QStringLiteral("Data / Hora : ") + momento)
                      + linhaOpcional(QStringLiteral("Modulo      : "), modulo)
                      + linhaOpcional(QStringLiteral("Tabela      : "), tabela)
                      + linhaOpcional(QStringLiteral("Função      : "), funcao);
    if (!foto.isEmpty())
        entrada += linha(QStringLiteral("Foto        : ") + foto);
    entrada += linha(QStringLiteral("Erro        : ") + erro) + linha(separador());

    {
        QMutexLocker trava(&travaArquivo());
        arquivo->escreve(entrada);
        arquivo->fecha();
    }

    if (mostraMensagem && ui_ != nullptr)
        ui_->MostraAlerta(erro, TTipoAlerta::TAPressioneESC);
}

void LogArquivo::rotacionaSeGrande() const
{
    // Failures here are ignored: the entry then simply goes to the big file.
    const QFileInfo log(caminhos_.arquivoLog());
    if (!log.exists() || log.size() < kTamanhoRotacao)
        return;
    const QString rotacionado = caminhos_.arquivoLogRotacionado();
    if (QFileInfo::exists(rotacionado))
        QFile::remove(rotacionado);
    QFile::rename(caminhos_.arquivoLog(), rotacionado);
}

// The saved file's path as written in the log, or empty when nothing was saved.
QString LogArquivo::salvaFoto(const QString& modulo, const QString& momento)
{
    if (ui_ == nullptr)
        return {};
    QString carimbo = momento;
    carimbo.replace(QLatin1Char('/'), QLatin1Char('-'))
        .replace(QLatin1Char(' '), QLatin1Char('_'))
        .replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString caminho = QDir::toNativeSeparators(
        caminhos_.pastaFotos() + QLatin1Char('/') + modulo + QLatin1Char('_') + carimbo
        + QStringLiteral(".bmp"));
    try {
        if (ui_->CapturaTela(caminho))
            return caminho;
    } catch (...) {
        // A screenshot is a courtesy; the entry is written without it.
    }
    return {};
}

} // namespace qv
