#pragma once

#include "support/RecordingUserInterface.h"
#include "support/TestDatabase.h"

#include "db/Connection.h"
#include "db/Params.h"
#include "import/AmbienteImportacao.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "platform/ProgramPaths.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

// Readable QString values in assertion messages.
inline void PrintTo(const QString& texto, std::ostream* saida) {
    *saida << '"' << texto.toStdString() << '"';
}

namespace qv::test {

// Column values in the order written.
using Colunas = std::vector<std::pair<QString, QVariant>>;

class RelogioImportacao : public Clock {
public:
    QDateTime agora() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
};

// A central database and one terminal database, both with the schema, the
// second central connection the stock runs on, a log in a folder of its own
// and a recording user interface; terminal 1 ("1", model 65) exists on both
// sides with two payment forms, 1 cash and 2 card.
class ImportacaoTeste : public SchemaDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection& central() { return conexao(); }
    db::Connection& terminal() { return *terminal_; }
    db::Connection& estoque() { return *estoque_; }
    const QString& bancoTerminal() const { return bancoTerminal_; }
    AmbienteImportacao ambiente();

    // A further terminal database with the schema and terminal `numero`.
    std::unique_ptr<db::Connection> novoTerminal(long long codcaixa, QString* nomeBanco = nullptr);

    // Statements of the tests themselves.
    db::Result executa(db::Connection& c, const QString& sql, const db::Params& p = {});
    QVariant valor(db::Connection& c, const QString& sql, const db::Params& p = {});
    long long numero(db::Connection& c, const QString& sql, const db::Params& p = {});
    double real(db::Connection& c, const QString& sql, const db::Params& p = {});
    // Inserts one row and returns the named key of the inserted row.
    long long insere(db::Connection& c, const QString& tabela, const Colunas& colunas,
                     const QString& chave);

    // Rows of a central table; a central product's stock; a terminal sale's flag.
    long long contagem(const QString& tabela);
    double estoque(long long codproduto, const QString& coluna = QStringLiteral("quantidade"));
    bool sincronizada(long long vendaTerminal);

    // arquivo.ini in the test's folder: the central database and the
    // terminals on this test's server, then `extra` (more sections).
    void escreveIni(const QString& extra = {});

    // The log file's text; the contexts it holds, one per entry.
    QString textoLog() const;
    QStringList contextosLog() const;

    // Central master data.
    long long produto(const QString& tipo, double quantidade, const Colunas& extra = {});
    void composicao(long long final, long long origem, double quantidade, const QString& tipo);
    void configuracao(const Colunas& flags);

    // Terminal rows, keys from the terminal's own sequences.
    long long sessao(db::Connection& t, long long codcaixa, const QVariant& inicio,
                     const QVariant& fim);
    long long venda(db::Connection& t, long long codcaixa, int numeronf, const QVariant& sessao,
                    const Colunas& extra = {});
    long long item(db::Connection& t, long long venda, int numero, long long produto,
                   double quantidade, bool baixou, bool voltou = false);
    long long pagamento(db::Connection& t, long long venda, const QVariant& sessao, long long forma,
                        const QVariant& quando, double valor);
    // A request-log row of the closing, on 12 December, of a session of terminal `codcaixa`.
    long long logFechamento(db::Connection& t, const QVariant& solicitacao, long long codcaixa = 1);

    // Every insert or update of the central table fails from now on, until
    // semFalhas(); installs what it needs on first use.
    void falhaEm(const QString& tabela);
    void semFalhas();

    // A sale of one item of `codproduto` (2 units, debited) in an open session,
    // with a fiscal receipt, an XML, a card payment with two receivables, a
    // cheque and a cash-book entry, and a request-log row.
    struct VendaCompleta {
        long long sessao = 0;
        long long venda = 0;
        long long pagamento = 0;
        long long livro = 0;
    };
    // A session key of 0 opens a new session for it.
    VendaCompleta registraVendaCompleta(long long codproduto, int numeronf = 100,
                                        long long sessao = 0,
                                        const QString& status = QStringLiteral("Autorizada"));

    QTemporaryDir pasta_;
    ProgramPaths caminhos_{pasta_.path()};
    RelogioImportacao relogio_;
    RecordingUserInterface ui_;
    LogArquivo log_{caminhos_, relogio_, &ui_};
    QStringList avisos_;

private:
    void cadastrosCaixa(db::Connection& c, long long codcaixa);
    void afastaSequencias(db::Connection& t);
    QString bancoTerminal_;
    std::unique_ptr<db::Connection> terminal_;
    std::unique_ptr<db::Connection> estoque_;
    std::vector<std::unique_ptr<db::Connection>> outros_;
};

// A wall-clock time (timestamp without time zone) of a December day.
QVariant momento(int hora, int minuto, int segundo = 0, int dia = 12, int micros = 0);

} // namespace qv::test
