/*
 * Wraps one libpq result and reads its cells, decoding names and text with the codec given at
 * construction. Column access goes through verifica, which throws UsageError when there is no
 * result or the column is out of range. nulo adds the upper row bound, and texto and valor call
 * nulo first, so every cell read is bounds-checked. Lookups by name go through indices_, a
 * case-folded map built on first use and then reused for every later row.
 */
#include "db/Result.h"

#include "db/DbError.h"
#include "db/ErroValorInvalido.h"
#include "db/PgHandles.h"

namespace qv::db {

void Result::Deleter::operator()(pg_result* r) const noexcept {
    PQclear(r);
}

Result::Result() = default;
Result::Result(pg_result* resultado, CodificacaoTexto codificacao)
    : resultado_(resultado), codificacao_(codificacao) {}
Result::~Result() = default;
Result::Result(Result&&) noexcept = default;
Result& Result::operator=(Result&&) noexcept = default;

int Result::linhas() const {
    // A default-constructed or moved-from Result holds no result and reads as zero rows and zero
    // columns.
    return resultado_ ? PQntuples(resultado_.get()) : 0;
}
int Result::colunas() const {
    return resultado_ ? PQnfields(resultado_.get()) : 0;
}

QString Result::nomeColuna(int coluna) const {
    // Row 0 is passed only to satisfy verifica's row check; here only the column is tested.
    verifica(0, coluna);
    const char* nome = PQfname(resultado_.get(), coluna);
    return decodificaTexto(codificacao_, nome, qsizetype(qstrlen(nome)));
}

int Result::indiceColuna(const QString& nome) const {
    // Filled from the last column backwards, so when two names fold alike the lower index is
    // inserted last and wins: "Id" at 0 and "id" at 3 both map to 0.
    if (indices_.isEmpty())
        for (int c = colunas() - 1; c >= 0; --c)
            indices_.insert(nomeColuna(c).toCaseFolded(), c);
    return indices_.value(nome.toCaseFolded(), -1);
}

unsigned Result::tipoColuna(int coluna) const {
    verifica(0, coluna);
    return PQftype(resultado_.get(), coluna);
}

ClasseTipo Result::classeColuna(int coluna) const {
    return classeDoTipo(tipoColuna(coluna));
}

bool Result::nulo(int linha, int coluna) const {
    verifica(linha, coluna);
    // verifica rejects only a negative row; the upper bound is checked here.
    if (linha >= linhas())
        throw UsageError(QStringLiteral("Linha %1 fora do resultado").arg(linha));
    return PQgetisnull(resultado_.get(), linha, coluna) != 0;
}

QString Result::texto(int linha, int coluna) const {
    if (nulo(linha, coluna)) return {};
    return decodificaTexto(codificacao_, PQgetvalue(resultado_.get(), linha, coluna),
                           PQgetlength(resultado_.get(), linha, coluna));
}

QVariant Result::valor(int linha, int coluna) const {
    if (nulo(linha, coluna)) return {};
    try {
        return valorDoTexto(tipoColuna(coluna), PQgetvalue(resultado_.get(), linha, coluna),
                            PQgetlength(resultado_.get(), linha, coluna), codificacao_);
    } catch (const ErroValorInvalido& e) {
        // The conversion error is raised again with the column's name attached.
        throw e.naColuna(nomeColuna(coluna));
    }
}

QVariant Result::valor(int linha, const QString& coluna) const {
    const int indice = indiceColuna(coluna);
    if (indice < 0) throw UsageError(QStringLiteral("Coluna inexistente: %1").arg(coluna));
    return valor(linha, indice);
}

long long Result::afetadas() const {
    if (!resultado_) return 0;
    // PQcmdTuples gives an empty string for commands without a row count, which toLongLong turns
    // into 0.
    return QByteArray(PQcmdTuples(resultado_.get())).toLongLong();
}

void Result::verifica(int linha, int coluna) const {
    if (!resultado_ || coluna < 0 || coluna >= colunas() || linha < 0)
        throw UsageError(QStringLiteral("Coluna %1 fora do resultado").arg(coluna));
}

} // namespace qv::db
