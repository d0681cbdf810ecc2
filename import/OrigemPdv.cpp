/*
 * Builds the select that finds a terminal row's central copy, by its origin columns or by its
 * match key, and writes those origin columns onto the central row.
 */
#include "import/OrigemPdv.h"

#include "import/GravaImportado.h"

namespace qv::origemPdv {

namespace {

// Names come from the steps' own tables, never from data.
QString legada(const QString& alias, const ChaveCentral& chave, db::Params& parametros) {
    // For example, alias o with key {codmovimentoacumulado 12, datahoraaberutra null} gives
    // "o.codmovimentoacumulado = :codmovimentoacumulado and o.datahoraaberutra is null", binding
    // only codmovimentoacumulado.
    QStringList partes;
    for (const auto& [coluna, valor] : chave) {
        if (valor.isNull()) {
            partes << QStringLiteral("%1.%2 is null").arg(alias, coluna);
            continue;
        }
        partes << QStringLiteral("%1.%2 = :%2").arg(alias, coluna);
        parametros.define(coluna, valor);
    }
    return partes.join(QStringLiteral(" and "));
}

} // namespace

Busca busca(const ConsultaCentral& consulta, const ChaveCentral& chave, long long codcaixa,
            const QVariant& codigo) {
    Busca b;
    b.parametros.define(colunaCaixa(), codcaixa);
    b.parametros.define(colunaCodigo(), codigo);
    const QString& a = consulta.alias;
    const QString propria =
        QStringLiteral("%1.pdv_codcaixa = :pdv_codcaixa and %1.pdv_codigo = :pdv_codigo").arg(a);
    const QString chaveLegada = legada(a, chave, b.parametros);
    const QString inicio = QStringLiteral("select * from %1 %2 where ").arg(consulta.tabela, a);
    // Selects rows of the match key only, ordered so this terminal row's own copy sorts first (its
    // "is not true" is false), then by lowest key.
    if (consulta.umaPorChave)
        b.sql = inicio + chaveLegada +
                QStringLiteral(" order by (%1) is not true, %2.%3 limit 1")
                    .arg(propria, a, consulta.chave);
    else
        // Two arms, each served by an index: the unique one on the origin
        // and the one on the match key.
        b.sql = inicio +
                QStringLiteral(
                    "(%1) or (%2.pdv_codigo is null and %3) order by %2.pdv_codigo is null, %2.%4 "
                    "limit 1")
                    .arg(propria, a, chaveLegada, consulta.chave);
    return b;
}

void grava(db::RowEditor& alvo, long long codcaixa, const QVariant& codigo) {
    // A null terminal code writes neither column, so the pair is never half set.
    if (codigo.isNull()) return;
    atribui(alvo, colunaCaixa(), codcaixa);
    atribui(alvo, colunaCodigo(), codigo);
}

} // namespace qv::origemPdv
