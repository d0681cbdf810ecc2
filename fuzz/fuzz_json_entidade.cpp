// Arbitrary bytes through the entity JSON reader and writer. Each check is a
// property the callers rely on; a broken one aborts, so libFuzzer keeps the
// input. The sanitizers catch any read past the text.

#include "persistence/DataJson.h"
#include "persistence/LeitorJson.h"
#include "persistence/TPrograma.h"
#include "platform/Erro.h"
#include "tests/unit/EntidadeTiposTest.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A parsed tree written out reads back as the same tree, and writing is
// stable.
void CheckArvore(const QString& input) {
    const auto arvore = qv::LeitorJson::le(input);
    if (!arvore) return;
    const QString escrito = arvore->paraJson();
    const auto relido = qv::LeitorJson::le(escrito);
    Check(relido.has_value(), "written tree does not parse");
    Check(*relido == *arvore, "written tree reads back different");
    Check(relido->paraJson() == escrito, "writing the tree is not stable");
}

// Whatever the input did to the entity, its JSON form reads back into a fresh
// entity without error and gives the same text.
template <class Entidade> void CheckEntidade(const QString& input) {
    Entidade entidade;
    try {
        entidade.Parse(input);
    } catch (const qv::Erro& erro) {
        Check(erro.mensagem().startsWith(QLatin1String("Erro no SetValue() da propriedade [")),
              "error without the property's name");
    }
    const QString json = entidade.ToJSON();
    Check(qv::LeitorJson::le(json).has_value(), "ToJSON gives text that does not parse");
    Entidade copia;
    try {
        copia.Parse(json);
    } catch (const qv::Erro&) {
        Check(false, "ToJSON gives text that Parse refuses");
    }
    Check(copia.ToJSON() == json, "ToJSON -> Parse -> ToJSON differs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckArvore(input);
    CheckEntidade<qv::teste::TTiposTeste>(input);
    CheckEntidade<qv::TPrograma>(input);

    const QDateTime data_ = qv::DataJson::le(input);
    Check(data_.isValid(), "the date reader gave an invalid date-time");

    qv::TPrograma programa;
    try {
        programa.ParseGzip(input);
    } catch (const qv::Erro&) {
    }
    return 0;
}
