#include "import/GravaImportado.h"

#include "db/Connection.h"
#include "db/DataHora.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "export/CopiaRegistro.h"
#include "export/ErroExportacao.h"
#include "import/AmbienteImportacao.h"
#include "import/ExclusoesImportacao.h"
#include "import/OrigemPdv.h"
#include "import/PassoImportacao.h"
#include "platform/Erro.h"

namespace qv {

namespace {

// Any value the column's class does not read as empty.
QVariant foraDoVazio(db::ClasseTipo classe) {
    switch (classe) {
    case db::ClasseTipo::Inteiro:
        return 1;
    case db::ClasseTipo::Logico:
        return true;
    case db::ClasseTipo::Flutuante:
        return 1.0;
    case db::ClasseTipo::DataHora:
        return QVariant::fromValue(db::DataHora::infinito(db::DataHora::Tipo::Carimbo, true));
    case db::ClasseTipo::Bytes:
        return QByteArray("-");
    default:
        return QStringLiteral("-");
    }
}

// A new row's defaults come from its INSERT, so until then such a column
// reads as NULL and the copy passes over a terminal value that its class
// reads the same way (NULL, an empty text, 0, false). Compared with the
// default itself (a fresh key, the clock, -1) that value would have been
// written; so those columns are moved off the empty value and copied again,
// by the copy's own rule. The rest of the row compares equal and is left.
bool copiaSobrePadroes(db::RowEditor& alvo, const LinhaTerminal& origem,
                       const QStringList& exclusoes, QString* coluna) {
    const auto& colunas = alvo.colunas();
    bool algum = false;
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (!alvo.padraoPendente(int(i)) ||
            exclusoes.contains(colunas[i].nome, Qt::CaseInsensitive) ||
            origem.resultado.indiceColuna(colunas[i].nome) < 0)
            continue;
        alvo.define(int(i), foraDoVazio(colunas[i].classe));
        algum = true;
    }
    return !algum || CopiaRegistro(alvo, origem.resultado, origem.linha, exclusoes, coluna);
}

} // namespace

QVariant LinhaTerminal::valor(const QString& coluna) const {
    // A row past the end reads as all NULL, as in the record copy.
    if (linha < 0 || linha >= resultado.linhas()) return {};
    return resultado.valor(linha, coluna);
}

void atribui(db::RowEditor& alvo, const QString& coluna, const QVariant& valor) {
    const int i = alvo.indice(coluna);
    const QVariant atual = alvo.valor(coluna);
    // A default still to come is no value to compare with.
    if (!alvo.padraoPendente(i) && atual.isNull() == valor.isNull() &&
        (valor.isNull() || atual.toString() == valor.toString()))
        return;
    alvo.define(i, valor);
}

void EditaOuInsere(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                   const db::Result& central) {
    try {
        if (central.linhas() <= 0)
            alvo.insere(db::RowEditor::Padroes::NaGravacao);
        else
            alvo.edita(central, 0);
    } catch (const std::exception& erro) {
        registraImportacao(ambiente, QStringLiteral("getCodMovimento"), mensagemDe(erro));
        throw;
    }
}

void encontraImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                       const ConsultaCentral& consulta, const ChaveCentral& chave,
                       const LinhaTerminal& origem, bool paiNovo) {
    db::Result central;
    if (!paiNovo) {
        const origemPdv::Busca busca =
            origemPdv::busca(consulta, chave, ambiente.codcaixa, origem.codigo());
        central = ambiente.central.executa(busca.sql, busca.parametros);
    }
    EditaOuInsere(ambiente, alvo, central);
}

void copiaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                    const LinhaTerminal& origem, const QStringList& exclusoes, bool avisaColuna) {
    QString coluna;
    const QStringList semCopia = comOrigemPdv(exclusoes);
    if (!CopiaRegistro(alvo, origem.resultado, origem.linha, semCopia, &coluna) ||
        (alvo.emInsercao() && !copiaSobrePadroes(alvo, origem, semCopia, &coluna))) {
        alvo.cancela();
        if (avisaColuna) ambiente.avisa(coluna);
        throw ErroColuna(coluna);
    }
    origemPdv::grava(alvo, ambiente.codcaixa, origem.codigo());
}

void preparaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo,
                      const ConsultaCentral& consulta, const ChaveCentral& chave,
                      const LinhaTerminal& origem, const QStringList& exclusoes, bool paiNovo,
                      bool avisaColuna) {
    encontraImportado(ambiente, alvo, consulta, chave, origem, paiNovo);
    copiaImportado(ambiente, alvo, origem, exclusoes, avisaColuna);
}

void aplicaImportado(const AmbienteImportacao& ambiente, db::RowEditor& alvo) {
    try {
        alvo.aplica();
    } catch (const db::SqlError& erro) {
        if (erro.violacaoUnica())
            registraImportacao(
                ambiente, QStringLiteral("RegistroDuplicado"),
                QStringLiteral("ERRO DO PROGRAMA: segunda cópia central recusada (tabela %1, caixa "
                               "%2, código no "
                               "caixa %3); a linha do caixa já tem cópia central que a importação "
                               "não encontrou - %4")
                    .arg(alvo.tabela(), alvo.valor(origemPdv::colunaCaixa()).toString(),
                         alvo.valor(origemPdv::colunaCodigo()).toString(), erro.mensagem()));
        throw;
    }
}

} // namespace qv
