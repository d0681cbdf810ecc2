#pragma once

#include "db/ClasseTipo.h"

#include <QString>
#include <vector>

namespace qv::db {

class Connection;

// A table's columns as the catalog describes them, read once per session.
struct ColunaTabela {
    QString nome;
    unsigned tipo = 0;
    ClasseTipo classe = ClasseTipo::Outro;
    bool chavePrimaria = false;
    // An identity column: its value comes from its sequence like a serial's.
    bool identidade = false;
    // GENERATED ALWAYS: an INSERT that gives it a value must say so.
    bool identidadeSempre = false;
    QString padrao; // default expression; for an identity column the nextval of its sequence
};

struct DescricaoTabela {
    QString tabela;
    std::vector<ColunaTabela> colunas;

    // Index by name without regard to case, or -1.
    int indice(const QString& nome) const;
};

// Reads the catalog; raises UsageError when the table does not exist.
// Servers from 9.6 on.
DescricaoTabela leDescricaoTabela(Connection& conexao, const QString& tabela);
// The catalog query for a server version (PQserverVersion's number), with
// the quoted table name as $1.
QString sqlDescricaoTabela(int versaoServidor);

} // namespace qv::db
