#pragma once

#include "db/CodificacaoTexto.h"

#include <QString>

namespace qv::db {

struct ConnectionParams {
    QString servidor = QStringLiteral("127.0.0.1");
    int porta = 5432;
    QString banco;
    QString usuario = QStringLiteral("postgres");
    QString senha;
    QString nomeAplicacao;
    // libpq's own default waits for minutes on an address that drops packets.
    int tempoLimiteSegundos = 10;
    // What the text of an SQL_ASCII database is taken to be.
    CodificacaoTexto codificacaoLegada = CodificacaoTexto::Windows1252;
    // Session settings sent with the connection, as the server's command-line
    // options ("-c name=value", blank-separated, no blanks inside a value).
    QString opcoesServidor;
    // When above 0, a peer that stops answering in the middle of a statement
    // (a cable pulled) fails it after about this many seconds, or twice that
    // while the connection waits idle, instead of the system's TCP timeouts
    // of a quarter of an hour: TCP keepalives and tcp_user_timeout.
    int semRespostaSegundos = 0;
};

} // namespace qv::db
