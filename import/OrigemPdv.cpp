#include "import/OrigemPdv.h"

#include "db/Params.h"
#include "import/GravaImportado.h"

namespace qv::origemPdv {

QString condicao(const QString& alias, const QString& chave) {
    return QStringLiteral(" and (%1.pdv_codigo is null or (%1.pdv_codcaixa = :pdv_codcaixa and %1.pdv_codigo = "
                          ":pdv_codigo)) order by %1.pdv_codigo is null, %1.%2")
        .arg(alias, chave);
}

void defineParametros(db::Params& parametros, long long codcaixa, const QVariant& codigo) {
    parametros.define(colunaCaixa(), codcaixa);
    parametros.define(colunaCodigo(), codigo);
}

void grava(db::RowEditor& alvo, long long codcaixa, const QVariant& codigo) {
    atribui(alvo, colunaCaixa(), codcaixa);
    atribui(alvo, colunaCodigo(), codigo);
}

} // namespace qv::origemPdv
