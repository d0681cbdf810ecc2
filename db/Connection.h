#pragma once

#include "db/CodificacaoTexto.h"
#include "db/ConnectionParams.h"
#include "db/Params.h"
#include "db/Result.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace qv::db {

class DbError;
struct DescricaoTabela;
struct Preparada;

// One PostgreSQL connection, opened on demand. A connection that the server
// dropped while idle (a restart, say) is opened again before the next
// statement, so that statement is sent exactly once; never while a
// transaction is open, since the statements before the drop are lost and the
// rest would be committed alone: those raise ConnectionError until the
// transaction is ended (desfazTransacao) or the owner connects again.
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

    void conecta();
    void desconecta();
    bool conectado() const;

    // How text bytes of this session read: chosen at connect from the
    // server's encoding (SQL_ASCII takes the settings' legacy codec).
    CodificacaoTexto codificacao() const;

    // Runs one statement written with `:name` placeholders. The statement is
    // prepared once per session and reused for every later call with the
    // same text.
    Result executa(const QString& sql, const Params& parametros = {});
    // The same for text the layer builds itself with $1, $2, ... placeholders.
    Result executaPosicional(const QString& sql, const std::vector<QVariant>& valores);
    // Runs a statement as it stands (no placeholders), in the simple protocol;
    // a script of several statements is allowed.
    Result executaSimples(const QString& sql);
    // The columns a statement would return, without running it: a result
    // with no rows.
    Result descreve(const QString& sql);

    // What the catalog says of a table, read once per session and again
    // after this connection ran a CREATE, ALTER or DROP.
    std::shared_ptr<const DescricaoTabela> descricaoTabela(const QString& tabela);

    // Transactions; Transacao is the guard to use.
    void abreTransacao();
    void confirmaTransacao();
    // Rolls back; after a drop inside the transaction it only forgets it.
    void desfazTransacao();
    bool emTransacao() const;

    // Called with every failure of a connect or a statement, before it raises.
    using TratadorErro = std::function<void(const DbError&)>;
    void defineTratadorErro(TratadorErro tratador) { tratadorErro_ = std::move(tratador); }
    // So that a caller can put the previous handler back after a step of its own.
    const TratadorErro& tratadorErro() const { return tratadorErro_; }

    // Work owed before the connection's next use, such as reading the
    // answers of a batch sent without waiting: run once, before the next
    // statement, table lookup or rollback. Work still owed when another is
    // given runs first. Connecting again or closing drops it unrun.
    void defineAntesDoUso(std::function<void()> pendencia);
    void concluiAntesDoUso();

    // Statements sent and waits for the server since the connection object
    // was made (a prepare counts as a wait, not a statement).
    struct Contadores {
        long long comandos = 0;
        long long idas = 0;
    };
    Contadores contadores() const;
    // How long the current statement (or the last one) has been waiting for
    // the server; told with its failure, it says whether a peer went silent
    // or refused at once.
    std::chrono::milliseconds esperaDoComando() const;

private:
    friend struct ConexaoInterna;
    struct Impl;
    struct Preparo;
    void garanteConexao();
    template <typename Erro> [[noreturn]] void falha(const Erro& erro);
    Result confere(void* resultado);
    Result criaResultado(void* resultado) const;
    Preparo preparada(const QString& chave, const QString& sql, bool nomeado);
    Preparada preparaNoServidor(const QString& chave, Preparada nova);
    Result executaPreparada(const Preparo& preparo, const std::vector<QVariant>& valores);
    std::vector<QVariant> valoresDosNomes(const std::vector<QString>& nomes,
                                          const Params& parametros);
    std::vector<QByteArray> textosDosValores(const std::vector<QVariant>& valores);
    QByteArray codifica(const QString& texto);
    void apagaNoServidor(const QByteArray& nome);
    void atualizaTransacao();

    QString nome_;
    ConnectionParams parametros_;
    bool modoDesconectado_ = true;
    TratadorErro tratadorErro_;
    std::unique_ptr<Impl> impl_;
    // After impl_, so it goes first and can still read its answers.
    std::function<void()> antesDoUso_;
};

} // namespace qv::db
