/*
 * Builds a CampoConsulta from one cell of a result, copying its bytes only when the column is a
 * non-null bytea column.
 */
#include "persistence/CampoConsulta.h"

#include "db/Result.h"

namespace qv {

namespace {
constexpr unsigned kBytea = 17;
}

CampoConsulta CampoConsulta::de(const db::Result& resultado, int linha, int coluna) {
    CampoConsulta campo;
    campo.nome = resultado.nomeColuna(coluna);
    // Only blob columns get their bytes, so a non-blob column keeps empty bytes even when it holds
    // a value.
    campo.blob = resultado.tipoColuna(coluna) == kBytea;
    if (campo.blob && !resultado.nulo(linha, coluna))
        campo.bytes = resultado.valor(linha, coluna).toByteArray();
    return campo;
}

} // namespace qv
