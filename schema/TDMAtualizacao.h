#pragma once

#include "db/Connection.h"
#include "schema/TAtualizacaoBanco.h"
#include "platform/Erro.h"
#include "schema/TFStatusAtualizacao.h"

#include <QString>

namespace qv {

class UserInterface;

// Raised when a database cannot be brought up to date at all: it cannot be
// reached or its schema version cannot be read.
class ErroAtualizacao : public Erro {
public:
    using Erro::Erro;
};

// One schema update run: its own connection, the version query, the
// catalogue and the status it would show.
class TDMAtualizacao {
public:
    TDMAtualizacao(UserInterface& ui, const TAtualizacaoBanco& catalogo);

    // Brings the database behind the given connection to the catalogue's last
    // version. Raises when the database cannot be reached or its version
    // read; errors of single scripts and statements never reach the caller.
    void AtualizaBanco(const db::Connection& conexao);

    db::Connection& ConnectLocal() { return connectLocal_; }
    const TFStatusAtualizacao& status() const { return status_; }
    // The version read at the start of the last run (-1: none).
    int versaoInicial() const { return versaoInicial_; }

    static QString sqlVersaoBanco() {
        return QStringLiteral("select codconfiguracao, versaobanco from configuracao");
    }

private:
    int leVersao();
    void ExecutaAtualizacoes(int versao);
    bool gravaVersao(int versao);

    UserInterface& ui_;
    const TAtualizacaoBanco& catalogo_;
    db::Connection connectLocal_;
    TFStatusAtualizacao status_;
    long long codConfiguracao_ = -1;
    int versaoInicial_ = -1;
};

// The whole run with the embedded catalogue, as start-up calls it.
void AtualizaBanco(const db::Connection& conexao, UserInterface& ui);

} // namespace qv
