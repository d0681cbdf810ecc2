#pragma once

// Shared by the export benchmarks: a large central store, the program's data
// modules pointed at it, a silent user interface, the median round trip and
// the peak memory of this process.

#include "ApoioBench.h"
#include "support/TestDatabase.h"

#include "connections/TDM1.h"
#include "connections/TDMConexao.h"
#include "db/Connection.h"
#include "db/Result.h"
#include "export/ExecutaExportacao.h"
#include "logs/LogArquivo.h"
#include "platform/Clock.h"
#include "ui/UserInterface.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace bench {

constexpr int kProdutos = 50000;

// Databases with the whole schema on the test server, dropped at the end.
class Bancos {
public:
    explicit Bancos(std::initializer_list<const char*> prefixos) {
        for (const char* prefixo : prefixos)
            nomes.push_back(qv::test::criaBancoComEsquema(QString::fromLatin1(prefixo)));
    }
    ~Bancos() {
        for (const QString& nome : nomes)
            qv::test::apagaBanco(nome);
    }
    Bancos(const Bancos&) = delete;
    Bancos& operator=(const Bancos&) = delete;
    std::vector<QString> nomes;
};

class Relogio : public qv::Clock {
public:
    QDateTime agora() const override { return QDateTime::currentDateTime(); }
};

// The program's data modules on a central database, with a settings file
// that gives the terminals the same credentials and port; the cycle's waits
// are zero.
class Programa {
public:
    explicit Programa(const qv::db::ConnectionParams& central) {
        QFile ini(caminhos.arquivoIni());
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[pdv]\nlogin=%1\nsenha=%2\nporta=%3\n")
                      .arg(central.usuario, central.senha, QString::number(central.porta))
                      .toUtf8());
        ini.close();
        dm = std::make_unique<qv::TDM1>(caminhos, log, ui, conexao);
        dm->ZConnection1.defineParametros(central);
    }
    void exporta() { qv::ExecutaExportacao(*dm, log, ui, {}, qv::AjustesExportacao{0, 0, 0}); }

    QTemporaryDir pasta;
    qv::ProgramPaths caminhos{pasta.path()};
    Relogio relogio;
    InterfaceMuda ui;
    qv::LogArquivo log{caminhos, relogio, &ui};
    qv::TDMConexao conexao{log, relogio};
    std::unique_ptr<qv::TDM1> dm;
};

// One offline terminal (codcaixa 1: the given database at the central
// server's address) and the big tables, filled by the server.
inline void lojaGrande(qv::db::Connection& c, const QString& bancoTerminal) {
    c.executa(QStringLiteral(
        "insert into modeloserie (codmodeloserie, modelo, serie) values (1, '65', '1')"));
    c.executa(
        QStringLiteral(
            "insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, nomedb) "
            "values (1, '1', 1, true, :ip, :db)"),
        {{QStringLiteral("ip"), c.parametros().servidor}, {QStringLiteral("db"), bancoTerminal}});
    c.executaSimples(QStringLiteral(
        "insert into produto (codproduto, codgrupo, descricao, unidademedida, quantidade, preco, "
        "ncm, tipo, cst, "
        "precorevenda, aliquotaicms) select g, 1 + g % 20, 'PRODUTO DE TESTE NUMERO ' || g, 'UN', "
        "g % 100, "
        "1 + (g % 1000) / 10.0, lpad((g % 10000)::text, 8, '0'), 'Normal', '00', 2 + (g % 1000) / "
        "10.0, 18 "
        "from generate_series(1, 50000) g;"
        "insert into codigobarra (codproduto, codigobarra) select 1 + (g - 1) % 50000, "
        "'789' || lpad(g::text, 10, '0') from generate_series(1, 100000) g;"
        "insert into cliente (codcliente, cnpjcpf, razaosocialnome, telefone, cep, logradouro, "
        "bairro, limite, "
        "inativo, verificalimitepdv) select g, lpad(g::text, 11, '0'), 'CLIENTE DE TESTE ' || g, "
        "'4833330000', "
        "'88000000', 'RUA DAS FLORES', 'CENTRO', 500, false, true from generate_series(1, 20000) g;"
        "insert into contasareceber (codcliente, valor, valorrecebido) select 1 + (g - 1) % 20000, "
        "10 + g % 50, "
        "case when g % 3 = 0 then 10 + g % 50 else 0 end from generate_series(1, 40000) g;"
        "insert into ncm (ncm, descricao, cest, aliquotaprev) select lpad(g::text, 8, '0'), "
        "'CLASSIFICACAO FISCAL ' || g, lpad((g % 1000)::text, 7, '0'), 0 from generate_series(1, "
        "10000) g;"
        "analyze"));
}

// Peak resident memory of this process so far, in MB.
inline double picoMemoriaMb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

inline long long conta(qv::db::Connection& c, const QString& tabela) {
    return c.executa(QStringLiteral("select count(*) from ") + tabela).valor(0, 0).toLongLong();
}

} // namespace bench
