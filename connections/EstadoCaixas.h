#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <atomic>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace qv {

class Clock;

namespace db {
class Connection;
} // namespace db

// One failure a cycle met on a terminal.
struct ErroCaixa {
    QDateTime quando;
    QString tabela;
    QString mensagem;
};

// Which side of a terminal's record a cycle writes.
enum class LadoCiclo { Exportacao, Importacao };

// A sale (import) or a change-log entry (export) that keeps failing on a
// terminal: when it first and last failed, and how many attempts it failed.
struct FalhaItem {
    LadoCiclo lado = LadoCiclo::Exportacao;
    QString tabela; // "venda" for a sale; the exported table for an entry
    long long codigo = 0;
    QDateTime primeira;
    QDateTime ultima;
    int tentativas = 0;
    QString mensagem;

    auto chave() const { return std::make_tuple(lado, tabela, codigo); }
};

// What one terminal is waiting for, as the last cycles saw it.
struct SituacaoCaixa {
    long long codcaixa = 0;
    QString numerocaixa;
    // Last export / import that reached the terminal's end with no failure.
    std::optional<QDateTime> ultimaExportacao;
    std::optional<QDateTime> ultimaImportacao;
    // The last attempt of each, and whether it met a failure.
    std::optional<QDateTime> tentativaExportacao;
    std::optional<QDateTime> tentativaImportacao;
    bool exportacaoFalhou = false;
    bool importacaoFalhou = false;
    std::optional<ErroCaixa> ultimoErroExportacao;
    std::optional<ErroCaixa> ultimoErroImportacao;
    // Sales the last import left undelivered (failed, to be sent again).
    std::optional<long long> vendasPendentes;
    // Transactions of the last import's sales that the central server
    // refused for another writer (a deadlock, a serialization failure) and
    // that ran again.
    long long transacoesRepetidas = 0;
    // Change-log entries still pending per table after the last export
    // (only tables with something pending are listed).
    std::map<QString, long long> pendentesPorTabela;
    // Items that failed in their last attempt, in key order.
    std::vector<FalhaItem> falhas;
    // The change-log purge will soon stop (or has stopped) holding entries
    // for this terminal; empty when not.
    QString avisoPurga;
    // When any of the above last changed.
    std::optional<QDateTime> atualizadoEm;
};

// What a step's end leaves to be kept beyond this run.
struct FimPasso {
    LadoCiclo lado = LadoCiclo::Exportacao;
    SituacaoCaixa situacao;
    // The items that failed in this attempt.
    std::vector<FalhaItem> falhasDoPasso;
    // The step went over every item, so an item that did not fail now is
    // no longer failing.
    bool completo = false;
};

// Keeps the situation somewhere lasting (the central database). Called on
// the thread that visited the terminal, outside the record's lock; it must
// not raise.
class GravadorSituacao {
public:
    virtual ~GravadorSituacao() = default;
    // `central`: the visitor's own central connection (a worker's, when
    // terminals are visited side by side); null: the writer's.
    virtual void grava(const FimPasso& fim, db::Connection* central) = 0;
    virtual void gravaAvisoPurga(const SituacaoCaixa& situacao) = 0;
};

// The cycles' record of every terminal, read by the window. Written from the
// cycle's thread and read from the window's, so every call takes the lock.
class EstadoCaixas {
public:
    explicit EstadoCaixas(const Clock& relogio) : relogio_(relogio) {}

    // Told at each step's end (a terminal's export or import) and of each
    // purge warning; null: kept in memory only.
    void defineGravador(GravadorSituacao* gravador) { gravador_ = gravador; }

    void inicioExportacao(long long codcaixa, const QString& numerocaixa);
    void erroExportacao(long long codcaixa, const QString& tabela, const QString& mensagem);
    // Entries of a table left pending by this export; 0 removes the table.
    void pendentesExportacao(long long codcaixa, const QString& tabela, long long quantidade);
    // `sucesso`: every table of the terminal was gone over. `central`: for
    // the writer (GravadorSituacao::grava).
    void fimExportacao(long long codcaixa, bool sucesso, db::Connection* central = nullptr);

    void inicioImportacao(long long codcaixa, const QString& numerocaixa);
    void erroImportacao(long long codcaixa, const QString& tabela, const QString& mensagem);
    void vendasPendentes(long long codcaixa, long long quantidade);
    void transacoesRepetidas(long long codcaixa, long long quantidade);
    // `sucesso`: every sale and session of the terminal was gone over.
    void fimImportacao(long long codcaixa, bool sucesso, db::Connection* central = nullptr);

    // One item of the step under way failed; the message is the step's
    // last failure when none is given.
    void falhaItem(long long codcaixa, LadoCiclo lado, const QString& tabela, long long codigo,
                   const QString& mensagem = {});
    // The purge's warning for a terminal; empty clears it.
    void avisoPurga(long long codcaixa, const QString& numerocaixa, const QString& aviso);

    // Situations kept elsewhere (by this program before a restart, by another
    // copy, by a command-line run); each replaces the one held here unless
    // this one is newer.
    void carrega(const std::vector<SituacaoCaixa>& situacoes);

    std::optional<SituacaoCaixa> situacao(long long codcaixa) const;
    std::vector<SituacaoCaixa> todas() const;

private:
    struct Registro {
        SituacaoCaixa situacao;
        // The step under way.
        bool falhouExportacao = false;
        bool falhouImportacao = false;
        std::vector<FalhaItem> falhasDoPasso;
    };
    Registro& registro(long long codcaixa);
    // Applies a step's end to the record; what the lasting copy is given.
    FimPasso encerra(Registro& r, LadoCiclo lado, bool sucesso, const QDateTime& agora);
    void grava(const FimPasso& fim, db::Connection* central);

    const Clock& relogio_;
    std::atomic<GravadorSituacao*> gravador_{nullptr};
    mutable QMutex trava_;
    std::map<long long, Registro> caixas_;
};

} // namespace qv
