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
        throw db::UsageError(QStringLiteral("Já há uma transação aberta em %1").arg(conexao_.nome()));
    lote_.adiciona(kBegin);
    inicio_ = 1;
}

TransacaoEmLote::~TransacaoEmLote() {
    if (!aberta_ || !conexao_.emTransacao()) return;
    try {
        conexao_.desfazTransacao();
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
    std::vector<db::ResultadoLote> respostas = lote_.envia();
    std::vector<db::Result> resultados;
    for (size_t i = 0; i < respostas.size(); ++i) {
        // What follows a refusal is refused because of it; the first one says why.
        if (!respostas[i].ok()) throw *respostas[i].erro;
        if (int(i) >= inicio) resultados.push_back(std::move(respostas[i].resultado));
    }
    return resultados;
}

std::vector<db::Result> TransacaoEmLote::envia() { return enviaLote(); }

std::vector<db::Result> TransacaoEmLote::confirma() {
    lote_.adiciona(kCommit);
    std::vector<db::Result> resultados = enviaLote();
    aberta_ = false;
    resultados.pop_back();
    return resultados;
}

} // namespace qv
