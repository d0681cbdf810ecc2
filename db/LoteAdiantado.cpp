/*
 * Sends a single-unit batch without waiting and reads its answers later. They are read either when
 * respostas asks for them or from the connection's before-use hook, which envia registers.
 */
#include "db/LoteAdiantado.h"

#include "db/Connection.h"

namespace qv::db {

LoteAdiantado::LoteAdiantado(Connection& conexao)
    : conexao_(conexao), lote_(conexao, Lote::Sincronia::Unica) {}

std::shared_ptr<LoteAdiantado> LoteAdiantado::cria(Connection& conexao) {
    return std::shared_ptr<LoteAdiantado>(new LoteAdiantado(conexao));
}

void LoteAdiantado::envia() {
    lote_.enviaSemEsperar();
    // An empty batch leaves nothing pending, so no hook is set.
    if (!lote_.pendente()) return;
    // The hook holds the object only weakly, so once the object is gone the hook does nothing.
    conexao_.defineAntesDoUso([fraco = weak_from_this()] {
        if (const auto adiantado = fraco.lock()) adiantado->le();
    });
}

void LoteAdiantado::le() {
    if (lote_.pendente()) respostas_ = lote_.recebe();
}

std::vector<ResultadoLote> LoteAdiantado::respostas() {
    le();
    return std::move(respostas_);
}

} // namespace qv::db
