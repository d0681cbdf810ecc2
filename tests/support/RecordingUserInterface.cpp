/*
 * This is a test double of the user interface. Each call appends one text line to `chamadas` and
 * stores its arguments in a list kept for that kind of call. Calls that return a boolean take the
 * oldest queued answer, or the default once the queue is empty. CapturaTela can be made to fail or
 * throw; otherwise it writes a small fixed bitmap at the requested path, so code that checks for
 * the file finds one. posicaoDe lets a test check the order of calls.
 */
#include "support/RecordingUserInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <stdexcept>

namespace qv {

namespace {

// The oldest queued answer is taken and removed. With {false} queued and a default of true, the
// first call answers false and every later call answers true.
bool proximaResposta(std::deque<bool>& fila, bool padrao) {
    if (fila.empty()) return padrao;
    const bool resposta = fila.front();
    fila.pop_front();
    return resposta;
}

// A 1x1 24-bit bitmap: what a real capture would leave, only smaller.
QByteArray bitmapMinimo() {
    static constexpr std::
        array<unsigned char, 58>
            kBytes{
                'B',  'M',  58,   0,    0,    0,    0, 0, 0, 0, 54, 0, 0, 0, // file header
                40,   0,    0,    0,    1,    0,    0, 0, 1, 0, 0,  0, 1, 0,
                24,   0,    0,    0,    0,    0,    4, 0, 0, 0, // info header
                0x13, 0x0B, 0,    0,    0x13, 0x0B, 0, 0, 0, 0, 0,  0, 0, 0,
                0,    0,    0xFF, 0xFF, 0xFF, 0, // one white pixel, padded to 4 bytes
            };
    // The 58 static bytes are copied into a new array on each call.
    return QByteArray(reinterpret_cast<const char*>(kBytes.data()), kBytes.size());
}

} // namespace

void RecordingUserInterface::MostraStatus(const QString& texto) {
    chamadas.append(QStringLiteral("MostraStatus(%1)").arg(texto));
    status.append(texto);
}

void RecordingUserInterface::IniciaProgresso(int maximo) {
    chamadas.append(QStringLiteral("IniciaProgresso(%1)").arg(maximo));
    progressosIniciados.push_back(maximo);
}

void RecordingUserInterface::AvancaProgresso() {
    chamadas.append(QStringLiteral("AvancaProgresso"));
    ++avancos;
}

void RecordingUserInterface::ProcessaMensagens() {
    chamadas.append(QStringLiteral("ProcessaMensagens"));
    ++mensagensProcessadas;
}

bool RecordingUserInterface::MostraAlerta(const QString& texto, TTipoAlerta tipo,
                                          const QString& legendaCancelar,
                                          const QString& legendaConfirmar) {
    chamadas.append(QStringLiteral("MostraAlerta(%1)").arg(texto));
    alertas.push_back({texto, tipo, legendaCancelar, legendaConfirmar});
    return proximaResposta(respostasAlerta, respostaAlerta);
}

bool RecordingUserInterface::SolicitaLiberacao(const QString& operacao, const QString& formulario) {
    chamadas.append(QStringLiteral("SolicitaLiberacao(%1, %2)").arg(operacao, formulario));
    liberacoes.push_back({operacao, formulario});
    return proximaResposta(respostasLiberacao, respostaLiberacao);
}

void RecordingUserInterface::MostraErroPadrao(const QString& mensagem) {
    chamadas.append(QStringLiteral("MostraErroPadrao(%1)").arg(mensagem));
    errosPadrao.append(mensagem);
}

bool RecordingUserInterface::CapturaTela(const QString& caminhoArquivo) {
    chamadas.append(QStringLiteral("CapturaTela(%1)").arg(caminhoArquivo));
    capturas.append(caminhoArquivo);
    // The path is recorded before any throw or false return, so failed attempts appear in
    // `capturas` too. The throw takes precedence over capturaTemSucesso.
    if (capturaLancaExcecao) throw std::runtime_error("captura de tela falhou");
    if (!capturaTemSucesso) return false;
    // Missing parent folders are created, so a path in a new folder can still be written.
    QDir().mkpath(QFileInfo(caminhoArquivo).absolutePath());
    QFile arquivo(caminhoArquivo);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = bitmapMinimo();
    // The result is true only when every byte was written. A failed open or a short write gives
    // false.
    return arquivo.write(bytes) == bytes.size();
}

qsizetype RecordingUserInterface::posicaoDe(const QString& prefixo) const {
    for (qsizetype i = 0; i < chamadas.size(); ++i) {
        // This is a prefix match, so "MostraAlerta" finds the first alert whatever its text.
        if (chamadas.at(i).startsWith(prefixo)) return i;
    }
    return -1;
}

} // namespace qv
