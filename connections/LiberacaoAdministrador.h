#pragma once

#include <QString>
#include <vector>

namespace qv {

namespace db {
class Connection;
} // namespace db

class Clock;

// One employee the authorization window offers.
struct AdministradorListado {
    long long codfuncionario = 0;
    QString nome;
    bool inativo = false;
};

// The database side of an administrator's authorization, on the second
// central connection: the employees offered, the password check against
// the store's employee table, and the audit row. The typed password is only
// ever a bound parameter; nothing here writes it anywhere.
class LiberacaoAdministrador {
public:
    enum class Resultado { Liberado, SenhaIncorreta, UsuarioInativo };

    LiberacaoAdministrador(db::Connection& conexao, const Clock& relogio)
        : conexao_(conexao), relogio_(relogio) {}

    // The employees whose administrador is true, by name; inactive ones left
    // out when the store says so (naoexibir_usuario_inativo).
    std::vector<AdministradorListado> administradores(bool naoExibirInativos);

    // The chosen employee (0 when none, which matches nobody) and the typed
    // password. On success `liberou` receives the employee's code; the
    // built-in administrator -1 passes like any other, so that its audit row
    // can be written. The check does not look at administrador: the list
    // offered is what limits it to administrators.
    Resultado confere(long long codfuncionario, const QString& senha, long long* liberou = nullptr);
    // "Senha Incorreta!" or "Usuário Inativo!"; empty for a success.
    static QString mensagem(Resultado resultado);

    // One operacaoadm row stamped with the local date and time.
    void GravaOperacaoADM(const QString& formulario, const QString& operacao, long long codusuario);
    // After a success: the audit row, written only for the employee code -1.
    void registraLiberacao(const QString& formulario, const QString& operacao,
                           long long codfuncionario);

private:
    db::Connection& conexao_;
    const Clock& relogio_;
};

} // namespace qv
