#pragma once

#include "db/Connection.h"

#include <QString>

namespace qv {

class Clock;
class LogArquivo;

// The second central connection, kept open for the whole run: stock
// posting, payment removal and authorization run on it, and it holds the
// parameters this system reads.
class TDMConexao {
public:
    TDMConexao(LogArquivo& log, const Clock& relogio);

    db::Connection DBPostgres;

    static QString nomeAplicacao() { return QStringLiteral("QuorvanteRetaguarda"); }
    static QString sqlAtivaRegras() {
        return QStringLiteral(
            "select codconfiguracao,ativourtautomatico,ativaregrasreforma from configuracao2");
    }
    static QString sqlConfiguracao() {
        return QStringLiteral(
            "select c2.naoexibir_usuario_inativo from configuracao c1, configuracao2 c2");
    }

    // Points DBPostgres at the central database of the given connection and
    // loads the parameters. Never raises: failures are logged and shown.
    void AtivarDB(int codFuncionario, const db::Connection& central);
    void AtivaRegrasReforma();
    void CarregaConfiguracao();

    // Parameters read by the authorization; false while not loaded.
    bool configuracaoCarregada() const { return configuracaoCarregada_; }
    bool naoExibirUsuarioInativo() const { return naoExibirUsuarioInativo_; }

private:
    void aoErroConexao(const QString& mensagem);

    LogArquivo& log_;
    const Clock& relogio_;
    bool configuracaoCarregada_ = false;
    bool naoExibirUsuarioInativo_ = false;
};

} // namespace qv
