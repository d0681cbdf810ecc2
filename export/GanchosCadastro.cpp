/*
 * Holds the per-table hooks for register data. One is a write-time floor for numeroinicionf, two
 * format the failure text for cliente and funcionario, and one reloads the tax rates from inside
 * the cfop reload.
 */
#include "export/GanchosCadastro.h"

#include "db/ClasseTipo.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/EstadoExportacao.h"
#include "export/RecargaCompleta.h"
#include "export/TabelasExportacao.h"

namespace qv {

void pisoNumeroInicioNf(db::RowEditor& alvo, const db::Result& central, int linha) {
    const QString coluna = QStringLiteral("numeroinicionf");
    const int k = central.indiceColuna(coluna);
    // When either the central result or the terminal row lacks the column, there is nothing to
    // floor.
    if (k < 0 || alvo.indice(coluna) < 0) return;
    const qlonglong valorCentral =
        db::lerNaClasse(central.valor(linha, k), db::ClasseTipo::Inteiro, coluna).toLongLong();
    const qlonglong valorTerminal =
        db::lerNaClasse(alvo.valor(coluna), db::ClasseTipo::Inteiro, coluna).toLongLong();
    // Both values are read in the integer class. For example, central 100 and terminal 250 keep
    // 250, while central 300 replaces it.
    if (valorCentral > valorTerminal) alvo.define(coluna, valorCentral);
}

TextoLog textoFalhaCliente(const EstadoExportacao& estado, const ParametrosTabela&,
                           const QString& erro, const FalhaEntrada& falha) {
    return {QStringLiteral("ExportaCliente - Caixa:") + estado.ambiente.numerocaixa,
            QStringLiteral("CodClienteExportando: %1 : ").arg(falha.temChave ? falha.codigo : 0) +
                erro};
}

TextoLog textoFalhaFuncionario(const EstadoExportacao& estado, const ParametrosTabela&,
                               const QString& erro, const FalhaEntrada& falha) {
    QString codigo;
    // The central row's own codfuncionario is preferred when that row is in range, then the
    // failure's key; otherwise the code stays empty.
    if (falha.central && falha.linha < falha.central->linhas())
        codigo = falha.central->texto(
            falha.linha, falha.central->indiceColuna(QStringLiteral("codfuncionario")));
    else if (falha.temChave)
        codigo = QString::number(falha.codigo);
    return {QStringLiteral("ExportaFuncionario"), erro + QStringLiteral(" - CODFUNCIONARIO:") +
                                                      codigo + QStringLiteral(" - CAIXA: ") +
                                                      estado.ambiente.numerocaixa};
}

void recarregaAliquotas(EstadoExportacao& estado) {
    const ParametrosTabela& aliquotas = parametrosDe(Versao::AliquotaEcf);
    // Writes every row of the central aliquotaecf table to the terminal.
    gravaTodas(estado, aliquotas, abreCentralInteira(estado, aliquotas), true);
    // The held version moves only on firm maxima; otherwise it keeps its old value, and
    // exportaTabela sees it below the maximum on a later cycle.
    if (estado.maximos.firme(Versao::AliquotaEcf))
        estado.versoes[Versao::AliquotaEcf] = estado.maximos.valores[Versao::AliquotaEcf];
}

} // namespace qv
