#pragma once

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
};

} // namespace qv::db
