/*
 * Tests the mapping metadata that an entity declares in registra. TMapeada registers a table, a
 * PostgreSQL-only join, and properties that combine Campo, AliasCampo, FormatField and Marcador in
 * different ways. The free functions of MetadadosPropriedade and MetadadosEntidade derive column
 * names, SELECT expressions, per-dialect roles, emptiness and lookup by name from that registry.
 * The last test checks CacheMetadados: keys are built from class, dialect and item, and obtem
 * computes a value only when the key is not yet cached and the target string is empty.
 */
#include "persistence/CacheMetadados.h"
#include "persistence/MetadadosEntidade.h"
#include "persistence/MetadadosPropriedade.h"
#include "persistence/RegistroEntidade.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

using namespace MetadadosPropriedade;

// One property per situation the rules tell apart.
class TMapeada : public TclEntidade {
public:
    int Codigo() const { return FCodigo; }
    void SetCodigo(int v) { FCodigo = v; }
    QString Nome() const { return FNome; }
    void SetNome(const QString& v) { FNome = v; }
    QString Grupo() const { return FGrupo; }
    void SetGrupo(const QString& v) { FGrupo = v; }
    double Preco() const { return FPreco; }
    void SetPreco(double v) { FPreco = v; }
    QString SemCampo() const { return FSemCampo; }
    void SetSemCampo(const QString& v) { FSemCampo = v; }
    int Cliente() const { return FCliente; }
    void SetCliente(int v) { FCliente = v; }
    QDateTime Alteracao() const { return FAlteracao; }
    void SetAlteracao(const QDateTime& v) { FAlteracao = v; }

protected:
    // The order of the propriedade calls fixes each property's index in registro(), which the
    // fixture's em(i) relies on.
    void registra(RegistroEntidade& r) const override {
        using T = TMapeada;
        // Tabela gives the PostgreSQL name, the MySQL name and the alias; nomeTabela later yields
        // "produto pr" and "produtos".
        r.atributo(Tabela("produto", "produtos", "pr"));
        // Only PostgreSQL gets this join; juncao for MySQL returns an empty string.
        r.atributo(RelacionamentoPg("left join grupo g on g.codgrupo = pr.codgrupo"));
        // Campo gives the PostgreSQL column, the MySQL column and the alias, and names are
        // lower-cased when read back: "codproduto". Key in both dialects, and AutoIncPG keeps it
        // out of PostgreSQL inserts that skip generated columns.
        r.propriedade("Codigo", &T::Codigo, &T::SetCodigo, Campo("CodProduto", "id", "pr"),
                      Marcador::PKPg, Marcador::PKMy, Marcador::AutoIncPG);
        // The fifth Campo argument is the JSON name; it is trimmed to NomeJson. FormatField(60, 0)
        // sets the maximum size and decimals.
        r.propriedade("Nome", &T::Nome, &T::SetNome,
                      Campo("descricao", "nome", "pr", "", " NomeJson "), FormatField(60, 0),
                      Marcador::VazioNull);
        // Separate aliases per dialect ("G", "g") both come out as "g", and AliasCampo adds "as
        // nome_grupo". The join markers take the property out of insert, update and key roles, and
        // IgnoreMy removes it from MySQL selects.
        r.propriedade("Grupo", &T::Grupo, &T::SetGrupo, Campo("descricao", "descricao", "G", "g"),
                      AliasCampo("Nome_Grupo"), Marcador::CampoJoinPg, Marcador::CampoJoinMy,
                      Marcador::IgnoreMy);
        // Only a PostgreSQL name and no alias: the MySQL column is empty and the select expression
        // is unqualified.
        r.propriedade("Preco", &T::Preco, &T::SetPreco, Campo("preco"), FormatField(5, 2));
        // No Campo, so names fall back to the property's own name; IgnorePg affects PostgreSQL
        // only.
        r.propriedade("SemCampo", &T::SemCampo, &T::SetSemCampo, AliasCampo("ignorado"),
                      Marcador::IgnorePg);
        // Of the two Campo attributes only the first is used; "outro" never appears in any name.
        r.propriedade("Cliente", &T::Cliente, &T::SetCliente,
                      Campo("codcliente", "codcliente", "pr"), Marcador::FKPg, Campo("outro"));
        r.propriedade("Alteracao", &T::Alteracao, &T::SetAlteracao, Campo("alteracao"));
    }

private:
    int FCodigo = 0;
    QString FNome;
    QString FGrupo;
    double FPreco = 0;
    QString FSemCampo;
    int FCliente = 0;
    QDateTime FAlteracao;
};

// The expected output of each name function for one property, in the order the loop checks them.
struct CasoNomes {
    const char* propriedade;
    const char *colunaPg, *colunaMy, *selectPg, *selectMy, *qualificadoSemPrefixo, *resultadoPg,
        *busca, *json;
};

TEST(EntidadeMetadados, Nomes) {
    const CasoNomes casos[] = {
        {"Codigo", "codproduto", "id", "pr.codproduto", "pr.id", "codproduto", "codproduto",
         "codproduto", "codproduto"},
        // AliasPg alone serves MySQL too; JsonName trimmed, case kept.
        {"Nome", "descricao", "nome", "pr.descricao", "pr.nome", "descricao", "descricao",
         "descricao", "NomeJson"},
        {"Grupo", "descricao", "descricao", "g.descricao as nome_grupo",
         "g.descricao as nome_grupo", "descricao", "nome_grupo", "Nome_Grupo", "Nome_Grupo"},
        {"Preco", "preco", "", "preco", "", "preco", "preco", "preco", "preco"},
        // Without Campo: the property's own name, lower-cased only where the whole text is.
        {"SemCampo", "SemCampo", "SemCampo", "semcampo", "semcampo", "semcampo", "semcampo",
         "SemCampo", "SemCampo"},
        // The first Campo is the one that counts.
        {"Cliente", "codcliente", "codcliente", "pr.codcliente", "pr.codcliente", "codcliente",
         "codcliente", "codcliente", "codcliente"},
    };
    TMapeada entidade;
    const RegistroEntidade& registro = entidade.registro();
    for (const CasoNomes& c : casos) {
        SCOPED_TRACE(c.propriedade);
        const Propriedade* p = nullptr;
        for (const Propriedade& candidata : registro.propriedades())
            p = candidata.nome() == QLatin1String(c.propriedade) ? &candidata : p;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(nomeColuna(*p, Dialeto::PostgreSQL).toStdString(), c.colunaPg);
        EXPECT_EQ(nomeColuna(*p, Dialeto::MySQL).toStdString(), c.colunaMy);
        // expressaoSelect qualifies with the lower-cased alias and appends "as" and the alias name
        // when AliasCampo is set.
        EXPECT_EQ(expressaoSelect(*p, Dialeto::PostgreSQL).toStdString(), c.selectPg);
        EXPECT_EQ(expressaoSelect(*p, Dialeto::MySQL).toStdString(), c.selectMy);
        EXPECT_EQ(nomeQualificado(*p, Dialeto::PostgreSQL, false).toStdString(),
                  c.qualificadoSemPrefixo);
        // nomeResultado gives the alias name when there is one ("nome_grupo"), else the column.
        EXPECT_EQ(nomeResultado(*p, Dialeto::PostgreSQL).toStdString(), c.resultadoPg);
        EXPECT_EQ(nomeBusca(*p).toStdString(), c.busca);
        EXPECT_EQ(nomeJson(*p).toStdString(), c.json);
    }
}

// The properties of TMapeada by name, in declaration order.
class EntidadeMetadadosPropriedades : public testing::Test {
protected:
    // entidade is declared before the references below, so it is constructed first and they bind
    // into its registry.
    const Propriedade& em(size_t i) const { return entidade.registro().propriedades().at(i); }

    TMapeada entidade;
    const Propriedade& codigo = em(0);
    const Propriedade& nome = em(1);
    const Propriedade& grupo = em(2);
    const Propriedade& preco = em(3);
    const Propriedade& semCampo = em(4);
    const Propriedade& cliente = em(5);
    const Propriedade& alteracao = em(6);
};

// Markers act per dialect, so each role is checked for PostgreSQL and MySQL separately.
TEST_F(EntidadeMetadadosPropriedades, PapeisPorDialeto) {
    constexpr Dialeto pg = Dialeto::PostgreSQL;
    constexpr Dialeto my = Dialeto::MySQL;

    EXPECT_TRUE(chave(codigo, pg) && chave(codigo, my));
    EXPECT_FALSE(atualizavel(codigo, pg) || atualizavel(codigo, my));
    // The third argument asks to skip generated columns; it affects only the PostgreSQL AutoIncPG
    // column, and MySQL has no such marker here.
    EXPECT_TRUE(inserivel(codigo, pg, false));
    EXPECT_FALSE(inserivel(codigo, pg, true)); // generated by the sequence
    EXPECT_TRUE(inserivel(codigo, my, true));

    EXPECT_TRUE(selecionavel(grupo, pg));
    EXPECT_FALSE(selecionavel(grupo, my));
    // A join column is only read: not insertable, updatable or part of the key.
    EXPECT_FALSE(inserivel(grupo, pg, false) || atualizavel(grupo, pg) || chave(grupo, pg));

    EXPECT_TRUE(ignorado(semCampo, pg));
    EXPECT_FALSE(ignorado(semCampo, my));
    EXPECT_TRUE(atualizavel(nome, pg) && atualizavel(nome, my));
    EXPECT_TRUE(chaveEstrangeira(cliente, pg));
    EXPECT_FALSE(chaveEstrangeira(cliente, my));

    EXPECT_EQ(tamanhoMaximo(nome), 60);
    EXPECT_EQ(casasDecimais(nome), 0);
    EXPECT_EQ(tamanhoMaximo(preco), 5);
    EXPECT_EQ(casasDecimais(preco), 2);
    // No FormatField gives a maximum size of 0.
    EXPECT_EQ(tamanhoMaximo(cliente), 0);
    EXPECT_TRUE(nome.possui(Marcador::VazioNull));
    EXPECT_FALSE(preco.possui(Marcador::VazioNull));
}

// Integer 0, an empty QString and a null QDateTime count as empty.
TEST_F(EntidadeMetadadosPropriedades, ValorVazio) {
    EXPECT_TRUE(valorVazio(codigo, entidade) && valorVazio(nome, entidade) &&
                valorVazio(alteracao, entidade));
    EXPECT_FALSE(valorVazio(preco, entidade)); // a floating-point 0 is a value
    entidade.SetCodigo(1);
    // A single space is not empty; no trimming is applied.
    entidade.SetNome(QStringLiteral(" "));
    // The date 1899-12-30 at midnight counts as empty, but one second later does not.
    entidade.SetAlteracao(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_FALSE(valorVazio(codigo, entidade) || valorVazio(nome, entidade));
    EXPECT_TRUE(valorVazio(alteracao, entidade));
    entidade.SetAlteracao(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1)));
    EXPECT_FALSE(valorVazio(alteracao, entidade));
}

// encontra matches case-insensitively on column name or alias, and neither JsonName nor the MySQL
// name "id" is found.
TEST(EntidadeMetadados, BuscaPorNome) {
    TMapeada entidade;
    const RegistroEntidade& r = entidade.registro();
    const auto nomeDe = [&](const char* nome) {
        const Propriedade* p = encontra(r, QString::fromUtf8(nome));
        return p == nullptr ? std::string("-") : p->nome().toStdString();
    };
    EXPECT_EQ(nomeDe("CODPRODUTO"), "Codigo");
    EXPECT_EQ(nomeDe("nome_grupo"), "Grupo");
    EXPECT_EQ(nomeDe("semcampo"), "SemCampo");
    // "descricao" is Nome's column; Grupo, with an alias, is found only by it.
    EXPECT_EQ(nomeDe("Descricao"), "Nome");
    EXPECT_EQ(nomeDe("NomeJson"), "-");
    EXPECT_EQ(nomeDe("id"), "-");

    // Written under JsonName, read back only under the column name.
    entidade.SetNome(QStringLiteral("x"));
    // ToJSON keys members by PostgreSQL column ("codproduto") but uses the JSON name where one is
    // set.
    EXPECT_TRUE(entidade.ToJSON().startsWith(QLatin1String(R"({"codproduto":0,"NomeJson":"x",)")));
    TMapeada lida;
    // Parse does not recognize the key NomeJson, so the value it wrote is not read back and Nome
    // stays empty.
    lida.Parse(entidade.ToJSON());
    EXPECT_EQ(lida.Nome().toStdString(), "");
    // Grupo is read through its alias; its column name "descricao" belongs to Nome first.
    lida.Parse(QStringLiteral(R"({"descricao": "y", "nome_grupo": "g"})"));
    EXPECT_EQ(lida.Nome().toStdString(), "y");
    EXPECT_EQ(lida.Grupo().toStdString(), "g");
}

TEST(EntidadeMetadados, AtributosDeFormato) {
    // The mask has MaxSize minus decimals zeros, a dot, then one zero per decimal: (5, 2) gives 3
    // zeros, ".", and 2 zeros.
    EXPECT_EQ(FormatField(5, 2).GetNumericMask().toStdString(), "000.00");
    EXPECT_EQ(FormatField(3, 0).GetNumericMask().toStdString(), "000.");
    // With three numbers the first is MinSize and the last is MaxSize.
    const FormatField faixa{2, 8, 14};
    EXPECT_EQ(faixa.MinSize, 2);
    EXPECT_EQ(faixa.MaxSize, 14);
    EXPECT_EQ(FormatField(QStringLiteral("99.999-999")).Mask.toStdString(), "99.999-999");
    // With an empty MySQL name, AliasMy takes the PostgreSQL alias "p" while NameMy stays empty.
    const Campo so("a", "", "p");
    EXPECT_EQ(so.AliasMy.toStdString(), "p");
    EXPECT_EQ(so.NameMy.toStdString(), "");
    EXPECT_EQ(Campo("a", "", "p", "m").AliasMy.toStdString(), "m");
}

TEST(EntidadeMetadados, TextosDerivadosEmCache) {
    TMapeada entidade;
    EXPECT_EQ(MetadadosEntidade::nomeTabela(entidade, Dialeto::PostgreSQL, true).toStdString(),
              "produto pr");
    EXPECT_EQ(MetadadosEntidade::nomeTabela(entidade, Dialeto::MySQL, false).toStdString(),
              "produtos");
    EXPECT_EQ(MetadadosEntidade::juncao(entidade, Dialeto::PostgreSQL).toStdString(),
              "left join grupo g on g.codgrupo = pr.codgrupo");
    EXPECT_EQ(MetadadosEntidade::juncao(entidade, Dialeto::MySQL).toStdString(), "");
    // SemCampo is left out because of IgnorePg, and unaliased columns stay unqualified.
    EXPECT_EQ(
        MetadadosEntidade::camposSelect(entidade, Dialeto::PostgreSQL).toStdString(),
        "pr.codproduto, pr.descricao, g.descricao as nome_grupo, preco, pr.codcliente, alteracao");
    // Codigo (auto-increment, skipped), Grupo (join) and SemCampo (ignored) are absent, and names
    // are not qualified.
    EXPECT_EQ(MetadadosEntidade::camposInsert(entidade, Dialeto::PostgreSQL, true).toStdString(),
              "descricao, preco, codcliente, alteracao");
    // Seven properties minus Grupo, which IgnoreMy removes; Preco still counts despite its empty
    // MySQL name.
    EXPECT_EQ(MetadadosEntidade::quantidadeColunas(entidade, Dialeto::MySQL), 6);

    // The key names the class and the dialect; a filled result is left alone.
    const QString chave = CacheMetadados::chave(
        entidade.registro().nomeClasse(), Dialeto::PostgreSQL, QStringLiteral("FieldsSelect"));
    // The key joins class name, True for PostgreSQL (False for MySQL) and the item name, separated
    // by "|".
    EXPECT_EQ(chave.toStdString(), "qv::(anonymous namespace)::TMapeada|True|FieldsSelect");
    int calculos = 0;
    QString resultado;
    // camposSelect above already stored this key, so the lambda is never called and the cached
    // list is returned.
    CacheMetadados::obtem(chave, resultado, [&] {
        ++calculos;
        return QStringLiteral("outro");
    });
    EXPECT_EQ(calculos, 0);
    EXPECT_EQ(
        resultado.toStdString(),
        "pr.codproduto, pr.descricao, g.descricao as nome_grupo, preco, pr.codcliente, alteracao");
    QString preenchido = QStringLiteral("meu");
    // A non-empty target is left as it is and the lambda is not run.
    CacheMetadados::obtem(chave, preenchido, [&] {
        ++calculos;
        return QString();
    });
    EXPECT_EQ(preenchido.toStdString(), "meu");
    const QString nova =
        CacheMetadados::chave(QStringLiteral("X"), Dialeto::MySQL, QStringLiteral("Item"));
    EXPECT_EQ(nova.toStdString(), "X|False|Item");
    QString primeiro, segundo;
    // The first request for a new key computes "v"; the second returns the cached "v" and never
    // calls its lambda, so the count ends at 1.
    CacheMetadados::obtem(nova, primeiro, [&] {
        ++calculos;
        return QStringLiteral("v");
    });
    CacheMetadados::obtem(nova, segundo, [&] {
        ++calculos;
        return QStringLiteral("w");
    });
    EXPECT_EQ(calculos, 1);
    EXPECT_EQ(segundo.toStdString(), "v");
}

} // namespace
} // namespace qv
