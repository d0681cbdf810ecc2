#include "connections/ParametrosConexao.h"

#include "connections/Configuracoes.h"

namespace qv {

db::ConnectionParams parametrosCentral(const Configuracoes& configuracoes) {
    db::ConnectionParams p;
    p.servidor = configuracoes.host;
    p.senha = configuracoes.central.senha;
    p.usuario = configuracoes.central.login;
    p.banco = configuracoes.nome;
    p.porta = converteInteiro(configuracoes.central.porta);
    p.tempoLimiteSegundos = configuracoes.tempoLimite;
    return p;
}

db::ConnectionParams parametrosTerminal(const Configuracoes& configuracoes, const QString& ip,
                                        const QString& banco) {
    db::ConnectionParams p;
    p.servidor = ip;
    p.senha = configuracoes.pdv.senha;
    p.usuario = configuracoes.pdv.login;
    p.banco = banco;
    p.porta = converteInteiro(configuracoes.pdv.porta);
    p.tempoLimiteSegundos = configuracoes.tempoLimite;
    // The terminal database's change-log triggers skip the sync's own
    // writes. Central connections never carry the mark: writes there
    // must reach every terminal.
    p.opcoesServidor = QStringLiteral("-c quorvante.sincronizacao=on");
    // A terminal unplugged mid-statement fails it instead of holding the
    // cycle for the system's TCP timeouts.
    p.semRespostaSegundos = configuracoes.tempoLimite;
    return p;
}

} // namespace qv
