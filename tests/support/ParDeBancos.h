#pragma once

#include "db/Connection.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace qv::test {

// The server encodings of two databases: the one text comes from and the
// one it goes to.
struct ParCodificacoes {
    const char* origem;
    const char* destino;
};

// SQL_ASCII: older store installations keep Windows-1252 bytes there.
bool codificacaoLegada(const char* codificacao);

// An escape-string literal of exact bytes, independent of any client codec.
QString literalDeBytes(const QByteArray& bytes);

// "SQL_ASCII_para_UTF8", for INSTANTIATE_TEST_SUITE_P.
std::string nomeDoPar(const ::testing::TestParamInfo<ParCodificacoes>& caso);

// Two databases of the pair's encodings, made for each test and dropped
// after it. Without a server the test fails under CI=true and is skipped
// elsewhere.
class ParDeBancosTest : public ::testing::TestWithParam<ParCodificacoes> {
protected:
    void SetUp() override;
    void TearDown() override;

    QString bancoOrigem_, bancoDestino_;
    db::Connection origem_{QStringLiteral("origem")};
    db::Connection destino_{QStringLiteral("destino")};
};

} // namespace qv::test
