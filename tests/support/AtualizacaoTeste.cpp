/*
 * Helpers for the self-update fixture. SetUp makes the program folder, starts the loopback HTTP
 * server and points the update configuration at it. The server routes each request through the
 * versoes and arquivos maps. autoAtualizacao() builds the object under test once per run, from
 * configuracao, iniciador, the log and a window factory. esperaDownload() and linhasDoLog()
 * inspect the outcome afterwards. Changes to configuracao take effect only if made before the
 * first autoAtualizacao() call.
 */
#include "support/AtualizacaoTeste.h"

#include "connections/ArquivoIni.h"
#include "platform/ProgramPaths.h"
#include "selfupdate/TDMAtualizacaoAPI.h"
#include "support/GeradorPe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace qv::test {

ProgramaIniciado IniciadorGravado::executa(const QString& arquivo, const QString& parametros,
                                           bool espera, ModoJanela modo) {
    chamadas.push_back({arquivo, parametros, espera, modo});
    // An empty recusa means success; otherwise the start fails and carries the recusa text.
    return recusa.isEmpty() ? ProgramaIniciado{true, {}} : ProgramaIniciado{false, recusa};
}

bool esperaAte(const std::function<bool()>& condicao, int tempoMs) {
    QElapsedTimer relogio;
    relogio.start();
    // Each pass processes events for at most 20 ms. The condition is tested again after the loop,
    // so one that turns true right at the deadline still counts.
    while (!condicao() && relogio.elapsed() < tempoMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicao();
}

void AtualizacaoTeste::SetUp() {
    ASSERT_TRUE(raiz.isValid());
    pasta.setPath(raiz.filePath(QStringLiteral("programa")));
    ASSERT_TRUE(QDir().mkpath(pasta.path()));
    // The handler reads the maps when each request arrives, so tests may fill versoes and arquivos
    // after SetUp.
    servidor.responde = [this](const ServidorHttpTeste::Pedido& pedido) {
        if (pedido.caminho == QLatin1String("/getversao")) {
            // The lookup key is the decoded value of the "projeto" query item.
            const auto v = versoes.find(
                pedido.consulta.queryItemValue(QStringLiteral("projeto"), QUrl::FullyDecoded));
            if (v != versoes.end()) return v->second;
        } else if (const auto a = arquivos.find(pedido.caminho); a != arquivos.end()) {
            return a->second;
        }
        return resposta("nada aqui", 404);
    };
    ASSERT_TRUE(servidor.inicia());
    // Defaults come from an ArquivoIni; address, protocol and timeout are then overridden for the
    // local server.
    configuracao = lerConfiguracaoAtualizacao(ArquivoIni());
    configuracao.endereco = servidor.endereco() + QStringLiteral("/");
    configuracao.pacoteHttp = true; // the loopback test server speaks plain HTTP
    configuracao.tempoLimiteMs = 5000;
    // The log is written inside the program folder, which is where linhasDoLog() reads it from.
    log_ = std::make_unique<LogArquivo>(ProgramPaths(pasta.path()), relogio_, nullptr);
}

void AtualizacaoTeste::respondeVersao(const QString& projeto, int versao, const QString& url) {
    // This replaces any earlier answer for the project. For example, projeto "X", versao 3 and an
    // empty url give {"codprogramas":7,"projeto":"X","versao":3,"url":""}.
    versoes[projeto] =
        resposta(QStringLiteral(R"({"codprogramas":7,"projeto":"%1","versao":%2,"url":"%3"})")
                     .arg(projeto)
                     .arg(versao)
                     .arg(url)
                     .toUtf8());
}

ServidorHttpTeste::Resposta AtualizacaoTeste::resposta(const QByteArray& corpo, int status) {
    ServidorHttpTeste::Resposta r;
    r.status = status;
    r.corpo = corpo;
    return r;
}

int AtualizacaoTeste::pedidos(const QByteArray& metodo, const QString& caminho) const {
    int n = 0;
    for (const ServidorHttpTeste::Pedido& p : servidor.pedidos)
        n += p.metodo == metodo && p.caminho == caminho ? 1 : 0;
    return n;
}

QString AtualizacaoTeste::gravaAtualizador(const QString& nome, const QString& versaoArquivo,
                                           const QString& produto) {
    const QString destino = caminho(nome);
    gravaArquivo(destino, geraPe(blocoVersao(produto, versaoArquivo)));
    return destino;
}

QStringList AtualizacaoTeste::arquivosNaPasta() const {
    return pasta.entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

AutoAtualizacao& AtualizacaoTeste::autoAtualizacao(const QString& executavel) {
    // The object is built once and reused until novaExecucao() resets it.
    if (!autoAtualizacao_) {
        autoAtualizacao_ = std::make_unique<AutoAtualizacao>(
            pasta.path(), executavel, configuracao, iniciador, log_.get(), [this] {
                // Each window the object asks for becomes the new janela, so janela always points
                // at the latest one made.
                auto nova = std::make_unique<JanelaGravada>();
                janela = nova.get();
                return nova;
            });
    }
    return *autoAtualizacao_;
}

void AtualizacaoTeste::esperaDownload() {
    // If autoAtualizacao() was never called there is no download manager, and the assertion fails.
    TDMAtualizacaoAPI* dm = autoAtualizacao_ ? autoAtualizacao_->DMAtualizacaoAPI() : nullptr;
    ASSERT_NE(dm, nullptr);
    ASSERT_TRUE(esperaAte([dm] { return !dm->CDownload1.emAndamento(); }));
}

QStringList AtualizacaoTeste::linhasDoLog() const {
    QFile arquivo(ProgramPaths(pasta.path()).arquivoLog());
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    QStringList linhas;
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        const QString texto = QString::fromLocal8Bit(linha).trimmed();
        // Blank lines and lines starting with '-' are dropped.
        if (!texto.isEmpty() && !texto.startsWith(u'-')) linhas.append(texto);
    }
    return linhas;
}

} // namespace qv::test
