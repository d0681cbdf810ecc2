#pragma once

#include "db/Connection.h"
#include "platform/Erro.h"
#include "schema/TAtualizacaoBanco.h"
#include "schema/TFStatusAtualizacao.h"

#include <QString>

#include <chrono>
#include <functional>

namespace qv {

class UserInterface;

// Raised when a database cannot be brought up to date at all: it cannot be
// reached or its schema version cannot be read.
class ErroAtualizacao : public Erro {
public:
    using Erro::Erro;
};

struct OpcoesAtualizacao {
    // How long a run waits while another run holds the same database before
    // it leaves that database alone.
    std::chrono::milliseconds esperaMaxima{60000};
    // Where the run notes, in one line each, a database it left alone
    // (context, message); nothing is noted when empty.
    std::function<void(const QString& contexto, const QString& mensagem)> gravaLog;
};

// How a run ended.
struct ResultadoAtualizacao {
    int versaoInicial = -1; // read at the start (-1: none)
    int versaoFinal = -1;   // the last one stored, or the one read when nothing ran
    int ultimaVersao = -1;  // the catalogue's last
    bool ocupado = false;   // another run held the database for the whole wait

    // The database ended at (or beyond) the catalogue's last version.
    bool completo() const { return !ocupado && versaoFinal >= ultimaVersao; }
};

// One schema update run: its own connection, the version query, the
// catalogue and the status it would show.
class TDMAtualizacao {
public:
    TDMAtualizacao(UserInterface& ui, const TAtualizacaoBanco& catalogo,
                   OpcoesAtualizacao opcoes = {});

    // Brings the database behind the given connection to the catalogue's last
    // version. Raises when the database cannot be reached or its version
    // read; errors of single scripts and statements never reach the caller,
    // but a run that stopped before the last version says so in its result.
    ResultadoAtualizacao AtualizaBanco(const db::Connection& conexao);

    db::Connection& ConnectLocal() { return connectLocal_; }
    const TFStatusAtualizacao& status() const { return status_; }

    static QString sqlVersaoBanco() {
        return QStringLiteral("select codconfiguracao, versaobanco from configuracao");
    }
    static QString contextoLog() { return QStringLiteral("AtualizaBanco"); }

private:
    int leVersao();
    void ExecutaAtualizacoes(int versao);
    bool gravaVersao(int versao);
    void registra(const QString& mensagem) const;
    QString descricaoBanco() const;

    UserInterface& ui_;
    const TAtualizacaoBanco& catalogo_;
    OpcoesAtualizacao opcoes_;
    db::Connection connectLocal_;
    TFStatusAtualizacao status_;
    ResultadoAtualizacao resultado_;
    long long codConfiguracao_ = -1;
    qint64 processoTrava_ = -1;
};

// The whole run with the embedded catalogue, as start-up calls it.
ResultadoAtualizacao AtualizaBanco(const db::Connection& conexao, UserInterface& ui,
                                   const OpcoesAtualizacao& opcoes = {});

} // namespace qv
