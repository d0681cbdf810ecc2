/*
 * Writes the store's company-wide setup: the three configuration tables, the tax regimes and the
 * issuer, and the staff. Each configuration table first gets a row if it has none, and then its
 * lowest-key row is set, so running against a database that already has settings overwrites them
 * instead of adding rows. The issuer row links to the regime inserted first. Staff keys come back
 * from their inserts and are returned with the list.
 */
#include "sample/LojaEmpresa.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/LojaApoio.h"
#include "sample/TextosExemplo.h"

#include "db/Connection.h"

namespace qv::sample::loja {

void gravaConfiguracoes(db::Connection& c, bool baixaAutomaticaComposicao, Aleatorio a) {
    // count(*) returns a row even on an empty table, so primeiroValor gives 0 exactly when no
    // configuration row exists.
    if (primeiroValor(c, QStringLiteral("select count(*) from configuracao")) == 0)
        c.executa(QStringLiteral("insert into configuracao default values"));
    // Only the row with the smallest codconfiguracao is changed. The composition flag comes from
    // the caller; the stock and restaurant switches are forced off.
    c.executa(
        QStringLiteral(
            "update configuracao set utilizabaixaautomaticacomposicao = :composicao, "
            "prodbaixardireto = false, estoquenegativo = false, alertaquantidademaxima = false, "
            "utilizarbaixaestoquerestaurante = false, restaurante = false "
            "where codconfiguracao = (select min(codconfiguracao) from configuracao)"),
        {{QStringLiteral("composicao"), baixaAutomaticaComposicao}});

    if (primeiroValor(c, QStringLiteral("select count(*) from configuracao2")) == 0)
        c.executa(QStringLiteral("insert into configuracao2 default values"));
    // Same pattern as above for the second table, with every value fixed.
    c.executa(QStringLiteral(
        "update configuracao2 set temposincronismopdv = 60000, naoexibir_usuario_inativo = false, "
        "tef_codigoloja = '00000001', tef_ip = '127.0.0.1', pdvbaixaestoquesomenteaofinalizarvenda "
        "= false, "
        "ativaregrasreforma = false where codconfiguracao = (select min(codconfiguracao) from "
        "configuracao2)"));

    QString csc;
    // 36 characters, each drawn separately from the 16 hexadecimal digits.
    for (int i = 0; i < 36; ++i)
        csc.append(QChar(u"0123456789ABCDEF"[a.indice(16)]));
    const db::Params p{{QStringLiteral("csc"), csc}};
    // The NFC-e row is inserted when missing and otherwise updated with the same values, so the
    // csc is replaced on every run.
    if (primeiroValor(c, QStringLiteral("select count(*) from configuracaonfce")) == 0)
        c.executa(QStringLiteral("insert into configuracaonfce (ambiente, idtoken, csc, serie) "
                                 "values (2, '000001', :csc, 1)"),
                  p);
    else
        c.executa(QStringLiteral(
                      "update configuracaonfce set ambiente = 2, idtoken = '000001', csc = :csc, "
                      "serie = 1 where codconfiguracao = (select min(codconfiguracao) "
                      "from configuracaonfce)"),
                  p);
}

// Three regimes are inserted on every call; only the first one's key is used by the issuer.
void gravaEmitente(db::Connection& c, Aleatorio a) {
    const QString sql =
        QStringLiteral("insert into regimetributario (descricao, crt) values (:d, :crt) "
                       "returning codregime");
    const qint64 simples = primeiroValor(
        c, sql, {{QStringLiteral("d"), u8("SIMPLES NACIONAL")}, {QStringLiteral("crt"), 1}});
    primeiroValor(c, sql,
                  {{QStringLiteral("d"), u8("SIMPLES NACIONAL - EXCESSO DE SUBLIMITE")},
                   {QStringLiteral("crt"), 2}});
    primeiroValor(c, sql, {{QStringLiteral("d"), u8("REGIME NORMAL")}, {QStringLiteral("crt"), 3}});

    static const char* const nomes[] = {"PRIMAVERA", "BOA VISTA", "SÃO JORGE",
                                        "BOM JESUS", "NOVA ERA",  "SANTA MÔNICA"};
    const QString nome = u8(nomes[a.indice(6)]);
    const CidadeExemplo& cidade = cidadesExemplo().front();
    const QString cnpjEmitente = cnpj(a.proximo());
    // One draw per statement: the order in which a call's arguments are
    // evaluated is up to the compiler, the data must not depend on it.
    const QString ie = a.digitos(12);
    const QString telefone = a.digitos(7);
    c.executa(
        QStringLiteral(
            "insert into emitente (razaosocial, fantasia, cnpj, inscricaoestadual, codregime, "
            "logradouro, numero, bairro, codcidade, cep, telefone) values (:razao, :fantasia, "
            ":cnpj, :ie, :regime, :logradouro, :numero, :bairro, :cidade, :cep, :telefone)"),
        {{QStringLiteral("razao"), u8("SUPERMERCADO %1 %2 LTDA").arg(nome, sobrenome(a).toUpper())},
         {QStringLiteral("fantasia"), u8("SUPERMERCADO %1").arg(nome)},
         {QStringLiteral("cnpj"), cnpjEmitente},
         {QStringLiteral("ie"), QStringLiteral("%1.%2.%3.%4")
                                    .arg(ie.mid(0, 3), ie.mid(3, 3), ie.mid(6, 3), ie.mid(9, 3))},
         {QStringLiteral("regime"), simples},
         {QStringLiteral("logradouro"), a.escolhe(logradourosExemplo())},
         {QStringLiteral("numero"), QString::number(a.inteiro(10, 2500))},
         {QStringLiteral("bairro"), a.escolhe(bairrosExemplo())},
         {QStringLiteral("cidade"), cidade.codigoIbge},
         {QStringLiteral("cep"), cidade.prefixoCep + QLatin1Char('-') + a.digitos(3)},
         {QStringLiteral("telefone"),
          QStringLiteral("(19) 3%1-%2").arg(telefone.left(3), telefone.mid(3))}});
}

// Passwords are stored as typed: the authorization compares them in the
// database as plain text.
std::vector<FuncionarioExemplo> gravaFuncionarios(db::Connection& c, int quantidade, Aleatorio a) {
    // For quantidade of 3 or more the list holds exactly quantidade staff: two administrators,
    // quantidade - 3 operators and one last entry; below 3 there are no operators and it holds 3.
    std::vector<FuncionarioExemplo> lista;
    lista.push_back(
        {0, QStringLiteral("ADMINISTRADOR"), QStringLiteral("1234"), true, false, false});
    lista.push_back({0, nomePessoa(a).toUpper(), QStringLiteral("4321"), true, false, false});
    const int operadores = quantidade - 3;
    for (int i = 0; i < operadores; ++i) {
        // Operator passwords count up from 1001, so the fifth operator gets 1005.
        FuncionarioExemplo f{0,    nomePessoa(a).toUpper(), QString::number(1001 + i), false, false,
                             false};
        // Rows from before the flag existed have it empty.
        if (i == operadores - 1) f.administradorNulo = true;
        lista.push_back(f);
    }
    lista.push_back({0, nomePessoa(a).toUpper(), QStringLiteral("9999"), true, false, true});

    for (FuncionarioExemplo& f : lista) {
        // Each insert returns the new key, which is stored back in the entry for the caller. Names
        // are cut to 41 characters, and every employee gets a CPF from a fresh draw.
        f.codfuncionario = primeiroValor(
            c,
            QStringLiteral("insert into funcionario (nome, senha, administrador, inativo, cpf) "
                           "values (:nome, :senha, :adm, :inativo, :cpf) returning codfuncionario"),
            {{QStringLiteral("nome"), f.nome.left(41)},
             {QStringLiteral("senha"), f.senha},
             {QStringLiteral("adm"), f.administradorNulo ? QVariant() : QVariant(f.administrador)},
             {QStringLiteral("inativo"), f.inativo},
             {QStringLiteral("cpf"), cpf(a.proximo())}});
    }
    return lista;
}

} // namespace qv::sample::loja
