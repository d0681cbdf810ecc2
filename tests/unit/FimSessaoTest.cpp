/*
 * Feeds LeitorFimSessao runs of Windows session-end messages, the way several windows of one
 * program would each receive them. It checks that each query and each end or cancel is reported
 * only once. The reason text is drawn from the lParam bits.
 */
#include "platform/FimSessao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

constexpr unsigned kQuery = 0x0011; // WM_QUERYENDSESSION
constexpr unsigned kEnd = 0x0016;   // WM_ENDSESSION
constexpr unsigned kClose = 0x0010; // WM_CLOSE
// These are lParam bits that the table combines with |. Adding kCritical appends ", forçado" to
// the reason text.
constexpr qintptr kLogoff = 0x80000000;
constexpr qintptr kCritical = 0x40000000;
constexpr qintptr kCloseApp = 0x1;

// One message in the order LeitorFimSessao::le takes it: code, wParam, then lParam.
struct Mensagem {
    unsigned codigo;
    quintptr wParam;
    qintptr lParam;
};

// What the reader reports for a run of messages, one text per report.
std::vector<std::string> le(const std::vector<Mensagem>& mensagens) {
    // A fresh reader on each call, so state left by one case's messages never reaches another
    // case.
    LeitorFimSessao leitor;
    std::vector<std::string> avisos;
    for (const Mensagem& m : mensagens) {
        const auto aviso = leitor.le(m.codigo, m.wParam, m.lParam);
        if (!aviso) continue;
        const char* evento = aviso->evento == EventoSessao::Terminando ? "terminando"
                             : aviso->evento == EventoSessao::Termina  ? "termina"
                                                                       : "continua";
        // The reason is appended after ": " only when it is non-empty, which is why a cancelled
        // end appears as bare "continua".
        avisos.push_back(std::string(evento) +
                         (aviso->motivo.isEmpty() ? "" : ": " + aviso->motivo.toStdString()));
    }
    return avisos;
}

// In the cancelled-logoff case, kEnd with wParam 0 after a query gives "continua", and the query
// after it is reported again as "terminando". Repeats of the same message in between give nothing.
TEST(FimSessao, CadaAvisoUmaVezPorMaisJanelasQueORecebam) {
    const struct {
        const char* caso;
        std::vector<Mensagem> mensagens;
        std::vector<std::string> avisos;
    } casos[] = {
        {"desligamento, três janelas",
         {{kQuery, 0, 0}, {kQuery, 0, 0}, {kQuery, 0, 0}, {kEnd, 1, 0}, {kEnd, 1, 0}, {kEnd, 1, 0}},
         {"terminando: desligamento ou reinício do Windows",
          "termina: desligamento ou reinício do Windows"}},
        {"saída do usuário cancelada, depois outra",
         {{kQuery, 0, kLogoff},
          {kQuery, 0, kLogoff},
          {kEnd, 0, kLogoff},
          {kEnd, 0, kLogoff},
          {kQuery, 0, kLogoff}},
         {"terminando: saída do usuário do Windows", "continua",
          "terminando: saída do usuário do Windows"}},
        {"instalador, forçado",
         {{kQuery, 0, kCloseApp | kCritical}},
         {"terminando: um instalador pediu o fechamento do programa, forçado"}},
        {"saída forçada, sem consulta",
         {{kEnd, 1, kLogoff | kCritical}},
         {"termina: saída do usuário do Windows, forçado"}},
        // A cancel without a query of ours, and anything after the end, is nothing to act on.
        {"cancelamento sem consulta", {{kEnd, 0, 0}}, {}},
        {"depois do fim",
         {{kEnd, 1, 0}, {kQuery, 0, 0}, {kEnd, 0, 0}},
         {"termina: desligamento ou reinício do Windows"}},
        {"outra mensagem", {{kClose, 0, 0}, {kClose, 1, kLogoff}}, {}},
    };
    // SCOPED_TRACE adds the case's name to any failure raised inside the loop.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(le(c.mensagens), c.avisos);
    }
}

} // namespace
} // namespace qv
