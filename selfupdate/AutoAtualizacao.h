#pragma once

#include "selfupdate/ConfiguracaoAtualizacao.h"
#include "selfupdate/EspacoDisco.h"

#include <QNetworkAccessManager>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace qv {

class IniciadorProgramas;
class JanelaStatusAtualizacao;
class LogArquivo;
class TDMAtualizacaoAPI;
class TPrograma;

// The program's self-update for one run: asks the update service whether a
// newer version exists, keeps the separate updater in the program's folder
// current (downloading and unpacking a package when needed) and starts it.
// Everything runs on one thread; nothing is shown but the download's status
// window (when a factory is given), and only a refused package
// (its address, its size, no room for it), a failed install and an updater
// that could not be started are logged.
class AutoAtualizacao {
public:
    using FabricaJanela = std::function<std::unique_ptr<JanelaStatusAtualizacao>()>;
    // Told true when a package starts to be installed and false when that
    // has ended, so that the program is not closed in between.
    using AvisoInstalacao = std::function<void(bool instalando)>;

    // An updater below this major version is renewed once per run.
    static constexpr int kVersaoMinimaAtualizador = 13;
    // Packages are saved in this sub-folder of the program's folder.
    static constexpr char kPastaDownload[] = "atualizacao";

    // executavel: the running program's file, whose version block is asked
    // about. log may be null; criaJanela may be empty (no status window).
    AutoAtualizacao(QString pastaPrograma, QString executavel, ConfiguracaoAtualizacao configuracao,
                    IniciadorProgramas& iniciador, LogArquivo* log, FabricaJanela criaJanela = {});
    ~AutoAtualizacao();

    // True when the service offers a greater major version than this program's.
    bool VerificaAtualizacao();
    // Renews the updater when needed, else starts it; a non-empty target is
    // kept for the rest of the run and passed as /FORCAR:"<target>".
    void ExecutaAtualizador(const QString& alvoForcado);
    // Starts a package download (the service is asked for the address when
    // url is empty); true when one was started. At most one per run.
    bool BaixaAtualizador(const QString& url);
    // A package has arrived: set the updater aside, unpack, then restore it
    // (failure) or run the updater check again (success).
    void InstalaPacote(const QString& arquivo);

    std::unique_ptr<TPrograma> ConsultaVersao(const QString& projeto);

    // Read from any thread.
    bool instalando() const { return instalando_; }
    void defineAvisoInstalacao(AvisoInstalacao aviso) { avisoInstalacao_ = std::move(aviso); }
    // The free space of a folder's volume, for tests; empty: the volume is asked.
    void defineEspacoLivre(EspacoLivre livre) { espacoLivre_ = std::move(livre); }

    TDMAtualizacaoAPI* DMAtualizacaoAPI() const { return dm_.get(); }

private:
    void criaModulos();
    void marcaInstalacao(bool instalando);
    void registra(const QString& contexto, const QString& mensagem);

    QString pasta_;
    QString executavel_;
    ConfiguracaoAtualizacao configuracao_;
    IniciadorProgramas& iniciador_;
    LogArquivo* log_;
    FabricaJanela criaJanela_;
    QNetworkAccessManager rede_;
    AvisoInstalacao avisoInstalacao_;
    EspacoLivre espacoLivre_;
    std::atomic<bool> instalando_{false};

    // Per-run state.
    QString alvoForcado_;
    bool atualizadorSubstituido_ = false;
    bool pacoteBaixado_ = false;

    // The window before the data module that points at it.
    std::unique_ptr<JanelaStatusAtualizacao> janela_;
    std::unique_ptr<TDMAtualizacaoAPI> dm_;
};

} // namespace qv
