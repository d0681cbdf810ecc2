/*
 * Copies table t between two databases whose encodings are set by the test parameter, UTF8 or
 * SQL_ASCII, and checks the target's stored bytes and its decoded text. One test copies row by row
 * through RowEditor, the other in bulk through BulkLoader::copiaEntre. SetUp creates t on both
 * sides and fills the source with each word in the bytes of the source encoding. When both sides
 * are SQL_ASCII, it adds a row of bytes that have no character. confereDestino then compares the
 * hex of each stored value with the bytes expected for the target's encoding.
 */
#include "support/ParDeBancos.h"

#include "db/BulkLoader.h"
#include "db/DbError.h"
#include "db/RowEditor.h"

namespace qv::test {
namespace {

// Older store installations keep Windows-1252 text in SQL_ASCII databases.
// Text copied between two such databases, or between one and a UTF8
// database, arrives as the same characters; between two SQL_ASCII databases
// as the same bytes.
struct Palavra {
    // The word as UTF-8, the form a connection must read back.
    const char* utf8;
    const char* win1252; // the same word in Windows-1252 bytes
};
const Palavra kPalavras[] = {
    {"Função", "Fun\xe7\xe3o"},
    {"Ação", "A\xe7\xe3o"},
    {"Pão de Açúcar", "P\xe3o de A\xe7\xfa"
                      "car"},
    // Bytes 0x80..0x9F hold printable characters in Windows-1252, not in Latin-1.
    {"Preço € 5 — “ok”", "Pre\xe7o \x80 5 \x97 \x93ok\x94"},
};
// Bytes no code page gives a character: between two SQL_ASCII databases they
// must survive as they are.
const char kBytesSemCaractere[] = "\x81\x8d\x8f\x90\x9d \xff\xfe";

// Chooses by codificacaoLegada: the Windows-1252 bytes for a legacy encoding, the UTF-8 bytes
// otherwise.
QByteArray bytesDe(const Palavra& p, const char* codificacao) {
    return codificacaoLegada(codificacao) ? QByteArray(p.win1252) : QByteArray(p.utf8);
}

class CodificacaoTest : public ParDeBancosTest {
protected:
    void SetUp() override {
        ParDeBancosTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The same definition on both sides, so columns match by name in either copy.
        const QString ddl =
            QStringLiteral("create table t (cod int primary key, nome text, rotulo varchar(40))");
        origem_.executa(ddl);
        destino_.executa(ddl);
        // %2 appears twice, so nome (text) and rotulo (varchar) get the same bytes; literalDeBytes
        // writes the raw bytes as an SQL literal.
        for (size_t i = 0; i < linhas(); ++i)
            origem_.executaSimples(QStringLiteral("insert into t values (%1, %2, %2)")
                                       .arg(i)
                                       .arg(literalDeBytes(bytesOrigem(i))));
    }
    bool entreLegados() const {
        return codificacaoLegada(GetParam().origem) && codificacaoLegada(GetParam().destino);
    }
    // E.g. with the four words, 4 rows, or 5 when both databases are SQL_ASCII.
    size_t linhas() const { return std::size(kPalavras) + (entreLegados() ? 1 : 0); }
    QByteArray bytesOrigem(size_t i) const {
        return i < std::size(kPalavras) ? bytesDe(kPalavras[i], GetParam().origem)
                                        : QByteArray(kBytesSemCaractere);
    }
    QByteArray bytesEsperados(size_t i) const {
        return i < std::size(kPalavras) ? bytesDe(kPalavras[i], GetParam().destino)
                                        : QByteArray(kBytesSemCaractere);
    }

    // What the target stores, byte for byte, and what its connection reads.
    void confereDestino() {
        // convert_to with the database's own encoding returns the stored bytes, hex-encoded, so
        // the check sees bytes and not the client's decoding; the last column is nome as the
        // connection decodes it.
        const db::Result r = destino_.executa(QStringLiteral(
            "select cod, encode(convert_to(nome, getdatabaseencoding()), 'hex'),"
            " encode(convert_to(rotulo, getdatabaseencoding()), 'hex'), nome from t order by cod"));
        ASSERT_EQ(size_t(r.linhas()), linhas());
        for (int i = 0; i < r.linhas(); ++i) {
            SCOPED_TRACE(i);
            const QString hex = QString::fromLatin1(bytesEsperados(size_t(i)).toHex());
            EXPECT_EQ(r.texto(i, 1).toStdString(), hex.toStdString());
            EXPECT_EQ(r.texto(i, 2).toStdString(), hex.toStdString());
            const QString lido = r.valor(i, 3).toString();
            // A replacement character would mean the client failed to decode the stored bytes.
            EXPECT_FALSE(lido.contains(QChar::ReplacementCharacter));
            // The extra row has no UTF-8 form, so it is checked by its bytes only.
            if (size_t(i) < std::size(kPalavras)) {
                EXPECT_EQ(lido.toStdString(), std::string(kPalavras[i].utf8));
            }
        }
    }
};

TEST_P(CodificacaoTest, RowCopyThroughTheRowEditorKeepsTheCharacters) {
    const db::Result fonte = origem_.executa(QStringLiteral("select * from t order by cod"));
    db::RowEditor ed(destino_, QStringLiteral("t"));
    for (int i = 0; i < fonte.linhas(); ++i) {
        // Each source row is a new insert: every column is set by name, then aplica writes the
        // row.
        ed.insere();
        for (int c = 0; c < fonte.colunas(); ++c)
            ed.define(fonte.nomeColuna(c), fonte.valor(i, c));
        ed.aplica();
    }
    confereDestino();
}

TEST_P(CodificacaoTest, BulkCopyKeepsTheCharactersAndRestoresTheClientEncoding) {
    // copiaEntre returns the number of rows copied, which must equal every source row.
    EXPECT_EQ(db::BulkLoader::copiaEntre(origem_, QStringLiteral("select * from t"), destino_,
                                         QStringLiteral("t")),
              qint64(linhas()));
    confereDestino();
    // After the copy, each connection's client_encoding must again match its own codificacao: UTF8
    // for Utf8, WIN1252 otherwise.
    for (db::Connection* c : {&origem_, &destino_})
        EXPECT_EQ(c->executa(QStringLiteral("show client_encoding")).texto(0, 0),
                  c->codificacao() == db::CodificacaoTexto::Utf8 ? QStringLiteral("UTF8")
                                                                 : QStringLiteral("WIN1252"))
            << c->nome().toStdString();
}

// Four pairs: each encoding with itself and each mixed direction; nomeDoPar names each instance.
INSTANTIATE_TEST_SUITE_P(Pares, CodificacaoTest,
                         ::testing::Values(ParCodificacoes{"UTF8", "UTF8"},
                                           ParCodificacoes{"SQL_ASCII", "SQL_ASCII"},
                                           ParCodificacoes{"SQL_ASCII", "UTF8"},
                                           ParCodificacoes{"UTF8", "SQL_ASCII"}),
                         nomeDoPar);

} // namespace
} // namespace qv::test
