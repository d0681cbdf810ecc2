/*
 * Checks how RowSource rewrites a SELECT's text around a key column. sqlSemWhere drops the
 * statement's own WHERE clause. sqlComChave puts "where <key> = :qv_chave" in its place, or before
 * a trailing GROUP BY, ORDER BY or semicolon when there is none. Only the text is built, so the
 * Connection is never opened. A second test checks that key names other than a plain or one-dot
 * qualified identifier are refused with UsageError, and so is asking for the keyed text when no
 * key was given.
 */
#include "db/RowSource.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace qv::db {
namespace {

// One rewrite case: the input SQL, the key column, and the two texts expected from it, compared
// exactly, blanks included.
struct Caso {
    const char* sql;
    const char* chave;
    const char* semWhere;
    const char* comChave;
};

// The expected texts keep the blanks that surrounded the removed clause. With no WHERE, a blank is
// inserted before a trailing semicolon, as in "select * from setor ;". The added "where" is
// lowercase even inside an uppercase statement.
const Caso kCasos[] = {
    {"select * from produto where codproduto = 0", "codproduto", "select * from produto ",
     "select * from produto where codproduto = :qv_chave "},
    {"select * from setor", "codsetor", "select * from setor",
     "select * from setor where codsetor = :qv_chave "},
    {"select * from setor;", "codsetor", "select * from setor ;",
     "select * from setor where codsetor = :qv_chave ;"},
    {"select codigo, deletado from offline_x where id > 0 group by 1,2 order by 2 desc", "codigo",
     "select codigo, deletado from offline_x  group by 1,2 order by 2 desc",
     "select codigo, deletado from offline_x where codigo = :qv_chave group by 1,2 order by 2 "
     "desc"},
    {"select c.codcliente, sum(r.valor) from cliente c left join contasareceber r on r.codcliente "
     "= c.codcliente\n"
     "where c.codcliente = 0\ngroup by c.codcliente",
     "c.codcliente",
     "select c.codcliente, sum(r.valor) from cliente c left join contasareceber r on r.codcliente "
     "= c.codcliente\n"
     " group by c.codcliente",
     "select c.codcliente, sum(r.valor) from cliente c left join contasareceber r on r.codcliente "
     "= c.codcliente\n"
     "where c.codcliente = :qv_chave group by c.codcliente"},
    // WHERE inside a subquery, a string and a comment is not the statement's own.
    {"select *, (select max(id) from t2 where t2.a = t1.a group by a) from t1 /* where */ where "
     "t1.x <> 'where' order by 1",
     "t1.id",
     "select *, (select max(id) from t2 where t2.a = t1.a group by a) from t1 /* where */  order "
     "by 1",
     "select *, (select max(id) from t2 where t2.a = t1.a group by a) from t1 /* where */ where "
     "t1.id = :qv_chave order by 1"},
    {"SELECT * FROM caixa WHERE codcaixa = 0 ORDER BY numerocaixa", "codcaixa",
     "SELECT * FROM caixa  ORDER BY numerocaixa",
     "SELECT * FROM caixa where codcaixa = :qv_chave ORDER BY numerocaixa"},
};

TEST(RowSourceText, WhereIsRemovedOrReplacedAtTheStatementsOwnLevel) {
    Connection c; // never connected: only the text is built
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.sql);
        // The RowSource is const, so both texts come from const accessors and reading one does not
        // change the other.
        const RowSource fonte(c, QString::fromUtf8(caso.sql), QString::fromUtf8(caso.chave));
        EXPECT_EQ(fonte.sqlSemWhere(), QString::fromUtf8(caso.semWhere));
        EXPECT_EQ(fonte.sqlComChave(), QString::fromUtf8(caso.comChave));
    }
}

TEST(RowSourceText, KeyColumnMustBeAPlainOrQualifiedName) {
    Connection c;
    // One name per rule: a statement separator, three dotted parts, an embedded blank, and a
    // quoted identifier.
    for (const char* ruim : {"1; drop table x", "a.b.c", "cod cliente", "\"x\""})
        EXPECT_THROW(RowSource(c, QStringLiteral("select 1"), QString::fromLatin1(ruim)),
                     UsageError)
            << ruim;
    // Constructing without a key is allowed. Only asking for the keyed text throws.
    EXPECT_THROW(RowSource(c, QStringLiteral("select 1")).sqlComChave(), UsageError);
}

} // namespace
} // namespace qv::db
