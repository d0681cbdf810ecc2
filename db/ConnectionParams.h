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
};

} // namespace qv::db
