#include "selfupdate/ConsultaVersao.h"

#include "persistence/TPrograma.h"
#include "selfupdate/ConfiguracaoAtualizacao.h"
#include "selfupdate/RequisicaoHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace qv {

namespace {

// <endereco>/getversao with the project as its only parameter; invalid when
// the address is not an http or https one.
QUrl enderecoConsulta(const QString& endereco, const QString& projeto) {
    QUrl url(endereco.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return {};
    QString caminho = url.path();
    if (!caminho.endsWith(u'/')) caminho += u'/';
    url.setPath(caminho + QStringLiteral("getversao"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("projeto"),
                          QString::fromLatin1(QUrl::toPercentEncoding(projeto)));
    url.setQuery(consulta.query(QUrl::FullyEncoded), QUrl::StrictMode);
    url.setFragment({});
    return url;
}

} // namespace

std::unique_ptr<TPrograma> ConsultaVersao(const QString& projeto,
                                          const ConfiguracaoAtualizacao& configuracao,
                                          QNetworkAccessManager& rede) {
    if (projeto.isEmpty()) return nullptr;
    const QUrl url = enderecoConsulta(configuracao.endereco, projeto);
    if (!url.isValid()) return nullptr;

    QNetworkRequest requisicao =
        montaRequisicao(url, configuracao.configuracaoTls(), configuracao.tempoLimiteMs);
    // The credentials go in the header only, never in the address, so no
    // address that is shown or logged can carry them.
    requisicao.setRawHeader(
        "Authorization",
        "Basic " + (configuracao.usuario + u':' + configuracao.token).toUtf8().toBase64());
    std::unique_ptr<QNetworkReply> resposta(rede.get(requisicao));
    // Bounded in time and size: the start-up waits for this answer.
    if (esperaResposta(*resposta, configuracao.tempoLimiteMs, configuracao.limiteRespostaBytes) !=
            FimEspera::Concluida ||
        resposta->error() != QNetworkReply::NoError || statusHttp(*resposta) != 200)
        return nullptr;
    const QByteArray corpo = resposta->readAll();
    if (corpo.isEmpty()) return nullptr;

    auto programa = std::make_unique<TPrograma>();
    try {
        programa->Parse(QString::fromUtf8(corpo));
    } catch (const std::exception&) {
        // A member that could not be stored leaves the ones before it: the
        // record goes back as it stands.
    }
    return programa;
}

} // namespace qv
