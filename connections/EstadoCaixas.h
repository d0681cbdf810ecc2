#pragma once

#include <QDateTime>
#include <QMutex>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace qv {

class Clock;

// One failure a cycle met on a terminal.
struct ErroCaixa {
    QDateTime quando;
    QString tabela;
    QString mensagem;
};

// What one terminal is waiting for, as the last cycles saw it.
struct SituacaoCaixa {
    long long codcaixa = 0;
    QString numerocaixa;
    // Last export / import that reached the terminal's end with no failure.
    std::optional<QDateTime> ultimaExportacao;
    std::optional<QDateTime> ultimaImportacao;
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
};

// The cycles' record of every terminal, read by the window. Written from the
// cycle's thread and read from the window's, so every call takes the lock.
class EstadoCaixas {
public:
    explicit EstadoCaixas(const Clock& relogio) : relogio_(relogio) {}

    void inicioExportacao(long long codcaixa, const QString& numerocaixa);
    void erroExportacao(long long codcaixa, const QString& tabela, const QString& mensagem);
    // Entries of a table left pending by this export; 0 removes the table.
    void pendentesExportacao(long long codcaixa, const QString& tabela, long long quantidade);
    // `sucesso`: every table of the terminal was exported.
    void fimExportacao(long long codcaixa, bool sucesso);

    void inicioImportacao(long long codcaixa, const QString& numerocaixa);
    void erroImportacao(long long codcaixa, const QString& tabela, const QString& mensagem);
    void vendasPendentes(long long codcaixa, long long quantidade);
    void transacoesRepetidas(long long codcaixa, long long quantidade);
    void fimImportacao(long long codcaixa, bool sucesso);

    std::optional<SituacaoCaixa> situacao(long long codcaixa) const;
    std::vector<SituacaoCaixa> todas() const;

private:
    struct Registro {
        SituacaoCaixa situacao;
        bool falhouExportacao = false;
        bool falhouImportacao = false;
    };
    Registro& registro(long long codcaixa);

    const Clock& relogio_;
    mutable QMutex trava_;
    std::map<long long, Registro> caixas_;
};

} // namespace qv
