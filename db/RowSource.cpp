/*
 * Splits a stored SELECT once, at construction, into the forms it is opened with. localizaWhere
 * lexes the text, tracking parenthesis depth, to find the span of the top-level WHERE clause, or
 * where one would go. The constructor builds semWhere_ by cutting that span out. When a key column
 * is given, it also builds comChave_ and comChaves_ by putting a key filter in its place. The abre
 * methods only pick one of these strings and pass it, with the parameters, to the connection.
 */
#include "db/RowSource.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlLexer.h"

#include <QRegularExpression>
#include <QStringList>

namespace qv::db {

namespace {
// Key words that end a WHERE condition at the statement's own level.
bool fechaWhere(QStringView palavra) {
    static const char* const kPalavras[] = {"group",     "having", "order", "limit",
                                            "offset",    "window", "for",   "union",
                                            "intersect", "except", "fetch"};
    for (const char* p : kPalavras)
        if (palavra.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

RowSource::RowSource(Connection& conexao, QString sql, QString colunaChave)
    : conexao_(conexao), sql_(std::move(sql)), colunaChave_(std::move(colunaChave)) {
    // The key column is pasted into the SQL unquoted, so it must be a plain identifier or one
    // qualified by a single dot.
    static const QRegularExpression kNome(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!colunaChave_.isEmpty() && !kNome.match(colunaChave_).hasMatch())
        throw UsageError(QStringLiteral("Coluna chave inválida: %1").arg(colunaChave_));
    const Trecho t = localizaWhere();
    semWhere_ = sql_.left(t.inicio);
    // Text after the condition, such as an ORDER BY, is set apart by a space from what came before
    // WHERE.
    if (t.fim < sql_.size()) semWhere_ += QLatin1Char(' ') + sql_.mid(t.fim);
    if (colunaChave_.isEmpty()) return;
    // The whole original condition is replaced: "select * from t where a > 1 order by b" with key
    // id becomes "select * from t where id = :qv_chave order by b".
    comChave_ = comFiltro(t, QStringLiteral("where %1 = :qv_chave ").arg(colunaChave_));
    comChaves_ = comFiltro(
        t, QStringLiteral("where %1 = any(cast(:qv_chaves as bigint[])) ").arg(colunaChave_));
}

QString RowSource::comFiltro(const Trecho& t, const QString& filtro) const {
    QString sql = sql_.left(t.inicio);
    // Guards against gluing the filter onto the preceding word.
    if (!sql.isEmpty() && !sql.back().isSpace()) sql += QLatin1Char(' ');
    return sql + filtro + sql_.mid(t.fim);
}

RowSource::Trecho RowSource::localizaWhere() const {
    SqlLexer lexer(sql_);
    int nivel = 0;
    Trecho t;
    qsizetype fimCodigo = 0; // end of the last token that is not blank, comment or ';'
    for (SqlLexer::Token tok = lexer.next(); tok.kind != SqlLexer::Kind::End; tok = lexer.next()) {
        const QStringView texto = lexer.text(tok);
        if (tok.kind == SqlLexer::Kind::Symbol) {
            if (texto == u"(") ++nivel;
            if (texto == u")") --nivel;
        }
        if (tok.kind == SqlLexer::Kind::Word && nivel == 0) {
            if (t.inicio < 0 && texto.compare(QLatin1String("where"), Qt::CaseInsensitive) == 0) {
                t.inicio = tok.begin;
                continue;
            }
            // A closing word with no WHERE before it marks where one would go: both ends sit on
            // that word, so the span is empty.
            if (fechaWhere(texto)) {
                if (t.inicio < 0) t.inicio = tok.begin;
                t.fim = tok.begin;
                return t;
            }
        }
        if (tok.kind != SqlLexer::Kind::Space && tok.kind != SqlLexer::Kind::Comment &&
            !(tok.kind == SqlLexer::Kind::Symbol && texto == u";"))
            fimCodigo = tok.end;
    }
    // Without a closing word, the span runs to the end of the last code token, so a trailing ';'
    // or comment stays after the inserted filter.
    if (t.inicio < 0) t.inicio = fimCodigo;
    t.fim = fimCodigo;
    return t;
}

const QString& RowSource::sqlComChave() const {
    if (colunaChave_.isEmpty())
        throw UsageError(QStringLiteral("Fonte de linhas sem coluna chave"));
    return comChave_;
}

const QString& RowSource::sqlComChaves() const {
    // Called only for its throw when there is no key column; its result is discarded.
    sqlComChave();
    return comChaves_;
}

Result RowSource::abre(const Params& parametros) const {
    return conexao_.executa(sql_, parametros);
}

Result RowSource::abreTudo(const Params& parametros) const {
    return conexao_.executa(semWhere_, parametros);
}

Result RowSource::abrePorChave(long long chave, const Params& parametros) const {
    Params comChave = parametros;
    comChave.define(QStringLiteral("qv_chave"), chave);
    return conexao_.executa(sqlComChave(), comChave);
}

Result RowSource::abrePorChaves(const std::vector<long long>& chaves,
                                const Params& parametros) const {
    QStringList numeros;
    numeros.reserve(qsizetype(chaves.size()));
    for (long long chave : chaves)
        numeros << QString::number(chave);
    Params comChaves = parametros;
    comChaves.define(QStringLiteral("qv_chaves"),
                     QLatin1Char('{') + numeros.join(QLatin1Char(',')) + QLatin1Char('}'));
    return conexao_.executa(sqlComChaves(), comChaves);
}

} // namespace qv::db
