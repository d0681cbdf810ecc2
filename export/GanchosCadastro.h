#pragma once

#include "export/ParametrosTabela.h"

namespace qv {

// modeloserie on an incremental pass: the terminal's numeroinicionf never
// goes down, it only takes a higher central value.
void pisoNumeroInicioNf(db::RowEditor& alvo, const db::Result& central, int linha);

// "ExportaCliente - Caixa:<numero>" / "CodClienteExportando: <codigo> : <erro>".
TextoLog textoFalhaCliente(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                           const QString& erro, const FalhaEntrada& falha);
// "ExportaFuncionario" / "<erro> - CODFUNCIONARIO:<codigo> - CAIXA: <numero>".
TextoLog textoFalhaFuncionario(const EstadoExportacao& estado, const ParametrosTabela& tabela,
                               const QString& erro, const FalhaEntrada& falha);

// Inside the cfop reload, which has just emptied aliquotaecf too: the tax
// rates are loaded again in the same transaction, so a terminal never sells
// without them, and their version is then current.
void recarregaAliquotas(EstadoExportacao& estado);

} // namespace qv
