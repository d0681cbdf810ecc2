/*
 * Runs the database side of an administrator's authorization on the given connection: listing
 * employees, checking a code and password pair, and writing the operacaoadm audit row.
 * administradores and confere each run one select and read result columns by position;
 * GravaOperacaoADM inserts one row stamped with the clock's local time. registraLiberacao gates
 * that insert on the employee code.
 */
#include "connections/LiberacaoAdministrador.h"

#include "db/Connection.h"
#include "db/DataHora.h"
#include "db/Result.h"
#include "platform/Clock.h"

namespace qv {

namespace {

// Columns by position: 0 code, 1 name, 2 administrador, 3 inativo; administradores reads them in
// this order.
const QString kQListaUsuariosAdm = QStringLiteral(
    "select f.codfuncionario, f.nome, f.administrador, f.inativo from funcionario f ORDER BY NOME");
// The same with the condition the store may ask for, before the order.
const QString kQListaUsuariosAdmAtivos =
    QStringLiteral("select f.codfuncionario, f.nome, f.administrador, f.inativo from funcionario f "
                   "where f.inativo = false ORDER "
                   "BY NOME");
// One row only when code and password both match, so a wrong code and a wrong password look alike.
// Columns: 0 code, 1 administrador, 2 inativo.
const QString kQListaUsuario =
    QStringLiteral("SELECT f.codfuncionario, f.administrador, f.inativo FROM funcionario f WHERE "
                   "f.codfuncionario=:CODFUNCIONARIO "
                   "AND f.senha=:SENHA");
const QString kQInsereOperacoes =
    QStringLiteral("insert into operacaoadm( formulario, codusuario, dataoperacao, tipooperacao ) "
                   "values ( :formulario, "
                   ":codusuario, :dataoperacao, :tipooperacao);");

} // namespace

// The flag picks which of the two fixed queries runs; inactive employees still listed are marked
// by the third field.
std::vector<AdministradorListado> LiberacaoAdministrador::administradores(bool naoExibirInativos) {
    const db::Result r =
        conexao_.executa(naoExibirInativos ? kQListaUsuariosAdmAtivos : kQListaUsuariosAdm);
    std::vector<AdministradorListado> lista;
    for (int i = 0; i < r.linhas(); ++i) {
        // Administrador=true: a NULL flag is no administrator.
        if (!r.valor(i, 2).toBool()) continue;
        lista.push_back({r.valor(i, 0).toLongLong(), r.texto(i, 1), r.valor(i, 3).toBool()});
    }
    return lista;
}

LiberacaoAdministrador::Resultado LiberacaoAdministrador::confere(long long codfuncionario,
                                                                  const QString& senha,
                                                                  long long* liberou) {
    const db::Result r =
        conexao_.executa(kQListaUsuario, {{QStringLiteral("CODFUNCIONARIO"), codfuncionario},
                                          {QStringLiteral("SENHA"), senha}});
    if (r.linhas() == 0) return Resultado::SenhaIncorreta;
    // Column 2 is inativo: a matching but inactive employee is refused, and liberou is left
    // untouched.
    if (r.valor(0, 2).toBool()) return Resultado::UsuarioInativo;
    if (liberou) *liberou = r.valor(0, 0).toLongLong();
    return Resultado::Liberado;
}

QString LiberacaoAdministrador::mensagem(Resultado resultado) {
    switch (resultado) {
    case Resultado::SenhaIncorreta:
        return QStringLiteral("Senha Incorreta!");
    case Resultado::UsuarioInativo:
        return QStringLiteral("Usuário Inativo!");
    case Resultado::Liberado:
        // Liberado falls through to the empty text.
        break;
    }
    return {};
}

void LiberacaoAdministrador::GravaOperacaoADM(const QString& formulario, const QString& operacao,
                                              long long codusuario) {
    // carimbo takes microseconds of the day: 10:00:00.250 is 36,000,250 ms, so 36,000,250,000 µs.
    const QDateTime agora = relogio_.agora();
    // The machine's local wall-clock time, as the column holds no zone.
    const QVariant momento = QVariant::fromValue(
        db::DataHora::carimbo(agora.date(), qint64(agora.time().msecsSinceStartOfDay()) * 1000));
    conexao_.executa(kQInsereOperacoes, {{QStringLiteral("formulario"), formulario},
                                         {QStringLiteral("codusuario"), codusuario},
                                         {QStringLiteral("dataoperacao"), momento},
                                         {QStringLiteral("tipooperacao"), operacao}});
}

void LiberacaoAdministrador::registraLiberacao(const QString& formulario, const QString& operacao,
                                               long long codfuncionario) {
    // Any other code writes no row.
    if (codfuncionario == -1) GravaOperacaoADM(formulario, operacao, codfuncionario);
}

} // namespace qv
