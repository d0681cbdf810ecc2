#pragma once

#include "platform/Erro.h"

#include <QString>

#include <array>

namespace qv {

class ArquivoIni;
class ProgramPaths;

// Every setting of arquivo.ini, in one place: nothing else reads that file.
enum class Ajuste {
    BdHost,
    BdNome,
    DadosBancoLogin,
    DadosBancoSenha,
    DadosBancoPorta,
    DadosBancoCriptografada,
    PdvLogin,
    PdvSenha,
    PdvPorta,
    PdvCriptografada,
    ConexaoTempoLimite,
    AtualizacaoEndereco,
    AtualizacaoUsuario,
    AtualizacaoToken,
    AtualizacaoHostsPacote,
    AtualizacaoCertificadoCa,
    AtualizacaoPacoteHttp,
    AtualizacaoPrazo,
    AtualizacaoLimiteResposta,
    AtualizacaoLimitePacote,
    ExportacaoEsperaInicial,
    ExportacaoEsperaVersoes,
    ExportacaoLimiteTransacoesAbertas,
    CicloEsperaTrava,
    ConferenciaEsperaRecomparacao,
    PurgaRetencaoDias,
    PurgaLimiteMs,
    SituacaoAvisoPeriodos,
    SituacaoLimitePeriodos,
    SincronizacaoTerminaisSimultaneos,
};

struct DefinicaoAjuste {
    Ajuste ajuste;
    const char* secao;
    const char* chave;
    const char* padrao;
};

inline constexpr std::size_t kQuantidadeAjustes = 30;

const std::array<DefinicaoAjuste, kQuantidadeAjustes>& tabelaAjustes();
const DefinicaoAjuste& definicao(Ajuste ajuste);
// The setting's value in the file, or its default.
QString lerAjuste(const ArquivoIni& ini, Ajuste ajuste);

inline constexpr int kTempoLimitePadrao = 10;
// Each worker holds a central, a stock and a terminal connection: the most
// a store's server is asked to take at once by one copy of the program.
inline constexpr int kMaximoTerminaisSimultaneos = 16;
// Key of the scrambled passwords ("criptografada=SIM").
inline constexpr char kChaveSenha[] = "JWQ";

// A user name, its password (already unscrambled) and the port as written;
// the caller converts the port with converteInteiro and reports a bad one.
struct CredenciaisBanco {
    QString login;
    QString senha;
    QString porta;
};

// [exportacao]: the export cycle's waits, in milliseconds, 0 or more. The
// program keeps the defaults; a test installation may shorten them.
struct EsperasExportacao {
    int esperaInicialMs = 1000; // esperaInicialMs: before the cycle
    int esperaVersoesMs = 500;  // esperaVersoesMs: before and after saving a terminal's versions
    int limiteTransacoesAbertasMs =
        15000; // limiteTransacoesAbertasMs: for transactions open at the maxima
};

// [situacao]: how long, in cycle periods (temposincronismopdv), a terminal
// may go without an export and an import that went through before it needs
// a look (the window marks it, --situacao warns) and before --situacao
// reports it as critical.
struct LimitesSituacao {
    int avisoPeriodos = 3;
    int limitePeriodos = 10;
};

struct Configuracoes {
    QString host;                         // [bd] host
    QString nome;                         // [bd] nome
    CredenciaisBanco central;             // [dadosbanco]
    CredenciaisBanco pdv;                 // [pdv], the terminals' databases
    int tempoLimite = kTempoLimitePadrao; // [conexao] tempolimite, seconds, > 0
    EsperasExportacao exportacao;         // [exportacao]
    // [ciclo] esperaTravaMs: how long a cycle waits for another copy of the
    // program to end its own on the same central database, then gives up.
    int esperaTravaCicloMs = 60000;
    // [conferencia] esperaRecomparacaoMs: how long the master-data check
    // waits before it compares a differing table again, so that a row a
    // cycle is still writing is not reported.
    int esperaRecomparacaoMs = 2000;
    // [purga] retencaoDias: a terminal not reached for longer than this no
    // longer keeps change-log entries for itself (it gets full reloads when
    // it comes back). limiteMs: time the purge may take at a cycle's end.
    int retencaoDias = 30;
    int purgaLimiteMs = 2000;
    LimitesSituacao situacao; // [situacao]
    // [sincronizacao] terminaisSimultaneos: terminals a cycle visits side by
    // side, 1 to kMaximoTerminaisSimultaneos; 1 visits them one after the
    // other in the list's order.
    int terminaisSimultaneos = 4;
};

Configuracoes lerConfiguracoes(const ArquivoIni& ini);
Configuracoes lerConfiguracoes(const ProgramPaths& caminhos);

// A text that is not a whole number; the message is the one shown to the user.
class ErroInteiroInvalido : public Erro {
public:
    using Erro::Erro;
};

// Optional '+' or '-' and decimal digits, within int range; anything else
// throws ErroInteiroInvalido("'<texto>' is not a valid integer value").
int converteInteiro(const QString& texto);

} // namespace qv
