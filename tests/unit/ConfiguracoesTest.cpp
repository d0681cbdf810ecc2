/*
 * Tests the settings layer in two levels. ArquivoIni is checked on its own: how section, key and
 * value text are parsed, how the bytes are decoded whatever the encoding, and that the sample file
 * shipped in the package names only known keys and sets only their defaults. lerConfiguracoes is
 * then checked on top of it, either from an ini file written next to a ProgramPaths root or from
 * an ArquivoIni built from bytes: fields receive their keys, invalid or out-of-range numbers fall
 * back to defaults or are clamped, and a flag decides whether a password is unscrambled.
 * converteInteiro's accepted forms and error message close the file.
 */
#include "connections/Configuracoes.h"
#include "connections/ArquivoIni.h"
#include "export/AjustesExportacao.h"
#include "platform/ProgramPaths.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace qv {
namespace {

std::string s(const QString& texto) {
    return texto.toStdString();
}

// Each case reads with the default "padrao", so that expectation means the key was not found.
// Section and key names ignore case; the first section of a name and the first key in it win;
// blanks such as tab and vertical tab are trimmed but a non-breaking space is not; only lines
// starting with ';' or '#' are comments; one matching pair of outer quotes is removed after
// trimming; a section header without ']' still opens the section.
TEST(ArquivoIni, RegrasDeLeitura) {
    const struct {
        const char* descricao;
        QByteArray conteudo;
        const char* secao;
        const char* chave;
        std::string esperado;
    } casos[] = {
        {"simples", "[bd]\nhost=10.0.0.5\n", "bd", "host", "10.0.0.5"},
        {"caixa das letras", "[BD]\nHOST=10.0.0.5\n", "bd", "host", "10.0.0.5"},
        {"caixa na consulta", "[bd]\nhost=10.0.0.5\n", "Bd", "HoSt", "10.0.0.5"},
        {"CR LF e brancos", "[bd]\r\n  host = 10.0.0.5 \t\r\n", "bd", "host", "10.0.0.5"},
        {"BOM", "\xEF\xBB\xBF[bd]\r\nhost=x\r\n", "bd", "host", "x"},
        {"valor com =", "[dadosbanco]\nsenha=a=b==c\n", "dadosbanco", "senha", "a=b==c"},
        {"valor com brancos internos", "[bd]\nnome=loja  central\n", "bd", "nome", "loja  central"},
        {"aspas duplas saem", "[bd]\nnome=\"x\"\n", "bd", "nome", "x"},
        {"aspas simples saem", "[bd]\nnome='x'\n", "bd", "nome", "x"},
        {"brancos dentro das aspas ficam", "[dadosbanco]\nsenha = \" a b \" \n", "dadosbanco",
         "senha", " a b "},
        {"so o par de fora sai", "[bd]\nnome=\"\"x\"\"\n", "bd", "nome", "\"x\""},
        {"aspas vazias", "[bd]\nhost=\"\"\n", "bd", "host", ""},
        {"aspas diferentes ficam", "[bd]\nnome=\"x'\n", "bd", "nome", "\"x'"},
        {"aspa sozinha fica", "[bd]\nnome=\"\n", "bd", "nome", "\""},
        {"aspa so no inicio fica", "[bd]\nnome=\"x y\n", "bd", "nome", "\"x y"},
        {"aspas no meio ficam", "[bd]\nnome=a \"b\" c\n", "bd", "nome", "a \"b\" c"},
        {"; no valor nao e comentario", "[bd]\nnome=loja ; central\n", "bd", "nome",
         "loja ; central"},
        {"tab e tab vertical saem", "[bd]\nhost=\t\v10.0.0.5\v\t\n", "bd", "host", "10.0.0.5"},
        {"espaco inseparavel fica", "[dadosbanco]\nsenha=x\xC2\xA0\n", "dadosbanco", "senha",
         "x\xC2\xA0"},
        {"comentarios", "; c\n# c\n[bd]\n;host=errado\n#host=errado\nhost=certo\n", "bd", "host",
         "certo"},
        {"valor vazio", "[bd]\nhost=\n", "bd", "host", ""},
        {"chave ausente", "[bd]\nnome=x\n", "bd", "host", "padrao"},
        {"secao ausente", "[outra]\nhost=x\n", "bd", "host", "padrao"},
        {"chave de outra secao", "[bd]\n[dadosbanco]\nhost=x\n", "bd", "host", "padrao"},
        {"chave fora de secao", "host=x\n[bd]\n", "bd", "host", "padrao"},
        {"linha sem =", "[bd]\nhost\n", "bd", "host", "padrao"},
        {"chave vazia", "[bd]\n=x\n", "bd", "", "padrao"},
        {"primeira chave vale", "[bd]\nhost=primeiro\nhost=segundo\n", "bd", "host", "primeiro"},
        {"primeira secao vale", "[bd]\nnome=a\n[bd]\nhost=b\n", "bd", "host", "padrao"},
        {"secao com brancos, sem fim de linha", "[ bd ]\nhost=x", "bd", "host", "x"},
        {"secao sem ]", "[bd\nhost=x\n", "bd", "host", "x"},
        {"UTF-8", "[dadosbanco]\nsenha=S\xC3\xA3o\n", "dadosbanco", "senha", "S\xC3\xA3o"},
        {"vazio", "", "bd", "host", "padrao"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        // The parser works from bytes in memory, so no file is involved.
        const ArquivoIni ini = ArquivoIni::doConteudo(c.conteudo);
        EXPECT_EQ(s(ini.ler(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave),
                            QStringLiteral("padrao"))),
                  c.esperado);
    }
}

// What Notepad saves, by encoding: the same settings must read the same.
TEST(ArquivoIni, CodificacoesDoBlocoDeNotas) {
    // senha=São€“x” and a second key after it, in each encoding.
    const QString senha = QStringLiteral("S\u00E3o\u20AC\u201Cx\u201D");
    const QString texto =
        QStringLiteral("[dadosbanco]\r\nsenha=") + senha + QStringLiteral("\r\nlogin=caixa\r\n");
    // The BOM is prepended by hand in front of the encoded text.
    const auto utf16 = [&](QStringConverter::Encoding codificacao, const QByteArray& bom) {
        return bom + QStringEncoder(codificacao).encode(texto);
    };
    // Bytes that are not valid UTF-8 read as Windows-1252, and its five undefined bytes become the
    // C1 controls of the same value.
    const struct {
        const char* descricao;
        QByteArray conteudo;
        QString esperado;
    } casos[] = {
        {"UTF-8", texto.toUtf8(), senha},
        {"UTF-8 com BOM", "\xEF\xBB\xBF" + texto.toUtf8(), senha},
        {"UTF-16 LE com BOM (Unicode do Bloco de Notas)",
         utf16(QStringConverter::Utf16LE, "\xFF\xFE"), senha},
        {"UTF-16 BE com BOM", utf16(QStringConverter::Utf16BE, "\xFE\xFF"), senha},
        {"ANSI (Windows-1252)", "[dadosbanco]\r\nsenha=S\xE3o\x80\x93x\x94\r\nlogin=caixa\r\n",
         senha},
        // Every byte Windows-1252 places apart from Latin-1, and the five it leaves undefined.
        {"Windows-1252 de 0x80 a 0x9F",
         "[dadosbanco]\nsenha=\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
         "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F\nlogin=caixa\n",
         QStringLiteral(
             "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D"
             "\u017D\u008F\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
             "\u0153\u009D\u017E\u0178")},
        {"Latin-1 acima de 0x9F", "[dadosbanco]\nsenha=\xA0\xC7\xE3\xFF\nlogin=caixa\n",
         QStringLiteral("\u00A0\u00C7\u00E3\u00FF")},
        {"aspas curvas em ANSI ficam", "[dadosbanco]\nsenha=\x93x\x94\nlogin=caixa\n",
         QStringLiteral("\u201Cx\u201D")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descricao);
        const ArquivoIni ini = ArquivoIni::doConteudo(c.conteudo);
        EXPECT_EQ(s(ini.ler(QStringLiteral("dadosbanco"), QStringLiteral("senha"), {})),
                  s(c.esperado));
        // The key after the password must still read, so decoding must not run past the end of the
        // line.
        EXPECT_EQ(s(ini.ler(QStringLiteral("dadosbanco"), QStringLiteral("login"), {})), "caixa");
    }
}

// The sample the package ships: every key it names, commented out or not, is
// one the program reads (a typo would be ignored silently), and what it sets
// are the defaults, so an untouched copy behaves as no file at all.
TEST(ArquivoIni, ExemploDoPacote) {
    // QV_SOURCE_DIR prefixes the path, so the sample is read from the source tree rather than from
    // an install.
    QFile arquivo(QStringLiteral(QV_SOURCE_DIR "/pacote/arquivo.ini.exemplo"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    EXPECT_TRUE(conteudo.contains("\r\n")) << "Notepad of older Windows needs CR LF";

    QString secao;
    int chaves = 0;
    for (QString linha : QString::fromUtf8(conteudo).split(QStringLiteral("\r\n"))) {
        if (linha.startsWith(QLatin1Char('['))) {
            secao = linha.mid(1, linha.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        // ';' followed directly by text is a setting left disabled and is checked like an active
        // one; "; " starts prose, which the next test skips.
        if (linha.startsWith(QLatin1Char(';')) && !linha.startsWith(QStringLiteral("; ")))
            linha.remove(0, 1); // a setting left commented out
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Skips prose comments, section-less lines and lines with nothing before '='.
        if (linha.startsWith(QLatin1Char(';')) || igual <= 0) continue;
        const QString chave = linha.left(igual);
        SCOPED_TRACE(s(secao + QLatin1Char('/') + chave));
        const auto& tabela = tabelaAjustes();
        // The comparison is case-sensitive, so the sample must spell each key as the table does.
        EXPECT_TRUE(std::any_of(tabela.begin(), tabela.end(), [&](const DefinicaoAjuste& d) {
            return secao == QLatin1String(d.secao) && chave == QLatin1String(d.chave);
        }));
        ++chaves;
    }
    // Fails if the split found no settings at all, for instance in a file saved without CR LF.
    EXPECT_GT(chaves, 0);

    const ArquivoIni exemplo = ArquivoIni::doConteudo(conteudo);
    // Second pass: each table setting read from the sample must give exactly its default text.
    for (const DefinicaoAjuste& d : tabelaAjustes()) {
        SCOPED_TRACE(std::string(d.secao) + "/" + d.chave);
        EXPECT_EQ(s(lerAjuste(exemplo, d.ajuste)), d.padrao);
    }
}

class ConfiguracoesTest : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    // Declared after pasta so the directory exists before its path is taken.
    ProgramPaths caminhos{pasta.path()};

    // WriteOnly truncates, so each call replaces the whole previous file.
    void escreveIni(const QByteArray& conteudo) {
        QFile ini(caminhos.arquivoIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ASSERT_EQ(ini.write(conteudo), conteudo.size());
    }
};

// Both credential sets share the same login, password and port defaults.
TEST_F(ConfiguracoesTest, SemArquivoValemOsPadroes) {
    ASSERT_TRUE(pasta.isValid());
    const Configuracoes c = lerConfiguracoes(caminhos);
    EXPECT_EQ(s(c.host), "127.0.0.1");
    EXPECT_EQ(s(c.nome), "quorvante");
    for (const CredenciaisBanco* cred : {&c.central, &c.pdv}) {
        EXPECT_EQ(s(cred->login), "postgres");
        EXPECT_EQ(s(cred->senha), "K27VARNELT58");
        EXPECT_EQ(s(cred->porta), "5432");
    }
    EXPECT_EQ(c.tempoLimite, 10);
}

TEST_F(ConfiguracoesTest, CadaChaveVaiParaOSeuCampo) {
    ASSERT_TRUE(pasta.isValid());
    // Section and key names in mixed capitals prove the lookup ignores case.
    escreveIni("[BD]\r\nHost=servidor\r\nNome=loja\r\n"
               "[DadosBanco]\r\nLogin=central\r\nSenha=s1\r\nPorta=5433\r\n"
               "[PDV]\r\nLOGIN=caixa\r\nSENHA=s2\r\nPORTA=5434\r\n"
               "[Conexao]\r\nTempoLimite=25\r\n"
               "[Purga]\r\nRetencaoDias=45\r\nLimiteMs=-5\r\n"
               "[Situacao]\r\nAvisoPeriodos=5\r\nLimitePeriodos=x\r\n");
    const Configuracoes c = lerConfiguracoes(caminhos);
    EXPECT_EQ(c.retencaoDias, 45);
    EXPECT_EQ(c.purgaLimiteMs, 2000); // negative: the default
    EXPECT_EQ(c.situacao.avisoPeriodos, 5);
    EXPECT_EQ(c.situacao.limitePeriodos, 10); // not a number: the default
    EXPECT_EQ(s(c.host), "servidor");
    EXPECT_EQ(s(c.nome), "loja");
    EXPECT_EQ(s(c.central.login), "central");
    EXPECT_EQ(s(c.central.senha), "s1");
    EXPECT_EQ(s(c.central.porta), "5433");
    EXPECT_EQ(s(c.pdv.login), "caixa");
    EXPECT_EQ(s(c.pdv.senha), "s2");
    EXPECT_EQ(s(c.pdv.porta), "5434");
    EXPECT_EQ(c.tempoLimite, 25);
}

// The value is clamped to the range from 1 to kMaximoTerminaisSimultaneos: 0 and -3 give 1, 99
// gives the maximum; an absent key or a non-number gives 4.
TEST_F(ConfiguracoesTest, TerminaisSimultaneosFicaEntreUmEOMaximo) {
    ASSERT_TRUE(pasta.isValid());
    const struct {
        QByteArray valor;
        int esperado;
    } casos[] = {
        {"", 4},  // absent: the default
        {"1", 1}, // one after the other
        {"6", 6}, {"0", 1}, {"-3", 1}, {"99", kMaximoTerminaisSimultaneos},
        {"x", 4}, // not a number: the default
    };
    for (const auto& caso : casos) {
        // An empty value writes an empty file, so the key is absent rather than empty.
        escreveIni(caso.valor.isEmpty()
                       ? QByteArray()
                       : "[Sincronizacao]\r\nTerminaisSimultaneos=" + caso.valor + "\r\n");
        EXPECT_EQ(lerConfiguracoes(caminhos).terminaisSimultaneos, caso.esperado)
            << caso.valor.constData();
    }
}

// The flag is trimmed and then compared to SIM case-sensitively; any other value, empty included,
// leaves the password exactly as stored, and each section's flag acts only on its own password.
TEST(Configuracoes, SoSIMExatoDesembaralhaASenha) {
    // "926825%" is the scrambled form of "segredo" with the key JWQ.
    const struct {
        const char* criptografada;
        std::string esperada;
    } casos[] = {
        {"SIM", "segredo"}, {"  SIM  ", "segredo"}, // the file's blanks around a value never count
        {"sim", "926825%"}, {"Sim", "926825%"},     {"S", "926825%"},
        {"NAO", "926825%"}, {"", "926825%"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.criptografada);
        const QByteArray valor(c.criptografada);
        // Each section follows its own flag: only one of them is marked each time.
        const Configuracoes central = lerConfiguracoes(ArquivoIni::doConteudo(
            "[dadosbanco]\nsenha=926825%\ncriptografada=" + valor + "\n[pdv]\nsenha=926825%\n"));
        EXPECT_EQ(s(central.central.senha), c.esperada);
        EXPECT_EQ(s(central.pdv.senha), "926825%");

        const Configuracoes pdv = lerConfiguracoes(ArquivoIni::doConteudo(
            "[dadosbanco]\nsenha=926825%\n[pdv]\nsenha=926825%\ncriptografada=" + valor + "\n"));
        EXPECT_EQ(s(pdv.pdv.senha), c.esperada);
        EXPECT_EQ(s(pdv.central.senha), "926825%");
    }
}

// Only a whole positive int is taken; a leading '+' is accepted, while 0, negatives, empty text,
// trailing letters and values past the int range all fall back to 10.
TEST(Configuracoes, TempoLimiteSoAceitaNumeroPositivo) {
    const struct {
        QByteArray conteudo;
        int esperado;
    } casos[] = {
        {"", 10},
        {"[conexao]\ntempolimite=15\n", 15},
        {"[conexao]\ntempolimite=+7\n", 7},
        {"[conexao]\ntempolimite=1\n", 1},
        {"[conexao]\ntempolimite=0\n", 10},
        {"[conexao]\ntempolimite=-5\n", 10},
        {"[conexao]\ntempolimite=\n", 10},
        {"[conexao]\ntempolimite=abc\n", 10},
        {"[conexao]\ntempolimite=3x\n", 10},
        {"[conexao]\ntempolimite=99999999999\n", 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString());
        EXPECT_EQ(lerConfiguracoes(ArquivoIni::doConteudo(c.conteudo)).tempoLimite, c.esperado);
    }
}

// Unlike the timeout, 0 is accepted here; negative, non-numeric, empty, decimal, out-of-range and
// absent values fall back per field to 1000, 500 and 15000.
TEST(Configuracoes, EsperasDaExportacaoComOsPadroesDoCiclo) {
    // Without the section the cycle keeps its own timing.
    const AjustesExportacao ciclo;
    const EsperasExportacao padrao = lerConfiguracoes(ArquivoIni::doConteudo("")).exportacao;
    EXPECT_EQ(padrao.esperaInicialMs, ciclo.esperaInicialMs);
    EXPECT_EQ(padrao.esperaVersoesMs, ciclo.esperaVersoesMs);
    EXPECT_EQ(padrao.limiteTransacoesAbertasMs, ciclo.limiteTransacoesAbertasMs);

    const struct {
        QByteArray secao;
        int inicial;
        int versoes;
        int limite;
    } casos[] = {
        {"esperaInicialMs=0\nesperaVersoesMs=20\nlimiteTransacoesAbertasMs=300\n", 0, 20, 300},
        {"ESPERAINICIALMS=5\nesperaversoesms=6\nLimiteTransacoesAbertasMs=7\n", 5, 6, 7},
        {"esperaInicialMs=-1\nesperaVersoesMs=abc\nlimiteTransacoesAbertasMs=\n", 1000, 500, 15000},
        {"esperaInicialMs=1.5\nlimiteTransacoesAbertasMs=99999999999\n", 1000, 500, 15000},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.secao.toStdString());
        const EsperasExportacao e =
            lerConfiguracoes(ArquivoIni::doConteudo("[exportacao]\n" + c.secao)).exportacao;
        EXPECT_EQ(e.esperaInicialMs, c.inicial);
        EXPECT_EQ(e.esperaVersoesMs, c.versoes);
        EXPECT_EQ(e.limiteTransacoesAbertasMs, c.limite);
    }
}

// Accepts an optional sign followed by ASCII decimal digits within the 32-bit int range, leading
// zeros included; blanks, hex, decimal points, double signs and non-ASCII digits throw
// ErroInteiroInvalido.
TEST(Configuracoes, ConversaoDePortaAceitaSoInteiroDecimal) {
    const struct {
        QString texto;
        int valor;
    } validos[] = {
        {QStringLiteral("5432"), 5432},
        {QStringLiteral("+5432"), 5432},
        {QStringLiteral("-1"), -1},
        {QStringLiteral("0"), 0},
        {QStringLiteral("007"), 7},
        {QStringLiteral("2147483647"), 2147483647},
        {QStringLiteral("-2147483648"), -2147483647 - 1},
    };
    for (const auto& c : validos)
        EXPECT_EQ(converteInteiro(c.texto), c.valor) << s(c.texto);

    const QString invalidos[] = {
        QStringLiteral("54x2"),
        QString(),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral(" 5432"),
        QStringLiteral("5432 "),
        QStringLiteral("2147483648"),
        QStringLiteral("-2147483649"),
        QStringLiteral("99999999999999999999"),
        QStringLiteral("0x10"),
        QStringLiteral("$10"),
        QStringLiteral("5.0"),
        QStringLiteral("+-5"),
        QString(QChar(0x0665)), // an Arabic-Indic digit
    };
    for (const QString& texto : invalidos) {
        SCOPED_TRACE(s(texto));
        try {
            converteInteiro(texto);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const ErroInteiroInvalido& e) {
            // mensagem() and what() must both quote the rejected text, an empty one included.
            const std::string esperada = "'" + s(texto) + "' is not a valid integer value";
            EXPECT_EQ(s(e.mensagem()), esperada);
            EXPECT_EQ(std::string(e.what()), esperada);
        }
    }
}

} // namespace
} // namespace qv
