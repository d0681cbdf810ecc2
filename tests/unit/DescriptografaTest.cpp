/*
 * Checks the Descriptografa text scrambler against fixed results, and checks that scrambling twice
 * with the same key gives back the input. Results are compared as lists of UTF-16 code units, so
 * differences in unprintable characters or surrogate halves show up as numbers in the failure
 * message.
 */
#include "connections/Descriptografa.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

const QString kChave = QStringLiteral("JWQ");

// Writes each UTF-16 code unit as a decimal number followed by a space, so "ab" becomes "97 98 ";
// an empty text gives an empty string.
std::string codigos(const QString& texto) {
    std::string saida;
    for (const QChar c : texto)
        saida += std::to_string(c.unicode()) + ' ';
    return saida;
}

// The table fixes outputs for the key JWQ: where the key is used up and restarts, where a
// character matches its key character, and for code units above 8 bits. An empty text gives an
// empty text, and an empty key returns the text unchanged.
TEST(Descriptografa, ResultadosConhecidos) {
    const struct {
        QString texto;
        QString chave;
        QString esperado;
    } casos[] = {
        {QStringLiteral("abc"), kChave, QStringLiteral("+52")},
        // The key starts over at its first character.
        {QStringLiteral("aaaa"), kChave, QStringLiteral("+60+")},
        {QStringLiteral("926825%"), kChave, QStringLiteral("segredo")},
        // Characters equal to their key character stay; they do not become 0.
        {QStringLiteral("JWQJ"), kChave, QStringLiteral("JWQJ")},
        {QStringLiteral("aWa"), kChave, QStringLiteral("+W0")},
        {QString(QChar(0x00E3)), kChave, QString(QChar(0x00A9))}, // ã -> ©
        {QString(QChar(0x20AC)), kChave, QString(QChar(0x20E6))}, // beyond 8 bits
        {QString(), kChave, QString()},
        {QStringLiteral("abc"), QString(), QStringLiteral("abc")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(codigos(c.texto));
        EXPECT_EQ(codigos(Descriptografa(c.texto, c.chave)), codigos(c.esperado));
    }
}

TEST(Descriptografa, AplicadaDuasVezesDevolveOTexto) {
    const struct {
        QString senha;
        bool mudaAoEmbaralhar;
    } casos[] = {
        {QStringLiteral("K27VARNELT58"), true},
        {QStringLiteral("segredo"), true},
        {QStringLiteral("JWQ"), false},
        {QStringLiteral("JWQJWQJ"), false},
        {QStringLiteral("QJW"), true},
        {QStringLiteral("xWx"), true},
        {QStringLiteral("senha com espaços"), true},
        {QString::fromUtf8("Çãõé€ß"), true},
        {QString::fromUtf8("\xF0\x9F\x99\x82 ok"), true}, // a surrogate pair
        {QStringLiteral("!@#$%^&*()_+{}|:\"<>?"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.senha.toStdString());
        const QString embaralhada = Descriptografa(c.senha, kChave);
        // The scrambled text keeps one code unit per input code unit, so a surrogate pair stays
        // two units long.
        EXPECT_EQ(embaralhada.size(), c.senha.size());
        // Texts made only of the key repeated from its start come back identical, so for those the
        // table expects no change.
        EXPECT_EQ(embaralhada != c.senha, c.mudaAoEmbaralhar);
        EXPECT_EQ(codigos(Descriptografa(embaralhada, kChave)), codigos(c.senha));
    }
}

} // namespace
} // namespace qv
