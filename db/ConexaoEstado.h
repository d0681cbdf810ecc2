#pragma once

// Private to the database layer: a connection's state, shared by
// Connection.cpp and ConexaoInterna.cpp.
#include "db/CachePreparadas.h"
#include "db/Connection.h"
#include "db/DescricaoTabela.h"
#include "db/PgHandles.h"

#include <QElapsedTimer>
#include <QHash>
#include <memory>

namespace qv::db {

struct Connection::Impl {
    PgConnPtr conn;
    quint64 sessao = 0;
    CodificacaoTexto codificacao = CodificacaoTexto::Utf8;
    CachePreparadas preparadas;
    QHash<QString, std::shared_ptr<const DescricaoTabela>> tabelas;
    // The transaction state the server last reported; kept when the
    // connection breaks, since that is when it matters.
    bool emTransacao = false;
    // The connection dropped with a transaction open: nothing runs until the
    // transaction is ended or the owner connects again.
    bool transacaoPerdida = false;
    Contadores contadores;
    // Since the current statement (the last one) went out.
    QElapsedTimer desdeOComando;

    void esqueceSessao() {
        conn.reset();
        ++sessao;
        codificacao = CodificacaoTexto::Utf8;
        preparadas.limpa();
        tabelas.clear();
        emTransacao = false;
        transacaoPerdida = false;
    }
};

struct Connection::Preparo {
    QString chave;
    Preparada preparada;
};

template <typename Erro> void Connection::falha(const Erro& erro) {
    // The owner hears of every failure; the failing call still raises.
    if (tratadorErro_) tratadorErro_(erro);
    throw erro;
}

} // namespace qv::db
