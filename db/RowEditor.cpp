#include "db/RowEditor.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identificador.h"
#include "db/Result.h"

#include <QStringList>

namespace qv::db {

RowEditor::RowEditor(Connection& conexao, QString tabela)
    : conexao_(conexao), tabela_(std::move(tabela)) {}

const std::vector<RowEditor::Coluna>& RowEditor::colunas() {
    carregaMetadados();
    return colunas_;
}

void RowEditor::carregaMetadados() {
    if (metadadosCarregados_) return;
    const Result r = conexao_.executa(QStringLiteral(
        "select a.attname, a.atttypid::int8, coalesce(pg_get_expr(d.adbin, d.adrelid), ''),"
        "       coalesce(a.attnum = any(i.indkey::int2[]), false)"
        "  from pg_attribute a"
        "  left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
        "  left join pg_index i on i.indrelid = a.attrelid and i.indisprimary"
        " where a.attrelid = to_regclass(:tabela) and a.attnum > 0 and not a.attisdropped"
        "   and a.attgenerated = ''"
        " order by a.attnum"),
        Params{{QStringLiteral("tabela"), citaIdentificador(tabela_)}});
    if (r.linhas() == 0) throw UsageError(QStringLiteral("Tabela inexistente: %1").arg(tabela_));
    colunas_.clear();
    for (int i = 0; i < r.linhas(); ++i) {
        Coluna c;
        c.nome = r.texto(i, 0);
        c.tipo = unsigned(r.valor(i, 1).toLongLong());
        c.classe = classeDoTipo(c.tipo);
        c.padrao = r.texto(i, 2);
        c.chavePrimaria = r.valor(i, 3).toBool();
        colunas_.push_back(c);
    }
    metadadosCarregados_ = true;
}

int RowEditor::indice(const QString& nome) {
    carregaMetadados();
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

int RowEditor::indiceObrigatorio(const QString& nome) {
    const int i = indice(nome);
    if (i < 0) throw UsageError(QStringLiteral("Coluna inexistente em %1: %2").arg(tabela_, nome));
    return i;
}

void RowEditor::insere() {
    carregaMetadados();
    const size_t n = colunas_.size();
    valores_.assign(n, QVariant());
    alteradas_.assign(n, false);
    chaveOriginal_.clear();
    // The default expressions come from the server's own catalog.
    QStringList expressoes;
    std::vector<size_t> comPadrao;
    for (size_t i = 0; i < n; ++i) {
        if (colunas_[i].padrao.isEmpty()) continue;
        expressoes << colunas_[i].padrao;
        comPadrao.push_back(i);
    }
    if (!expressoes.isEmpty()) {
        const Result r = conexao_.executaSimples(QStringLiteral("select ") + expressoes.join(QLatin1String(", ")));
        for (size_t k = 0; k < comPadrao.size(); ++k) {
            valores_[comPadrao[k]] = r.valor(0, int(k));
            alteradas_[comPadrao[k]] = true;
        }
    }
    estado_ = Estado::Insercao;
}

void RowEditor::carregaLinha(const Result& origem, int linha) {
    const size_t n = colunas_.size();
    valores_.assign(n, QVariant());
    alteradas_.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        const int c = origem.indiceColuna(colunas_[i].nome);
        if (c >= 0) valores_[i] = origem.valor(linha, c);
    }
    chaveOriginal_.clear();
    for (size_t i = 0; i < n; ++i)
        if (colunas_[i].chavePrimaria) chaveOriginal_.push_back(valores_[i]);
}

void RowEditor::edita(const Result& origem, int linha) {
    carregaMetadados();
    if (linha >= origem.linhas()) throw UsageError(QStringLiteral("Nenhuma linha para editar em %1").arg(tabela_));
    carregaLinha(origem, linha);
    estado_ = Estado::Edicao;
}

QVariant RowEditor::valor(const QString& nome) { return valor(indiceObrigatorio(nome)); }

QVariant RowEditor::valor(int coluna) const {
    if (coluna < 0 || size_t(coluna) >= valores_.size())
        throw UsageError(QStringLiteral("Coluna %1 fora da linha").arg(coluna));
    return valores_[size_t(coluna)];
}

void RowEditor::define(const QString& nome, const QVariant& valor) { define(indiceObrigatorio(nome), valor); }

void RowEditor::define(int coluna, const QVariant& valor) {
    if (!ativo()) throw UsageError(QStringLiteral("Nenhuma linha em edição em %1").arg(tabela_));
    if (coluna < 0 || size_t(coluna) >= valores_.size())
        throw UsageError(QStringLiteral("Coluna %1 fora da linha").arg(coluna));
    valores_[size_t(coluna)] = valor;
    alteradas_[size_t(coluna)] = true;
}

bool RowEditor::alterada(int coluna) const {
    return coluna >= 0 && size_t(coluna) < alteradas_.size() && alteradas_[size_t(coluna)];
}

bool RowEditor::algumaAlterada() const {
    for (bool a : alteradas_)
        if (a) return true;
    return false;
}

QString RowEditor::condicaoChave(std::vector<QVariant>& parametros, int primeiro) const {
    QStringList partes;
    size_t k = 0;
    for (const Coluna& c : colunas_) {
        if (!c.chavePrimaria) continue;
        partes << citaIdentificador(c.nome) + QStringLiteral(" = :p%1").arg(primeiro + int(k));
        parametros.push_back(chaveOriginal_.at(k));
        ++k;
    }
    if (partes.isEmpty()) throw UsageError(QStringLiteral("Tabela sem chave primária: %1").arg(tabela_));
    return partes.join(QLatin1String(" and "));
}

void RowEditor::aplica() {
    if (!ativo()) throw UsageError(QStringLiteral("Nenhuma linha em edição em %1").arg(tabela_));
    std::vector<QVariant> parametros;
    QStringList nomes, valores;
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (!alteradas_[i]) continue;
        nomes << citaIdentificador(colunas_[i].nome);
        valores << QStringLiteral(":p%1").arg(parametros.size());
        parametros.push_back(valores_[i]);
    }
    QString sql;
    if (estado_ == Estado::Insercao) {
        sql = nomes.isEmpty()
                  ? QStringLiteral("insert into %1 default values returning *").arg(citaIdentificador(tabela_))
                  : QStringLiteral("insert into %1 (%2) values (%3) returning *")
                        .arg(citaIdentificador(tabela_), nomes.join(QLatin1String(", ")),
                             valores.join(QLatin1String(", ")));
    } else {
        if (nomes.isEmpty()) return; // nothing assigned: nothing to send
        QStringList atribuicoes;
        for (qsizetype i = 0; i < nomes.size(); ++i) atribuicoes << nomes[i] + QLatin1String(" = ") + valores[i];
        const QString onde = condicaoChave(parametros, int(parametros.size()));
        sql = QStringLiteral("update %1 set %2 where %3 returning *")
                  .arg(citaIdentificador(tabela_), atribuicoes.join(QLatin1String(", ")), onde);
    }
    Params p;
    for (size_t i = 0; i < parametros.size(); ++i) p.define(QStringLiteral("p%1").arg(i), parametros[i]);
    const Result r = conexao_.executa(sql, p);
    if (r.linhas() == 0)
        throw UsageError(QStringLiteral("A linha de %1 não existe mais").arg(tabela_));
    carregaLinha(r, 0);
    estado_ = Estado::Edicao;
}

void RowEditor::apaga() {
    if (estado_ != Estado::Edicao) throw UsageError(QStringLiteral("Nenhuma linha gravada para apagar em %1").arg(tabela_));
    std::vector<QVariant> parametros;
    const QString onde = condicaoChave(parametros, 0);
    Params p;
    for (size_t i = 0; i < parametros.size(); ++i) p.define(QStringLiteral("p%1").arg(i), parametros[i]);
    conexao_.executa(QStringLiteral("delete from %1 where %2").arg(citaIdentificador(tabela_), onde), p);
    cancela();
}

void RowEditor::cancela() {
    estado_ = Estado::Inativo;
    valores_.clear();
    alteradas_.clear();
    chaveOriginal_.clear();
}

} // namespace qv::db
