#include "import/TransacaoEmLote.h"

#include "db/Connection.h"
#include "db/DbError.h"

namespace qv {

namespace {
const QString kBegin = QStringLiteral("begin");
const QString kCommit = QStringLiteral("commit");
} // namespace

TransacaoEmLote::TransacaoEmLote(db::Connection& conexao)
    : conexao_(conexao), lote_(conexao, db::Lote::Sincronia::Unica) {
    // A commit of its own would end the caller's transaction.
    if (conexao_.emTransacao())
        throw db::UsageError(
            QStringLiteral("Já há uma transação aberta em %1").arg(conexao_.nome()));
    lote_.adiciona(kBegin);
    inicio_ = 1;
}

TransacaoEmLote::~TransacaoEmLote() {
    try {
        // Answers still due come first; a rollback sent now would be read as one of them.
        if (lote_.pendente()) lote_.recebe();
        if (aberta_ && conexao_.emTransacao()) conexao_.desfazTransacao();
    } catch (const db::DbError&) {
        // The server drops the transaction with the session.
    }
}

int TransacaoEmLote::adiciona(const QString& sql, const db::Params& parametros) {
    return lote_.adiciona(sql, parametros) - inicio_;
}

std::vector<db::Result> TransacaoEmLote::enviaLote() {
    const int inicio = inicio_;
    inicio_ = 0;
    aberta_ = true;
    return resultados(lote_.envia(), inicio);
}

std::vector<db::Result> TransacaoEmLote::resultados(std::vector<db::ResultadoLote> respostas,
                                                    int inicio) {
    std::vector<db::Result> resultados;
    for (size_t i = 0; i < respostas.size(); ++i) {
        // What follows a refusal is refused because of it; the first one says why.
        if (!respostas[i].ok()) throw *respostas[i].erro;
        if (int(i) >= inicio) resultados.push_back(std::move(respostas[i].resultado));
    }
    return resultados;
}

std::vector<db::Result> TransacaoEmLote::envia() {
    return enviaLote();
}

std::vector<db::Result> TransacaoEmLote::confirma() {
    confirmaSemEsperar();
    return recebeConfirmacao();
}

void TransacaoEmLote::confirmaSemEsperar() {
    lote_.adiciona(kCommit);
    aReceber_ = inicio_;
    inicio_ = 0;
    aberta_ = true;
    lote_.enviaSemEsperar();
}

std::vector<db::Result> TransacaoEmLote::recebeConfirmacao() {
    std::vector<db::Result> saida = resultados(lote_.recebe(), aReceber_);
    aberta_ = false;
    saida.pop_back();
    return saida;
}

} // namespace qv
