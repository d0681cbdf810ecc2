/*
 * Drives the program's self-update for one run. VerificaAtualizacao compares the running file's
 * version block with the service's answer. ExecutaAtualizador finds the single updater in the
 * folder and either renews it through BaixaAtualizador or starts it. A finished download reaches
 * InstalaPacote through the data module's callback; InstalaPacote sets the old updater aside,
 * unpacks, and calls ExecutaAtualizador again. The flags alvoForcado_, atualizadorSubstituido_ and
 * pacoteBaixado_ carry state across that cycle so it cannot fetch twice in a run.
 */
#include "selfupdate/AutoAtualizacao.h"

#include "logs/LogArquivo.h"
#include "persistence/TPrograma.h"
#include "selfupdate/ArquivosAtualizador.h"
#include "selfupdate/BlocoVersaoProprio.h"
#include "selfupdate/ConsultaVersao.h"
#include "selfupdate/EnderecoPacote.h"
#include "selfupdate/ExecutaPrograma.h"
#include "selfupdate/ExtraiPacote.h"
#include "selfupdate/JanelaStatusAtualizacao.h"
#include "selfupdate/SecaoVersaoElf.h"
#include "selfupdate/TArquivoInfo.h"
#include "selfupdate/TDMAtualizacaoAPI.h"

#include <QFile>
#include <QScopeGuard>

#include <string_view>
#include <vector>

namespace qv {

#if defined(__ELF__)
// Defined here so that every program that checks its own version carries the
// block it reads back from its file.
static_assert(std::string_view(kSecaoVersaoElf) == ".qvversao");
// Places the built block in its own ELF section and keeps it even though nothing references it, so
// the file on disk carries the bytes its version check reads.
[[gnu::section(".qvversao"), gnu::used]] const auto kSecaoVersaoPrograma = kBlocoVersaoPrograma;
#endif

AutoAtualizacao::AutoAtualizacao(QString pastaPrograma, QString executavel,
                                 ConfiguracaoAtualizacao configuracao,
                                 IniciadorProgramas& iniciador, LogArquivo* log,
                                 FabricaJanela criaJanela)
    : pasta_(std::move(pastaPrograma)), executavel_(std::move(executavel)),
      configuracao_(std::move(configuracao)), iniciador_(iniciador), log_(log),
      criaJanela_(std::move(criaJanela)) {}

AutoAtualizacao::~AutoAtualizacao() = default;

std::unique_ptr<TPrograma> AutoAtualizacao::ConsultaVersao(const QString& projeto) {
    return qv::ConsultaVersao(projeto, configuracao_, rede_);
}

// Any exception while reading the file's block or asking the service counts as no update; a null
// answer is handed to SetPrograma unchanged.
bool AutoAtualizacao::VerificaAtualizacao() {
    try {
        TArquivoInfo programa(executavel_);
        const std::unique_ptr<TPrograma> resposta = ConsultaVersao(programa.GetInternalName());
        programa.SetPrograma(resposta.get());
        return programa.PossuiAtualizacao();
    } catch (const std::exception&) {
        return false;
    }
}

void AutoAtualizacao::ExecutaAtualizador(const QString& alvoForcado) {
    // An empty argument keeps the target of an earlier call, which is how the call from
    // InstalaPacote still forwards it.
    if (!alvoForcado.trimmed().isEmpty()) alvoForcado_ = alvoForcado.trimmed();
    const QString parametros =
        alvoForcado_.isEmpty() ? QString() : QStringLiteral("/FORCAR:\"%1\"").arg(alvoForcado_);

    std::vector<std::unique_ptr<TArquivoInfo>> atualizadores;
    for (const QString& caminho : arquivosDaPasta(pasta_)) {
        auto info = std::make_unique<TArquivoInfo>(caminho);
        if (info->GetProductName() == QLatin1String(kProdutoAtualizador))
            atualizadores.push_back(std::move(info));
    }
    // None, or a second copy whose version cannot be told apart: a fresh package.
    if (atualizadores.size() != 1) {
        BaixaAtualizador({});
        return;
    }

    TArquivoInfo& atualizador = *atualizadores.front();
    const int versao = atualizador.GetVersao();
    const std::unique_ptr<TPrograma> resposta = ConsultaVersao(atualizador.GetProductName());
    atualizador.SetPrograma(resposta.get());
    // Renew when the service offers a newer updater, or once per run when its major version is
    // below kVersaoMinimaAtualizador. For example, a version-12 updater is downloaded the first
    // time; after that package installs, the flag lets the next pass start it even if it is still
    // 12.
    const bool renova = atualizador.PossuiAtualizacao() ||
                        (versao < kVersaoMinimaAtualizador && !atualizadorSubstituido_);
    if (renova) {
        atualizadorSubstituido_ = true;
        const QString url =
            resposta && !resposta->Url().trimmed().isEmpty() ? resposta->Url() : QString();
        // When the download starts, the updater is run later from InstalaPacote; if the download
        // is refused or was already used this run, the current updater is started now.
        if (BaixaAtualizador(url)) return;
    }
    const ProgramaIniciado iniciado =
        iniciador_.executa(atualizador.Filename(), parametros, false, ModoJanela::Normal);
    // Refused elevation, a file the antivirus holds: the updater is tried again
    // at the next start, and whoever supports the store can read why.
    if (!iniciado)
        registra(QStringLiteral("ExecutaAtualizador"),
                 QStringLiteral("Não foi possível iniciar o atualizador %1: %2")
                     .arg(atualizador.Filename(), iniciado.erro));
}

void AutoAtualizacao::criaModulos() {
    try {
        // Created once and before dm_, which is given its pointer.
        if (!janela_ && criaJanela_) janela_ = criaJanela_();
    } catch (const std::exception&) {
        // The download runs without a window.
    }
    try {
        if (!dm_) {
            // Finished packages come back through the first callback into InstalaPacote, and
            // failure reasons go through the second into the log; a throw anywhere here leaves dm_
            // null, so BaixaAtualizador returns false.
            dm_ = std::make_unique<TDMAtualizacaoAPI>(
                janela_.get(), [this](const QString& arquivo) { InstalaPacote(arquivo); },
                [this](const QString& motivo) {
                    registra(QStringLiteral("BaixaAtualizador"), motivo);
                });
            dm_->CDownload1.definePastaPrograma(pasta_);
            dm_->CDownload1.definePastaDownload(QString::fromLatin1(kPastaDownload));
            dm_->CDownload1.defineConfiguracaoTls(configuracao_.configuracaoTls(),
                                                  configuracao_.tempoLimiteMs);
            dm_->CDownload1.defineLimites(configuracao_.limitePacoteBytes, espacoLivre_);
        }
    } catch (const std::exception&) {
        dm_.reset();
    }
}

bool AutoAtualizacao::BaixaAtualizador(const QString& url) {
    criaModulos();
    // One package per run: a package that does not leave exactly one current
    // updater behind would otherwise be fetched again and again.
    if (pacoteBaixado_ || !dm_) return false;
    QString endereco = url;
    if (endereco.isEmpty()) {
        const std::unique_ptr<TPrograma> resposta =
            ConsultaVersao(QString::fromLatin1(kProdutoAtualizador));
        // No answer leaves pacoteBaixado_ clear, so a later call may try again.
        if (!resposta) return false;
        endereco = resposta->Url();
    }
    endereco = endereco.trimmed();
    if (endereco.isEmpty()) return false;
    const QString recusa = recusaEnderecoPacote(QUrl(endereco), configuracao_);
    if (!recusa.isEmpty()) {
        registra(QStringLiteral("BaixaAtualizador"), recusa);
        return false;
    }
    // Set before Baixar so the one-package limit holds even if this download fails.
    pacoteBaixado_ = true;
    dm_->CDownload1.Baixar(endereco);
    return true;
}

void AutoAtualizacao::marcaInstalacao(bool instalando) {
    instalando_ = instalando;
    if (avisoInstalacao_) avisoInstalacao_(instalando);
}

void AutoAtualizacao::InstalaPacote(const QString& arquivo) {
    {
        // Whoever closes the program waits for this block to end.
        marcaInstalacao(true);
        // The guard clears the flag on every exit from the block, including the early return and
        // exceptions.
        const auto fim = qScopeGuard([this] { marcaInstalacao(false); });
        // Moved first so the package can bring an updater of the same name; on failure it is
        // renamed back, and RestauraAtualizador just returns false when nothing was moved.
        const QString afastado =
            AfastaAtualizador(pasta_, QString::fromLatin1(kProdutoAtualizador));
        const ResultadoExtracao extracao =
            ExtraiPacote(arquivo, pasta_, {configuracao_.limitePacoteBytes, espacoLivre_});
        if (!extracao) {
            if (!extracao.motivo.isEmpty())
                registra(QStringLiteral("InstalaPacote"), extracao.motivo);
            RestauraAtualizador(afastado);
            return;
        }
        if (!afastado.isEmpty()) QFile::remove(afastado);
    }
    // Runs after the block, so the install flag is already false; since pacoteBaixado_ is set,
    // this pass can no longer fetch a package.
    ExecutaAtualizador({});
}

void AutoAtualizacao::registra(const QString& contexto, const QString& mensagem) {
    if (log_) log_->GravaLog(contexto, mensagem);
}

} // namespace qv
