#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <list>
#include <optional>
#include <vector>

namespace qv::db {

// A statement prepared on the server under a name of its own.
struct Preparada {
    QByteArray nome;            // name on the server
    QString sql;                // text sent to the server ($n placeholders)
    std::vector<QString> nomes; // the `:name` of each $n, in order; empty for positional text
};

// The prepared statements of one session, keyed by the caller's text. The
// least recently used one leaves when the cache is full, so statements built
// once (DDL, one-off reports) do not pile up on the server for the whole run.
class CachePreparadas {
public:
    static constexpr int kLimite = 256;
    explicit CachePreparadas(int limite = kLimite) : limite_(limite) {}

    std::optional<Preparada> procura(const QString& chave);
    // Stores an entry; returns the server names that left to make room.
    std::vector<QByteArray> guarda(const QString& chave, Preparada preparada);
    void esquece(const QString& chave);
    void limpa();
    QByteArray proximoNome() { return QByteArrayLiteral("qv_") + QByteArray::number(++contador_); }
    int tamanho() const { return int(entradas_.size()); }

private:
    struct Entrada {
        QString chave;
        Preparada preparada;
    };
    int limite_;
    quint64 contador_ = 0;
    std::list<Entrada> entradas_; // most recently used first
    QHash<QString, std::list<Entrada>::iterator> indice_;
};

} // namespace qv::db
