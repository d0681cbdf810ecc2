#pragma once

#include "db/ConnectionParams.h"
#include "db/Params.h"
#include "db/Result.h"

#include <QString>
#include <functional>
#include <memory>

namespace qv::db {

class DbError;

// One PostgreSQL connection, opened on demand. In disconnected mode a
// connection that the server dropped while idle (a restart, say) is opened
// again before the next statement, so that statement is sent exactly once.
class Connection {
public:
    explicit Connection(QString nome = {});
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& nome() const { return nome_; }
    const ConnectionParams& parametros() const { return parametros_; }
    // Takes effect at the next connect.
    void defineParametros(const ConnectionParams& parametros);
    void defineModoDesconectado(bool ativo) { modoDesconectado_ = ativo; }
    bool modoDesconectado() const { return modoDesconectado_; }

    void conecta();
    void desconecta();
    bool conectado() const;

    // Runs one statement written with `:name` placeholders.
    Result executa(const QString& sql, const Params& parametros = {});
    // Runs a statement as it stands (no placeholders), in the simple protocol.
    Result executaSimples(const QString& sql);

    // Called with every failure of a connect or a statement, before it raises.
    using TratadorErro = std::function<void(const DbError&)>;
    void defineTratadorErro(TratadorErro tratador) { tratadorErro_ = std::move(tratador); }

private:
    friend struct ConexaoInterna;
    struct Impl;
    void garanteConexao();
    template <typename Erro> [[noreturn]] void falha(const Erro& erro);
    Result confere(void* resultado);
    Result executaSimplesComParametros(const QString& sql);

    QString nome_;
    ConnectionParams parametros_;
    bool modoDesconectado_ = true;
    TratadorErro tratadorErro_;
    std::unique_ptr<Impl> impl_;
};

} // namespace qv::db
