/*
 * Checks the administrator release against a schema database seeded with five employees. It covers
 * listing administrators, checking a password for an employee code, and writing the audit row of a
 * release. Each test builds a fresh LiberacaoAdministrador over the fixture's connection and a
 * clock fixed to one instant, so the audit timestamp can be compared as exact text.
 */
#include "support/TestDatabase.h"

#include "connections/LiberacaoAdministrador.h"
#include "db/Connection.h"
#include "db/Result.h"
#include "platform/Clock.h"

namespace qv::test {
namespace {

// Fixed clock whose time carries 250 milliseconds, which the audit test expects back as the text
// fraction .25.
class RelogioLiberacao : public Clock {
public:
    QDateTime agora() const override {
        return QDateTime(QDate(2026, 12, 12), QTime(23, 59, 58, 250));
    }
};

// Employees: 5 an active administrator, 6 an inactive one, 7 no
// administrator, 8 with the flag NULL, -1 the built-in administrator.
class ImportLiberacaoTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        if (IsSkipped()) return;
        conexao().executa(QStringLiteral(
            "insert into funcionario (codfuncionario, nome, senha, administrador, inativo) values "
            "(5, 'BEATRIZ', 'b123', true, false), (6, 'ANA', 'a123', true, true), (7, 'CARLOS', "
            "'c123', false, false), "
            "(8, 'DANIEL', 'd123', null, false), (-1, 'SUPORTE', 's123', true, false)"));
    }
    LiberacaoAdministrador liberacao() { return LiberacaoAdministrador(conexao(), relogio_); }
    RelogioLiberacao relogio_;
};

// Names come back sorted by name, and employees 7 (not an administrator) and 8 (NULL flag) are
// never listed. Passing true drops ANA, the inactive one.
TEST_F(ImportLiberacaoTest, OnlyAdministratorsAreListedByNameAndInactiveOnesWhenTheStoreHidesThem) {
    auto nomes = [](const std::vector<AdministradorListado>& lista) {
        QStringList n;
        for (const auto& a : lista)
            n << a.nome;
        return n;
    };
    EXPECT_EQ(
        nomes(liberacao().administradores(false)),
        (QStringList{QStringLiteral("ANA"), QStringLiteral("BEATRIZ"), QStringLiteral("SUPORTE")}));
    EXPECT_EQ(nomes(liberacao().administradores(true)),
              (QStringList{QStringLiteral("BEATRIZ"), QStringLiteral("SUPORTE")}));
}

struct CasoSenha {
    long long codfuncionario;
    const char* senha;
    LiberacaoAdministrador::Resultado resultado;
    const char* mensagem;
};

class ImportSenhaTest : public ImportLiberacaoTest,
                        public ::testing::WithParamInterface<CasoSenha> {};

TEST_P(ImportSenhaTest, PasswordCheck) {
    const CasoSenha c = GetParam();
    // Starts at 0 so the check below holds whether a refused call writes 0 or writes nothing; only
    // a Liberado result must set it to the employee code.
    long long liberou = 0;
    const auto r = liberacao().confere(c.codfuncionario, QString::fromUtf8(c.senha), &liberou);
    EXPECT_EQ(r, c.resultado);
    EXPECT_EQ(LiberacaoAdministrador::mensagem(r), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(liberou, r == LiberacaoAdministrador::Resultado::Liberado ? c.codfuncionario : 0);
}

using R = LiberacaoAdministrador::Resultado;
// Passwords are compared case-sensitively, and text that would read as an always-true SQL
// condition is still refused. The unknown codes 0 and 99 get the same result and message as a
// wrong password. An inactive administrator with the right password gets its own result, and
// employee 7 is released although not an administrator.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImportSenhaTest,
    ::testing::Values(CasoSenha{5, "b123", R::Liberado, ""},
                      CasoSenha{5, "B123", R::SenhaIncorreta, "Senha Incorreta!"},
                      CasoSenha{5, "b123' or '1'='1", R::SenhaIncorreta, "Senha Incorreta!"},
                      CasoSenha{0, "b123", R::SenhaIncorreta, "Senha Incorreta!"},
                      CasoSenha{99, "b123", R::SenhaIncorreta, "Senha Incorreta!"},
                      CasoSenha{6, "a123", R::UsuarioInativo, "Usuário Inativo!"},
                      CasoSenha{7, "c123", R::Liberado, ""},
                      CasoSenha{-1, "s123", R::Liberado, ""}));

// Only the built-in employee -1 leaves a row in operacaoadm, and its timestamp is the fixture
// clock's instant.
TEST_F(ImportLiberacaoTest, AuditRowOnlyForTheEmployeeMinusOne) {
    liberacao().registraLiberacao(QStringLiteral("RevezezidiDAR"), QStringLiteral("Fechar"), 5);
    EXPECT_EQ(conexao()
                  .executa(QStringLiteral("select count(*) from operacaoadm"))
                  .valor(0, 0)
                  .toLongLong(),
              0);
    liberacao().registraLiberacao(QStringLiteral("RevezezidiDAR"), QStringLiteral("Fechar"), -1);
    const db::Result r = conexao().executa(QStringLiteral(
        "select formulario, codusuario, dataoperacao::text, tipooperacao from operacaoadm"));
    ASSERT_EQ(r.linhas(), 1);
    EXPECT_EQ(r.texto(0, 0), QStringLiteral("RevezezidiDAR"));
    EXPECT_EQ(r.valor(0, 1).toLongLong(), -1);
    EXPECT_EQ(r.texto(0, 2), QStringLiteral("2026-12-12 23:59:58.25"));
    EXPECT_EQ(r.texto(0, 3), QStringLiteral("Fechar"));
}

} // namespace
} // namespace qv::test
