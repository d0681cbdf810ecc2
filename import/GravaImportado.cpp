#include "import/GravaImportado.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/CopiaRegistro.h"
#include "export/ErroExportacao.h"
#include "export/FalhasExportacao.h"
#include "import/AmbienteImportacao.h"
#include "import/ExclusoesImportacao.h"
#include "import/OrigemPdv.h"
#include "import/PassoImportacao.h"
#include "logs/LogArquivo.h"

namespace qv {

QVariant LinhaTerminal::valor(const QString& coluna) const {
    // A row past the end reads as all NULL, as in the record copy.
    if (linha < 0 || linha >= resultado.linhas()) return {};
    return resultado.valor(linha, coluna);
}

void atribui(db::RowEditor& alvo, const QString& coluna, const QVariant& valor) {
    const QVariant atual = alvo.valor(coluna);
    if (atual.isNull() == valor.isNull() && (valor.isNull() || atual.toString() == valor.toString())) return;
    alvo.define(coluna, valor);
}

void EditaOuInsere(const AmbienteImportacao& ambiente, db::RowEditor& alvo, const db::Result& central) {
    try {
        if (central.linhas() <= 0)
            alvo.insere();
        else
            alvo.edita(central, 0);
    } catch (const ErroLog&) {
        throw;
    } catch (const std::exception& erro) {
        registraImportacao(ambiente, QStringLiteral("getCodMovimento"), mensagemDe(erro));
        throw;
    }
}

void preparaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo, const ConsultaCentral& consulta,
                      db::Params chaveCentral, const LinhaTerminal& origem, const QStringList& exclusoes,
                      bool paiNovo) {
    const QVariant codigo = origem.codigo();
    origemPdv::defineParametros(chaveCentral, ambiente.codcaixa, codigo);
    const db::Result central =
        paiNovo ? db::Result()
                : ambiente.central.executa(consulta.sql + origemPdv::condicao(consulta.alias, consulta.chave),
                                           chaveCentral);
    EditaOuInsere(ambiente, alvo, central);
    QString coluna;
    if (!CopiaRegistro(alvo, origem.resultado, origem.linha, comOrigemPdv(exclusoes), &coluna)) {
        alvo.cancela();
        ambiente.avisa(coluna);
        throw ErroColuna(coluna);
    }
    origemPdv::grava(alvo, ambiente.codcaixa, codigo);
}

} // namespace qv
