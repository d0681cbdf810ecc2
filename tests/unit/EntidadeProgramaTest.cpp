/*
 * Tests TPrograma, the entity filled from the update service's JSON answer. Parse matches keys
 * regardless of case, skips unknown keys and leaves missing ones untouched. A null empties text
 * but leaves the integer versao, and a failing member stops parsing after earlier members were
 * set. Writing follows the declared property order and reads back identically. The per-class
 * registry exposes table, key and column metadata for PostgreSQL.
 */
#include "persistence/CacheMetadados.h"
#include "persistence/MetadadosEntidade.h"
#include "persistence/MetadadosPropriedade.h"
#include "persistence/RegistroEntidade.h"
#include "persistence/TPrograma.h"
#include "platform/Erro.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// The update service's answer as it arrives: keys in any case, unknown keys,
// missing keys.
TEST(EntidadePrograma, PreencheDaRespostaDoServico) {
    TPrograma programa;
    // Upper-case, mixed-case and lower-case keys all map to their properties, and the unknown
    // array member is skipped without error.
    programa.Parse(QStringLiteral(R"({"CODPROGRAMAS": 7, "NomePrograma": "Atualizador", "obs": null,
        "VERSAO": 63, "projeto": "QuorvanteAtualizacao", "url": "https://exemplo.test/pacote.zip",
        "nomeexe": "QuorvanteAtualizacao.exe", "desconhecida": [1, 2, {"x": 1}]})"));
    EXPECT_EQ(programa.Codprogramas(), 7);
    EXPECT_EQ(programa.Nomeprograma().toStdString(), "Atualizador");
    // obs null gives an empty string.
    EXPECT_EQ(programa.Obs().toStdString(), "");
    EXPECT_EQ(programa.Versao(), 63);
    EXPECT_EQ(programa.Projeto().toStdString(), "QuorvanteAtualizacao");
    EXPECT_EQ(programa.Url().toStdString(), "https://exemplo.test/pacote.zip");
    EXPECT_EQ(programa.Nomeexe().toStdString(), "QuorvanteAtualizacao.exe");
}

TEST(EntidadePrograma, NuloEAusenteNaVersaoMantemOValor) {
    TPrograma programa;
    programa.SetVersao(62);
    programa.SetUrl(QStringLiteral("antes"));
    // Null leaves the integer versao unchanged but empties the text url.
    programa.Parse(QStringLiteral(R"({"versao": null, "url": null})"));
    EXPECT_EQ(programa.Versao(), 62);
    EXPECT_EQ(programa.Url().toStdString(), "");
    // An empty string also leaves versao unchanged, while the text "63" is converted.
    programa.Parse(QStringLiteral(R"({"versao": ""})"));
    EXPECT_EQ(programa.Versao(), 62);
    programa.Parse(QStringLiteral(R"({"versao": "63"})"));
    EXPECT_EQ(programa.Versao(), 63);
}

// The members before the failing one are kept: the update check goes on with
// what was set.
TEST(EntidadePrograma, VersaoQueNaoENumeroFalhaComONomeDaPropriedade) {
    TPrograma programa;
    try {
        // url is applied before versao fails; nomeexe comes after the failure and is never set.
        programa.Parse(QStringLiteral(R"({"url": "u", "versao": "sessenta", "nomeexe": "n"})"));
        FAIL() << "no error";
    } catch (const Erro& erro) {
        EXPECT_EQ(
            erro.mensagem().toStdString(),
            "Erro no SetValue() da propriedade [Versao]\n'sessenta' is not a valid integer value");
    }
    EXPECT_EQ(programa.Url().toStdString(), "u");
    EXPECT_EQ(programa.Nomeexe().toStdString(), "");
}

TEST(EntidadePrograma, EscreveNaOrdemDeclaradaEVoltaIgual) {
    TPrograma programa;
    programa.SetCodprogramas(3);
    programa.SetNomeprograma(QStringLiteral("Retaguarda \"PDV\""));
    programa.SetVersao(62);
    programa.SetUrl(QStringLiteral("http://h/a b\\c"));
    // Keys are lower-case in declared order, unset texts are written as "", and quotes and
    // backslashes are escaped.
    const QString json = programa.ToJSON();
    EXPECT_EQ(json.toStdString(),
              R"({"codprogramas":3,"nomeprograma":"Retaguarda \"PDV\"","obs":"","versao":62,)"
              R"("projeto":"","url":"http://h/a b\\c","nomeexe":""})");
    TPrograma lido;
    lido.Parse(json);
    EXPECT_EQ(lido.ToJSON().toStdString(), json.toStdString());
}

TEST(EntidadePrograma, Metadados) {
    TPrograma programa;
    const RegistroEntidade& registro = programa.registro();
    // A temporary TPrograma returns the same registry object, so the metadata is shared by every
    // instance.
    EXPECT_EQ(&registro, &TPrograma().registro()); // built once per class
    EXPECT_EQ(registro.nomeClasse().toStdString(), "qv::TPrograma");
    ASSERT_EQ(registro.propriedades().size(), 7u);

    // The lookup ignores case, while the property keeps its declared name "Codprogramas".
    const Propriedade* codigo =
        MetadadosPropriedade::encontra(registro, QStringLiteral("CodProgramas"));
    ASSERT_NE(codigo, nullptr);
    EXPECT_EQ(codigo->nome().toStdString(), "Codprogramas");
    EXPECT_TRUE(MetadadosPropriedade::chave(*codigo, Dialeto::PostgreSQL));
    EXPECT_FALSE(MetadadosPropriedade::chave(*codigo, Dialeto::MySQL));
    EXPECT_FALSE(MetadadosPropriedade::atualizavel(*codigo, Dialeto::PostgreSQL));
    // No MySQL name was given and none is made up.
    EXPECT_EQ(MetadadosPropriedade::nomeColuna(*codigo, Dialeto::MySQL).toStdString(), "");

    const Propriedade* projeto =
        MetadadosPropriedade::encontra(registro, QStringLiteral("projeto"));
    ASSERT_NE(projeto, nullptr);
    // projeto declares a maximum size of 200, while url declares none and reports 0.
    EXPECT_EQ(MetadadosPropriedade::tamanhoMaximo(*projeto), 200);
    EXPECT_EQ(MetadadosPropriedade::tamanhoMaximo(
                  *MetadadosPropriedade::encontra(registro, QStringLiteral("url"))),
              0);
    // Only whole names match; "Url2" finds nothing.
    EXPECT_EQ(MetadadosPropriedade::encontra(registro, QStringLiteral("Url2")), nullptr);

    // The table is "programas" with alias "p".
    EXPECT_EQ(MetadadosEntidade::nomeTabela(programa, Dialeto::PostgreSQL, true).toStdString(),
              "programas p");
    EXPECT_EQ(MetadadosEntidade::camposChave(programa, Dialeto::PostgreSQL).toStdString(),
              "codprogramas");
    EXPECT_EQ(MetadadosEntidade::camposSelect(programa, Dialeto::PostgreSQL).toStdString(),
              "codprogramas, nomeprograma, obs, versao, projeto, url, nomeexe");
    EXPECT_EQ(MetadadosEntidade::quantidadeColunas(programa, Dialeto::PostgreSQL), 7);
}

} // namespace
} // namespace qv
