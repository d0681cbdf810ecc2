#pragma once

#include "export/ParametrosTabela.h"
#include "platform/Erro.h"

#include <QString>
#include <exception>
#include <functional>

namespace qv {

// Writes one failure of a table or of one of its entries to the log, in the
// table's own words when it has them.
void registraFalha(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                   const QString& erro, const FalhaEntrada& falha);

// Runs one entry of a pass. An error fails this entry alone: it is logged
// with the entry's key and the result is false. A lost connection, or a log
// that cannot be written, ends the whole pass instead.
bool executaEntrada(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                    const FalhaEntrada& falha, const std::function<bool()>& entrada);

} // namespace qv
