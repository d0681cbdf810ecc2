#pragma once

#include <QByteArray>
#include <QString>

namespace qv::db {

// How a connection turns text bytes into characters and back. A UTF8 database
// speaks UTF-8; an SQL_ASCII one stores bytes unchecked, and older store
// installations fill them with Windows-1252.
enum class CodificacaoTexto {
    Utf8,
    Windows1252,
};

// The codec for a server_encoding reported at connect; SQL_ASCII takes the
// legacy codec the settings name.
CodificacaoTexto codificacaoDoServidor(const QByteArray& serverEncoding, CodificacaoTexto legada);

// The name PostgreSQL gives the codec as a client_encoding.
QByteArray nomePostgres(CodificacaoTexto codificacao);

// Never fails: every one of the 256 bytes has a character in Windows-1252
// (the five holes of the code page read as the C1 controls of the same
// number), so bytes read and written back arrive unchanged.
QString decodificaTexto(CodificacaoTexto codificacao, const char* dados, qsizetype tamanho);

// False (and *saida untouched) when a character has no byte in the codec.
bool codificaTexto(CodificacaoTexto codificacao, const QString& texto, QByteArray* saida);

} // namespace qv::db
