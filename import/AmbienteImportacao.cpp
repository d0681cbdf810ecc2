/*
 * Reads the store's stock settings once per pass, kept in lidos.
 */
#include "import/AmbienteImportacao.h"

namespace qv {

const ConfiguracaoEstoque& AmbienteImportacao::configuracaoEstoque() const {
    if (!lidos.configuracao) lidos.configuracao = ConfiguracaoEstoque::le(estoque);
    return *lidos.configuracao;
}

} // namespace qv
