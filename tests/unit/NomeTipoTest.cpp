/*
 * Tests that type names in the form MSVC prints them are rewritten to the spelling used in source
 * code. The class, struct, enum and union prefixes are dropped only as whole words, and the
 * anonymous-namespace marker is rewritten. Also tests that nomeTipo gives the fully qualified name
 * for types in this build.
 */
#include "platform/NomeTipo.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Sits in an anonymous namespace so the last test can check how that namespace is spelled.
struct Local {};

} // namespace

namespace nomes {
class Entidade {};
template <class T> struct Caixa {};
} // namespace nomes

// The raw strings are fed in directly, so these cases run on any compiler.
TEST(NomeTipo, FormaDoMsvcComoOCodigoEscreve) {
    const struct {
        const char* bruto;
        const char* esperado;
    } casos[] = {
        {"class qv::TPrograma", "qv::TPrograma"},
        {"struct qv::nomes::Caixa<class qv::nomes::Entidade>",
         "qv::nomes::Caixa<qv::nomes::Entidade>"},
        {"class std::map<int,class qv::X,struct std::less<int>,class std::allocator<struct "
         "std::pair<int const ,"
         "class qv::X> > >",
         "std::map<int,qv::X,std::less<int>,std::allocator<std::pair<int const ,qv::X> > >"},
        {"enum qv::TTipoAlerta", "qv::TTipoAlerta"},
        {"union qv::U", "qv::U"},
        {"struct qv::`anonymous namespace'::Local", "qv::(anonymous namespace)::Local"},
        // Names that merely end in one of the words keep it.
        {"class qv::subclass", "qv::subclass"},
        {"class qv::Minhaclass<int>", "qv::Minhaclass<int>"},
        {"int", "int"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bruto);
        EXPECT_EQ(nomeTipoDeMsvc(QString::fromLatin1(c.bruto)).toStdString(), c.esperado);
    }
}

TEST(NomeTipo, NomeQualificadoDestaCompilacao) {
    EXPECT_EQ(nomeTipo(typeid(nomes::Entidade)).toStdString(), "qv::nomes::Entidade");
    EXPECT_EQ(nomeTipo(typeid(nomes::Caixa<int>)).toStdString(), "qv::nomes::Caixa<int>");
    EXPECT_EQ(nomeTipo(typeid(Local)).toStdString(), "qv::(anonymous namespace)::Local");
}

} // namespace qv
