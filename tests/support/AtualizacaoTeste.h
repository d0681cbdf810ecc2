#pragma once

#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "selfupdate/AutoAtualizacao.h"
#include "selfupdate/ConfiguracaoAtualizacao.h"
#include "selfupdate/ExecutaPrograma.h"
#include "selfupdate/JanelaStatusAtualizacao.h"
#include "support/AplicacaoQtTeste.h"
#include "support/ServidorHttpTeste.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qv::test {

// Remembers the programs it was asked to start and starts none; with a
// refusal set, answers as the system does when a start fails.
class IniciadorGravado : public IniciadorProgramas {
public:
    struct Chamada {
        QString arquivo;
        QString parametros;
        bool espera;
        ModoJanela modo;
    };
    ProgramaIniciado executa(const QString& arquivo, const QString& parametros, bool espera,
                             ModoJanela modo) override;
    std::vector<Chamada> chamadas;
    QString recusa;
};

class JanelaGravada : public JanelaStatusAtualizacao {
public:
    void iniciaProgresso(int maximo) override { maximos.push_back(maximo); }
    void defineProgresso(qint64 posicao) override { posicoes.push_back(posicao); }
    void mostraStatus(const QString& texto) override { status.append(texto); }
    void terminaDownload(bool recebido) override { fins.push_back(recebido); }
    std::vector<int> maximos;
    std::vector<bool> fins;
    std::vector<qint64> posicoes;
    QStringList status;
};

// A program folder, the update service on 127.0.0.1, the log, and recording
// doubles for the updater start and the status window.
class AtualizacaoTeste : public ::testing::Test, protected AplicacaoQtPronta {
protected:
    void SetUp() override;

    // The service: "/getversao" answers from `versoes` by project, any other
    // path from `arquivos`; the rest is 404.
    std::map<QString, ServidorHttpTeste::Resposta> versoes;
    std::map<QString, ServidorHttpTeste::Resposta> arquivos;
    void respondeVersao(const QString& projeto, int versao, const QString& url = {});
    static ServidorHttpTeste::Resposta resposta(const QByteArray& corpo, int status = 200);
    // Requests seen with this method and path.
    int pedidos(const QByteArray& metodo, const QString& caminho) const;

    // Writes a generated updater (a PE file with its version block) into the folder.
    QString gravaAtualizador(const QString& nome, const QString& versaoArquivo,
                             const QString& produto = QStringLiteral("QuorvanteAtualizacao"));
    QString caminho(const QString& nome) const { return pasta.filePath(nome); }
    QStringList arquivosNaPasta() const;

    // The object under test; executavel is the program whose version is checked.
    AutoAtualizacao& autoAtualizacao(const QString& executavel = {});
    // The next autoAtualizacao() is a new run of the program.
    void novaExecucao() { autoAtualizacao_.reset(); }
    // Runs the event loop until the running download has ended.
    void esperaDownload();
    QStringList linhasDoLog() const;

    ServidorHttpTeste servidor;
    // The program's folder, inside a temporary folder of the test's own, so
    // that whatever escapes the program's folder is still caught and removed.
    QTemporaryDir raiz;
    QDir pasta;
    ConfiguracaoAtualizacao configuracao;
    IniciadorGravado iniciador;
    JanelaGravada* janela = nullptr;

private:
    RelogioSistema relogio_;
    std::unique_ptr<LogArquivo> log_;
    std::unique_ptr<AutoAtualizacao> autoAtualizacao_;
};

// Processes events until the condition holds or the time runs out; gives the
// condition's last value.
bool esperaAte(const std::function<bool()>& condicao, int tempoMs = 10000);

} // namespace qv::test
