#pragma once

#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace qv {

class TPrograma;
struct ConfiguracaoAtualizacao;

// One question to the update service: GET <endereco>/getversao?projeto=<projeto>
// with HTTP Basic authentication. The answer when the status is 200 and the
// body is not empty; nothing otherwise, for an empty project name or address,
// or on any failure, including an answer not complete within tempoLimiteMs or
// larger than limiteRespostaBytes. Nothing is shown or logged.
std::unique_ptr<TPrograma> ConsultaVersao(const QString& projeto,
                                          const ConfiguracaoAtualizacao& configuracao,
                                          QNetworkAccessManager& rede);

} // namespace qv
