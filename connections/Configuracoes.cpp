/*
 * Reads the program's settings from the INI file. Each setting is one row of kAjustes (section,
 * key, default), and le finds that row with definicao and reads it through ArquivoIni::ler, so a
 * missing key yields the row's default. lerConfiguracoes gathers the database host and name and
 * two sets of credentials, central and terminal. It also reads numeric waits and limits, which
 * converteInteiro validates, falling back to defaults or clamping when the text is not usable.
 */
#include "connections/Configuracoes.h"

#include "connections/ArquivoIni.h"
#include "connections/Descriptografa.h"
#include "platform/ProgramPaths.h"

#include <algorithm>
#include <limits>

namespace qv {

namespace {

// Default password for both the central and the terminal login when the file gives none.
constexpr char kPadraoSenha[] = "K27VARNELT58";

// The update service's own user and access token, as the service was set up.
constexpr char kPadraoUsuarioAtualizacao[] = "norvalt";
// Default token read under atualizacao/token when the file gives none.
constexpr char kPadraoTokenAtualizacao[] = "@XVerdano81736492005538@x";

// Rows are found by a linear scan in definicao, so every Ajuste that is read needs a row here or
// definicao throws. Numeric defaults must parse with converteInteiro, because naoNegativo and
// terminaisSimultaneos convert them with no catch around that call.
constexpr std::array<DefinicaoAjuste, kQuantidadeAjustes> kAjustes{{
    {Ajuste::BdHost, "bd", "host", "127.0.0.1"},
    {Ajuste::BdNome, "bd", "nome", "quorvante"},
    {Ajuste::DadosBancoLogin, "dadosbanco", "login", "postgres"},
    {Ajuste::DadosBancoSenha, "dadosbanco", "senha", kPadraoSenha},
    {Ajuste::DadosBancoPorta, "dadosbanco", "porta", "5432"},
    {Ajuste::DadosBancoCriptografada, "dadosbanco", "criptografada", ""},
    {Ajuste::PdvLogin, "pdv", "login", "postgres"},
    {Ajuste::PdvSenha, "pdv", "senha", kPadraoSenha},
    {Ajuste::PdvPorta, "pdv", "porta", "5432"},
    {Ajuste::PdvCriptografada, "pdv", "criptografada", ""},
    {Ajuste::ConexaoTempoLimite, "conexao", "tempolimite", "10"},
    // Empty address: the update check sends nothing.
    {Ajuste::AtualizacaoEndereco, "atualizacao", "endereco", ""},
    {Ajuste::AtualizacaoUsuario, "atualizacao", "usuario", kPadraoUsuarioAtualizacao},
    {Ajuste::AtualizacaoToken, "atualizacao", "token", kPadraoTokenAtualizacao},
    // Hosts a package may come from, separated by commas; empty: the service's host.
    {Ajuste::AtualizacaoHostsPacote, "atualizacao", "hostspacote", ""},
    // An extra certificate authority (PEM file) trusted besides the system's.
    {Ajuste::AtualizacaoCertificadoCa, "atualizacao", "certificadoca", ""},
    // Exactly "SIM" lets a package come over plain HTTP.
    {Ajuste::AtualizacaoPacoteHttp, "atualizacao", "pacotehttp", ""},
    // The whole version request (and a package's size question), milliseconds.
    {Ajuste::AtualizacaoPrazo, "atualizacao", "prazoms", "30000"},
    // The version service's answer, KiB; a package and what it unpacks to, MiB.
    {Ajuste::AtualizacaoLimiteResposta, "atualizacao", "limiterespostakb", "64"},
    {Ajuste::AtualizacaoLimitePacote, "atualizacao", "limitepacotemb", "512"},
    {Ajuste::ExportacaoEsperaInicial, "exportacao", "esperaInicialMs", "1000"},
    {Ajuste::ExportacaoEsperaVersoes, "exportacao", "esperaVersoesMs", "500"},
    {Ajuste::ExportacaoLimiteTransacoesAbertas, "exportacao", "limiteTransacoesAbertasMs", "15000"},
    {Ajuste::CicloEsperaTrava, "ciclo", "esperaTravaMs", "60000"},
    {Ajuste::ConferenciaEsperaRecomparacao, "conferencia", "esperaRecomparacaoMs", "2000"},
    {Ajuste::PurgaRetencaoDias, "purga", "retencaoDias", "30"},
    {Ajuste::PurgaLimiteMs, "purga", "limiteMs", "2000"},
    {Ajuste::SituacaoAvisoPeriodos, "situacao", "avisoPeriodos", "3"},
    {Ajuste::SituacaoLimitePeriodos, "situacao", "limitePeriodos", "10"},
    {Ajuste::SincronizacaoTerminaisSimultaneos, "sincronizacao", "terminaisSimultaneos", "4"},
}};

QString le(const ArquivoIni& ini, Ajuste ajuste) {
    const DefinicaoAjuste& d = definicao(ajuste);
    return ini.ler(QString::fromLatin1(d.secao), QString::fromLatin1(d.chave),
                   QString::fromLatin1(d.padrao));
}

// Login, password and port come back as text; the port is not checked here.
CredenciaisBanco leCredenciais(const ArquivoIni& ini, Ajuste login, Ajuste senha, Ajuste porta,
                               Ajuste criptografada) {
    CredenciaisBanco c{le(ini, login), le(ini, senha), le(ini, porta)};
    // Exactly "SIM": "sim" or "S" leave the password as written.
    if (le(ini, criptografada) == QLatin1String("SIM"))
        c.senha = Descriptografa(c.senha, QString::fromLatin1(kChaveSenha));
    return c;
}

// Zero, negative or non-numeric values such as "0" or "10s" fall back to kTempoLimitePadrao.
int tempoLimite(const ArquivoIni& ini) {
    try {
        const int segundos = converteInteiro(le(ini, Ajuste::ConexaoTempoLimite));
        return segundos > 0 ? segundos : kTempoLimitePadrao;
    } catch (const ErroInteiroInvalido&) {
        return kTempoLimitePadrao;
    }
}

// A wait in milliseconds or a count of days; anything but a whole number of 0 or more keeps
// the default.
int naoNegativo(const ArquivoIni& ini, Ajuste ajuste) {
    // The default is converted outside the try, so a non-numeric default in kAjustes throws to the
    // caller instead of being silently replaced.
    const int padrao = converteInteiro(QString::fromLatin1(definicao(ajuste).padrao));
    try {
        const int ms = converteInteiro(le(ini, ajuste));
        // 0 is accepted, while "-5" or "abc" give the row's default, for example 1000 for
        // esperaInicialMs.
        return ms >= 0 ? ms : padrao;
    } catch (const ErroInteiroInvalido&) {
        return padrao;
    }
}

// Not a number: the default; below 1 or above the most, the nearest bound.
int terminaisSimultaneos(const ArquivoIni& ini) {
    const Ajuste ajuste = Ajuste::SincronizacaoTerminaisSimultaneos;
    try {
        // A value of 0 gives 1, and anything above kMaximoTerminaisSimultaneos gives that maximum.
        // Only text that is not a whole number falls back to the default.
        return std::clamp(converteInteiro(le(ini, ajuste)), 1, kMaximoTerminaisSimultaneos);
    } catch (const ErroInteiroInvalido&) {
        return converteInteiro(QString::fromLatin1(definicao(ajuste).padrao));
    }
}

} // namespace

const std::array<DefinicaoAjuste, kQuantidadeAjustes>& tabelaAjustes() {
    return kAjustes;
}

// An Ajuste with no row in kAjustes is a programming error and throws std::logic_error instead of
// yielding an empty setting.
const DefinicaoAjuste& definicao(Ajuste ajuste) {
    for (const DefinicaoAjuste& d : kAjustes) {
        if (d.ajuste == ajuste) return d;
    }
    throw std::logic_error("ajuste sem definição");
}

QString lerAjuste(const ArquivoIni& ini, Ajuste ajuste) {
    return le(ini, ajuste);
}

Configuracoes lerConfiguracoes(const ArquivoIni& ini) {
    Configuracoes c;
    c.host = le(ini, Ajuste::BdHost);
    c.nome = le(ini, Ajuste::BdNome);
    c.central = leCredenciais(ini, Ajuste::DadosBancoLogin, Ajuste::DadosBancoSenha,
                              Ajuste::DadosBancoPorta, Ajuste::DadosBancoCriptografada);
    c.pdv = leCredenciais(ini, Ajuste::PdvLogin, Ajuste::PdvSenha, Ajuste::PdvPorta,
                          Ajuste::PdvCriptografada);
    c.tempoLimite = tempoLimite(ini);
    c.exportacao.esperaInicialMs = naoNegativo(ini, Ajuste::ExportacaoEsperaInicial);
    c.exportacao.esperaVersoesMs = naoNegativo(ini, Ajuste::ExportacaoEsperaVersoes);
    c.exportacao.limiteTransacoesAbertasMs =
        naoNegativo(ini, Ajuste::ExportacaoLimiteTransacoesAbertas);
    c.esperaTravaCicloMs = naoNegativo(ini, Ajuste::CicloEsperaTrava);
    c.esperaRecomparacaoMs = naoNegativo(ini, Ajuste::ConferenciaEsperaRecomparacao);
    c.retencaoDias = naoNegativo(ini, Ajuste::PurgaRetencaoDias);
    c.purgaLimiteMs = naoNegativo(ini, Ajuste::PurgaLimiteMs);
    c.situacao.avisoPeriodos = naoNegativo(ini, Ajuste::SituacaoAvisoPeriodos);
    c.situacao.limitePeriodos = naoNegativo(ini, Ajuste::SituacaoLimitePeriodos);
    c.terminaisSimultaneos = terminaisSimultaneos(ini);
    return c;
}

// A missing or unreadable file reads as empty, so every setting takes its default.
Configuracoes lerConfiguracoes(const ProgramPaths& caminhos) {
    return lerConfiguracoes(ArquivoIni(caminhos.arquivoIni()));
}

// Parses a strict decimal int: at most one leading sign, then digits only, with no blanks. "",
// "+", " 5" and "1.0" all throw ErroInteiroInvalido.
int converteInteiro(const QString& texto) {
    const auto erro = [&texto] {
        return ErroInteiroInvalido(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    };
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto.at(i) == u'+' || texto.at(i) == u'-')) {
        negativo = texto.at(i) == u'-';
        ++i;
    }
    if (i >= texto.size()) throw erro();
    // Accumulated as a negative number so that the int minimum fits.
    long long valor = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c < u'0' || c > u'9') throw erro();
        // Digits are subtracted, so "-2147483648" reaches int's minimum without passing it.
        valor = valor * 10 - (c - u'0');
        // Checked after every digit, so an overlong text is refused long before long long could
        // overflow.
        if (valor < std::numeric_limits<int>::min()) throw erro();
    }
    if (!negativo) {
        valor = -valor;
        // A positive text that reached the minimum, such as "2147483648", fails here once negated.
        if (valor > std::numeric_limits<int>::max()) throw erro();
    }
    return static_cast<int>(valor);
}

} // namespace qv
