/*
 * Runs the sample-data tool from its arguments. It parses the options, builds the connection
 * parameters shared by every database it opens and dispatches one of three commands: esquema, loja
 * or vendas. Each command opens its own connections through conecta and writes a one-line summary
 * with the elapsed seconds to saida. Errors travel as exceptions to one set of handlers at the
 * end, which return 2 with the help text for a usage mistake and 1 for database and program
 * errors.
 */
#include "sample/LinhaComando.h"

#include "sample/LojaExemplo.h"
#include "sample/VendasTerminalExemplo.h"

#include "db/Connection.h"
#include "db/ConnectionParams.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "schema/TDMAtualizacao.h"
#include "ui/ConsoleUserInterface.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <optional>

namespace qv::sample {

namespace {

QString u8(const char* texto) {
    return QString::fromUtf8(texto);
}

// Thrown for a wrong command line; it is caught apart from the other errors, so only this case
// prints the help text and returns 2.
struct ErroUso {
    QString mensagem;
};

// Returns padrao when the option is absent; a value that does not parse, or that falls below
// minimo, stops the run. For example, --produtos 10 with minimo 20 throws ErroUso.
int inteiro(const QCommandLineParser& p, const QString& opcao, int padrao, int minimo) {
    if (!p.isSet(opcao)) return padrao;
    bool ok = false;
    const int v = p.value(opcao).toInt(&ok);
    if (!ok || v < minimo)
        throw ErroUso{u8("Valor inválido para --%1: %2").arg(opcao, p.value(opcao))};
    return v;
}

quint64 semente(const QCommandLineParser& p) {
    // Seed 1 is used when --semente is absent, so runs without it repeat the same data.
    if (!p.isSet(QStringLiteral("semente"))) return 1;
    bool ok = false;
    const quint64 v = p.value(QStringLiteral("semente")).toULongLong(&ok);
    if (!ok)
        throw ErroUso{
            u8("Valor inválido para --semente: %1").arg(p.value(QStringLiteral("semente")))};
    return v;
}

QString obrigatorio(const QCommandLineParser& p, const QString& opcao) {
    // The value is trimmed first, so one made only of blanks counts as missing.
    const QString v = p.value(opcao).trimmed();
    if (v.isEmpty()) throw ErroUso{u8("Falta --%1").arg(opcao)};
    return v;
}

// Copies the shared parameters, changing only the database name, and returns a connection that is
// already connected.
db::Connection conecta(const db::ConnectionParams& base, const QString& banco) {
    db::ConnectionParams p = base;
    p.banco = banco;
    db::Connection c(QStringLiteral("loja-exemplo"));
    c.defineParametros(p);
    c.conecta();
    return c;
}

QString segundos(const QElapsedTimer& t) {
    // Converts milliseconds to seconds with two decimals: 1234 ms gives "1.23".
    return QString::number(double(t.elapsed()) / 1000.0, 'f', 2);
}

// A new database gets its tables from the program's own update run, so that
// the program's first start finds a schema and its parameters.
int criaEsquema(const db::Connection& banco, QTextStream& saida, QTextStream& erros,
                const QElapsedTimer& relogio) {
    ConsoleUserInterface ui(QStringLiteral("QuorvanteLojaExemplo"));
    const ResultadoAtualizacao r = AtualizaBanco(banco, ui);
    // Returns 1 when the update run stopped before the last version, reporting both version
    // numbers.
    if (!r.completo()) {
        erros << u8("O esquema parou na versão %1; a última é %2")
                     .arg(r.versaoFinal)
                     .arg(r.ultimaVersao)
              << Qt::endl;
        return 1;
    }
    saida << u8("Esquema na versão %1 (%2 s)").arg(r.versaoFinal).arg(segundos(relogio))
          << Qt::endl;
    return 0;
}

} // namespace

int executaLinhaComando(const QStringList& argumentos, QTextStream& saida, QTextStream& erros) {
    QCommandLineParser p;
    p.setApplicationDescription(
        u8("Gera uma loja de exemplo no banco central ou vendas no banco de um caixa; "
           "esquema cria as tabelas num banco novo."));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("comando"), u8("esquema, loja ou vendas"));
    // The options with a default (host, porta, usuario, senha-env) return it from value() when
    // absent, while isSet stays false for them.
    p.addOptions({
        {QStringLiteral("host"), u8("Servidor PostgreSQL"), QStringLiteral("host"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("porta"), u8("Porta"), QStringLiteral("porta"), QStringLiteral("5432")},
        {QStringLiteral("usuario"), u8("Usuário"), QStringLiteral("usuario"),
         QStringLiteral("postgres")},
        {QStringLiteral("senha-env"), u8("Variável de ambiente com a senha"),
         QStringLiteral("variavel"), QStringLiteral("PGPASSWORD")},
        {QStringLiteral("banco"), u8("Banco central (loja) ou do caixa (vendas)"),
         QStringLiteral("banco")},
        {QStringLiteral("terminais"), u8("Bancos dos caixas offline, separados por vírgula"),
         QStringLiteral("bancos")},
        {QStringLiteral("produtos"), u8("Quantidade de produtos"), QStringLiteral("n")},
        {QStringLiteral("codigos"), u8("Quantidade de códigos de barras"), QStringLiteral("n")},
        {QStringLiteral("clientes"), u8("Quantidade de clientes"), QStringLiteral("n")},
        {QStringLiteral("semente"), u8("Semente dos dados"), QStringLiteral("s")},
        {QStringLiteral("caixa"), u8("Número do caixa (numerocaixa)"), QStringLiteral("numero")},
        {QStringLiteral("vendas"), u8("Quantidade de vendas"), QStringLiteral("n")},
        {QStringLiteral("itens"), u8("Itens por venda, em média"), QStringLiteral("n")},
        {QStringLiteral("sessoes"), u8("Sessões de caixa"), QStringLiteral("n")},
        {QStringLiteral("central"),
         u8("Banco central de onde copiar os cadastros para um caixa vazio"),
         QStringLiteral("banco")},
        {QStringLiteral("sessao-aberta"), u8("Deixa a última sessão de caixa aberta")},
        {QStringLiteral("venda-aberta"), u8("Deixa uma venda em andamento")},
        {QStringLiteral("livro-caixa"), u8("Grava lançamentos no livro caixa")},
    });

    try {
        // A parse failure, such as an unknown option, becomes a usage error carrying Qt's own
        // message.
        if (!p.parse(argumentos)) throw ErroUso{p.errorText()};
        if (p.isSet(QStringLiteral("help"))) {
            saida << p.helpText();
            return 0;
        }
        const QString comando = p.positionalArguments().value(0);
        // Only exactly one positional argument that names a known command is accepted.
        if (p.positionalArguments().size() != 1 ||
            (comando != QLatin1String("esquema") && comando != QLatin1String("loja") &&
             comando != QLatin1String("vendas")))
            throw ErroUso{u8("Informe o comando: esquema, loja ou vendas")};

        db::ConnectionParams base;
        base.servidor = p.value(QStringLiteral("host"));
        // inteiro checks isSet and never reads the parser's default, so 5432 is given again here.
        base.porta = inteiro(p, QStringLiteral("porta"), 5432, 1);
        base.usuario = p.value(QStringLiteral("usuario"));
        base.nomeAplicacao = QStringLiteral("QuorvanteLojaExemplo");
        const QString variavel = p.value(QStringLiteral("senha-env"));
        // Only a variable named explicitly with --senha-env must exist; when the PGPASSWORD
        // default is unset, the password is simply empty.
        if (p.isSet(QStringLiteral("senha-env")) &&
            !qEnvironmentVariableIsSet(variavel.toLocal8Bit().constData()))
            throw ErroUso{u8("A variável de ambiente %1 não está definida").arg(variavel)};
        base.senha = qEnvironmentVariable(variavel.toLocal8Bit().constData());

        QElapsedTimer relogio;
        // The timer starts before any connection, so the reported seconds include connecting as
        // well as the work.
        relogio.start();
        if (comando == QLatin1String("esquema")) {
            db::Connection banco = conecta(base, obrigatorio(p, QStringLiteral("banco")));
            return criaEsquema(banco, saida, erros, relogio);
        }
        if (comando == QLatin1String("loja")) {
            OpcoesLoja o;
            o.semente = semente(p);
            // Each count keeps the OpcoesLoja default when absent; products must be at least 20,
            // while barcodes and clients may be 0.
            o.tamanho.produtos = inteiro(p, QStringLiteral("produtos"), o.tamanho.produtos, 20);
            o.tamanho.codigosBarras =
                inteiro(p, QStringLiteral("codigos"), o.tamanho.codigosBarras, 0);
            o.tamanho.clientes = inteiro(p, QStringLiteral("clientes"), o.tamanho.clientes, 0);
            // Splits on commas and drops empty parts: "cx1,,cx2" gives cx1 and cx2.
            for (const QString& t :
                 p.value(QStringLiteral("terminais")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                o.bancosTerminais << t.trimmed();
            if (o.bancosTerminais.isEmpty()) throw ErroUso{u8("Falta --terminais")};
            db::Connection central = conecta(base, obrigatorio(p, QStringLiteral("banco")));
            const ResumoLoja r = LojaExemplo(central).gera(o);
            saida << r.texto() << u8(" (%1 s)").arg(segundos(relogio)) << Qt::endl;
            return 0;
        }

        OpcoesVendas o;
        o.semente = semente(p);
        o.numeroCaixa = obrigatorio(p, QStringLiteral("caixa"));
        // The default -1 marks --vendas as absent, because minimo 0 makes every accepted value
        // non-negative; --vendas 0 is still allowed.
        o.vendas = inteiro(p, QStringLiteral("vendas"), -1, 0);
        if (o.vendas < 0) throw ErroUso{u8("Falta --vendas")};
        o.itensPorVenda = inteiro(p, QStringLiteral("itens"), o.itensPorVenda, 1);
        o.sessoes = inteiro(p, QStringLiteral("sessoes"), o.sessoes, 1);
        // The last session is closed unless --sessao-aberta is given, and the other two flags stay
        // off unless given.
        o.fechaUltimaSessao = !p.isSet(QStringLiteral("sessao-aberta"));
        o.deixaVendaAberta = p.isSet(QStringLiteral("venda-aberta"));
        o.livroCaixa = p.isSet(QStringLiteral("livro-caixa"));
        db::Connection terminal = conecta(base, obrigatorio(p, QStringLiteral("banco")));
        QString copiados;
        // With --central, the terminal first receives the catalogue rows for this caixa. The
        // caixa's number is looked up in the central database, and the lowest codcaixa is used
        // when several rows match.
        if (p.isSet(QStringLiteral("central"))) {
            db::Connection central = conecta(base, obrigatorio(p, QStringLiteral("central")));
            const db::Result cx = central.executa(
                QStringLiteral(
                    "select codcaixa from caixa where numerocaixa = :n order by codcaixa"),
                {{QStringLiteral("n"), o.numeroCaixa}});
            // An unknown caixa number is thrown as db::UsageError rather than ErroUso, so no help
            // text follows the message.
            if (cx.linhas() == 0)
                throw db::UsageError(u8("O banco central não tem o caixa %1").arg(o.numeroCaixa));
            const long long n = VendasTerminalExemplo::copiaCadastros(central, terminal,
                                                                      cx.texto(0, 0).toLongLong());
            copiados = u8("%1 linhas de cadastro copiadas; ").arg(n);
        }
        // Registration runs on the terminal connection after any copy, and the copy count, when
        // there is one, goes in front of the summary.
        const ResumoVendas r = VendasTerminalExemplo(terminal).registra(o);
        saida << copiados << r.texto() << u8(" (%1 s)").arg(segundos(relogio)) << Qt::endl;
        return 0;
    } catch (const ErroUso& e) {
        // The help text follows the message after a blank line, and the code 2 sets usage mistakes
        // apart from failures.
        erros << e.mensagem << Qt::endl << Qt::endl << p.helpText();
        return 2;
    } catch (const db::DbError& e) {
        // Database errors print only their message and return 1, the same as the program's own
        // Erro below.
        erros << e.mensagem() << Qt::endl;
        return 1;
    } catch (const Erro& e) {
        erros << e.mensagem() << Qt::endl;
        return 1;
    }
}

} // namespace qv::sample
