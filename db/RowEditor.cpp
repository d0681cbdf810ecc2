/*
 * Edits one table row through three states: Inativo, then Insercao through insere or Edicao
 * through edita, back to Edicao after aplica or recebeAplicada, and Inativo again on cancela or
 * apaga. carregaMetadados takes the table description from the connection and picks the key
 * columns. valores_, alteradas_ and pendentes_ are parallel per-column vectors sized from that
 * description. chaveOriginal_ keeps the key as loaded, so UPDATE and DELETE still find the row
 * after its key columns are reassigned. aplica builds positional SQL from the assigned columns and
 * passes the returned row to recebeAplicada.
 */
#include "db/RowEditor.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identificador.h"
#include "db/Result.h"

namespace qv::db {

namespace {
QString posicional(size_t indice) {
    // Placeholders are 1-based: index 0 gives $1, index 2 gives $3.
    return QStringLiteral("$%1").arg(indice + 1);
}
} // namespace

RowEditor::RowEditor(Connection& conexao, QString tabela, QStringList colunasChave)
    : conexao_(conexao), tabela_(std::move(tabela)), colunasChave_(std::move(colunasChave)) {}

const std::vector<RowEditor::Coluna>& RowEditor::colunas() {
    return carregaMetadados().colunas;
}

const DescricaoTabela& RowEditor::carregaMetadados() {
    // A row in the making keeps the description it was built on.
    if (descricao_ && ativo()) return *descricao_;
    // Whenever no row is active, the description is asked for again, so the key columns follow
    // whatever the connection returns now.
    std::shared_ptr<const DescricaoTabela> d = conexao_.descricaoTabela(tabela_);
    std::vector<size_t> chaves;
    // Key names given by the caller take precedence, and any one that is missing is an error
    // rather than a fallback.
    for (const QString& nome : colunasChave_) {
        const int i = d->indice(nome);
        if (i < 0)
            throw UsageError(
                QStringLiteral("Coluna chave inexistente em %1: %2").arg(tabela_, nome));
        chaves.push_back(size_t(i));
    }
    // The chaves.empty() test in each loop condition makes a fallback run only when the earlier
    // choice found nothing. Every primary-key column is taken, so a composite key gives several.
    for (size_t i = 0; chaves.empty() && i < d->colunas.size(); ++i)
        if (d->colunas[i].chavePrimaria) chaves.push_back(i);
    // Without a primary key, identity columns are the key, like a serial one.
    for (size_t i = 0; chaves.empty() && i < d->colunas.size(); ++i)
        if (d->colunas[i].identidade) chaves.push_back(i);
    // The description and the key indices are replaced together, so condicaoChave's indices always
    // point into the description held.
    descricao_ = std::move(d);
    chaves_ = std::move(chaves);
    return *descricao_;
}

int RowEditor::indice(const QString& nome) {
    return carregaMetadados().indice(nome);
}

int RowEditor::indiceObrigatorio(const QString& nome) {
    const int i = indice(nome);
    if (i < 0) throw UsageError(QStringLiteral("Coluna inexistente em %1: %2").arg(tabela_, nome));
    return i;
}

void RowEditor::insere(Padroes padroes) {
    // cancela first makes ativo() false, so carregaMetadados reloads instead of keeping the
    // previous row's description.
    cancela();
    const DescricaoTabela& d = carregaMetadados();
    const size_t n = d.colunas.size();
    valores_.assign(n, QVariant());
    alteradas_.assign(n, false);
    pendentes_.assign(n, false);
    if (padroes == Padroes::NaGravacao) {
        // Columns with a default stay NULL and unassigned but marked pending, so aplica leaves
        // them out and the server fills them.
        for (size_t i = 0; i < n; ++i)
            pendentes_[i] = !d.colunas[i].padrao.isEmpty();
        estado_ = Estado::Insercao;
        return;
    }
    // The default expressions come from the server's own catalog; the
    // statement is the same for every append, so it is prepared once.
    QStringList expressoes;
    std::vector<size_t> comPadrao;
    for (size_t i = 0; i < n; ++i) {
        if (d.colunas[i].padrao.isEmpty()) continue;
        expressoes << d.colunas[i].padrao;
        comPadrao.push_back(i);
    }
    // A table without defaults sends no statement here.
    if (!expressoes.isEmpty()) {
        // One SELECT evaluates every default at once, and result column k holds the k-th default.
        // Defaults on columns 0 and 4 give "select expr0, expr4", which fills valores_[0] from
        // result column 0 and valores_[4] from result column 1.
        const Result r = conexao_.executaPosicional(
            QStringLiteral("select ") + expressoes.join(QLatin1String(", ")), {});
        for (size_t k = 0; k < comPadrao.size(); ++k) {
            valores_[comPadrao[k]] = r.valor(0, int(k));
            // Marked assigned so the INSERT sends the value drawn here instead of drawing the
            // default a second time.
            alteradas_[comPadrao[k]] = true;
        }
    }
    estado_ = Estado::Insercao;
}

void RowEditor::carregaLinha(const Result& origem, int linha) {
    // Needs descricao_ loaded. Columns are matched by the source's case-folded names, and a table
    // column absent from the source stays NULL.
    const size_t n = descricao_->colunas.size();
    valores_.assign(n, QVariant());
    alteradas_.assign(n, false);
    for (size_t i = 0; i < n; ++i) {
        const int c = origem.indiceColuna(descricao_->colunas[i].nome);
        if (c >= 0) valores_[i] = origem.valor(linha, c);
    }
    // The key is captured before any edit, so later define calls on key columns leave the WHERE on
    // the stored key.
    chaveOriginal_.clear();
    for (size_t i : chaves_)
        chaveOriginal_.push_back(valores_[i]);
}

void RowEditor::edita(const Result& origem, int linha) {
    cancela();
    carregaMetadados();
    if (linha >= origem.linhas())
        throw UsageError(QStringLiteral("Nenhuma linha para editar em %1").arg(tabela_));
    carregaLinha(origem, linha);
    estado_ = Estado::Edicao;
}

QVariant RowEditor::valor(const QString& nome) {
    return valor(indiceObrigatorio(nome));
}

QVariant RowEditor::valor(int coluna) const {
    if (coluna < 0 || size_t(coluna) >= valores_.size())
        throw UsageError(QStringLiteral("Coluna %1 fora da linha").arg(coluna));
    return valores_[size_t(coluna)];
}

void RowEditor::define(const QString& nome, const QVariant& valor) {
    define(indiceObrigatorio(nome), valor);
}

void RowEditor::define(int coluna, const QVariant& valor) {
    if (!ativo()) throw UsageError(QStringLiteral("Nenhuma linha em edição em %1").arg(tabela_));
    if (coluna < 0 || size_t(coluna) >= valores_.size())
        throw UsageError(QStringLiteral("Coluna %1 fora da linha").arg(coluna));
    valores_[size_t(coluna)] = valor;
    alteradas_[size_t(coluna)] = true;
    // pendentes_ is empty for an edited row, so this applies only to an appended one.
    if (!pendentes_.empty()) pendentes_[size_t(coluna)] = false;
}

bool RowEditor::alterada(int coluna) const {
    return coluna >= 0 && size_t(coluna) < alteradas_.size() && alteradas_[size_t(coluna)];
}

bool RowEditor::padraoPendente(int coluna) const {
    return coluna >= 0 && size_t(coluna) < pendentes_.size() && pendentes_[size_t(coluna)];
}

// Numbers its placeholders from the current size of parametros and appends the original key
// values, so the WHERE follows the SET: two assigned columns ($1, $2) and a one-column key give
// "key = $3". Throws when no key column was found.
QString RowEditor::condicaoChave(std::vector<QVariant>& parametros) const {
    if (chaves_.empty())
        throw UsageError(
            QStringLiteral("Tabela sem chave primária nem colunas chave: %1").arg(tabela_));
    QStringList partes;
    for (size_t k = 0; k < chaves_.size(); ++k) {
        partes << citaIdentificador(descricao_->colunas[chaves_[k]].nome) + QLatin1String(" = ") +
                      posicional(parametros.size());
        parametros.push_back(chaveOriginal_.at(k));
    }
    return partes.join(QLatin1String(" and "));
}

void RowEditor::aplica() {
    if (!ativo()) throw UsageError(QStringLiteral("Nenhuma linha em edição em %1").arg(tabela_));
    std::vector<QVariant> parametros;
    QStringList nomes, valores;
    bool identidadeSempre = false;
    for (size_t i = 0; i < descricao_->colunas.size(); ++i) {
        // Only assigned columns are sent; in an INSERT the others take the server's defaults.
        if (!alteradas_[i]) continue;
        nomes << citaIdentificador(descricao_->colunas[i].nome);
        valores << posicional(parametros.size());
        parametros.push_back(valores_[i]);
        // One GENERATED ALWAYS identity column among those sent is enough to add OVERRIDING SYSTEM
        // VALUE to the whole INSERT.
        identidadeSempre = identidadeSempre || descricao_->colunas[i].identidadeSempre;
    }
    QString sql;
    if (estado_ == Estado::Insercao) {
        // The value of a GENERATED ALWAYS column was drawn from its own
        // sequence at append; the server accepts it only when told.
        sql = sqlInsercao(nomes, valores, identidadeSempre);
    } else {
        if (nomes.isEmpty()) return; // nothing assigned: nothing to send
        QStringList atribuicoes;
        for (qsizetype i = 0; i < nomes.size(); ++i)
            atribuicoes << nomes[i] + QLatin1String(" = ") + valores[i];
        const QString onde = condicaoChave(parametros);
        // "returning *" brings back the row as the server stored it, for recebeAplicada to reload.
        sql = QStringLiteral("update %1 set %2 where %3 returning *")
                  .arg(citaIdentificador(tabela_), atribuicoes.join(QLatin1String(", ")), onde);
    }
    recebeAplicada(conexao_.executaPosicional(sql, parametros));
}

QString RowEditor::sqlInsercao(const QStringList& nomes, const QStringList& valores,
                               bool identidadeSempre) const {
    const QString tabela = citaIdentificador(tabela_);
    // With nothing assigned the INSERT still adds a row, built wholly from defaults.
    return nomes.isEmpty()
               ? QStringLiteral("insert into %1 default values returning *").arg(tabela)
               : QStringLiteral("insert into %1 (%2)%3 values (%4) returning *")
                     .arg(tabela, nomes.join(QLatin1String(", ")),
                          identidadeSempre ? QStringLiteral(" overriding system value") : QString(),
                          valores.join(QLatin1String(", ")));
}

RowEditor::Comando RowEditor::insercao() const {
    if (estado_ != Estado::Insercao)
        throw UsageError(QStringLiteral("Nenhuma linha nova em %1").arg(tabela_));
    Comando comando;
    QStringList nomes, valores;
    bool identidadeSempre = false;
    for (size_t i = 0; i < descricao_->colunas.size(); ++i) {
        if (!alteradas_[i]) continue;
        // Placeholder names come from the column index (v0, v3 and so on), so they are distinct
        // within one statement.
        const QString nome = QStringLiteral("v%1").arg(i);
        nomes << citaIdentificador(descricao_->colunas[i].nome);
        valores << QLatin1Char(':') + nome;
        comando.parametros.define(nome, valores_[i]);
        identidadeSempre = identidadeSempre || descricao_->colunas[i].identidadeSempre;
    }
    comando.sql = sqlInsercao(nomes, valores, identidadeSempre);
    return comando;
}

void RowEditor::recebeAplicada(const Result& r) {
    if (!ativo()) throw UsageError(QStringLiteral("Nenhuma linha em edição em %1").arg(tabela_));
    // No returned row means the UPDATE's key matched nothing on the server.
    if (r.linhas() == 0)
        throw UsageError(QStringLiteral("A linha de %1 não existe mais").arg(tabela_));
    // Reloading resets alteradas_ and takes the stored key, so the next aplica updates by the key
    // the server holds.
    carregaLinha(r, 0);
    // The defaults are now real values, so no column is pending any more.
    pendentes_.clear();
    estado_ = Estado::Edicao;
}

void RowEditor::apaga() {
    // Only a row loaded or written in Edicao can be deleted; an appended row not yet written
    // cannot.
    if (estado_ != Estado::Edicao)
        throw UsageError(QStringLiteral("Nenhuma linha gravada para apagar em %1").arg(tabela_));
    std::vector<QVariant> parametros;
    const QString onde = condicaoChave(parametros);
    conexao_.executaPosicional(
        QStringLiteral("delete from %1 where %2").arg(citaIdentificador(tabela_), onde),
        parametros);
    // After the delete the editor holds no row.
    cancela();
}

void RowEditor::cancela() {
    estado_ = Estado::Inativo;
    valores_.clear();
    alteradas_.clear();
    pendentes_.clear();
    chaveOriginal_.clear();
}

} // namespace qv::db
