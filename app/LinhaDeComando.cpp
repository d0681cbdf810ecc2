/*
 * Reads the command line and dispatches the run. analisaLinhaDeComando declares every option with
 * QCommandLineParser, then applies the rules one by one: one mode at most, value options with
 * values, and the --conferir-only flags only with --conferir. executaLinhaDeComando turns the
 * request into help text, an error with code 2 or 3, the check, the situation report or a cycle.
 * ehLinhaDeComando tells the caller whether to open the window at all.
 */
#include "app/LinhaDeComando.h"

#include "app/CicloLinhaDeComando.h"
#include "app/ConferenciaLinhaDeComando.h"
#include "app/SituacaoLinhaDeComando.h"

#include <QCommandLineParser>

#include <array>
#include <utility>

namespace qv {

namespace {

// The runs, one of which at most may be asked for.
const std::array<std::pair<const char*, ModoExecucao>, 6> kModos{{
    {"sincronizar", ModoExecucao::Sincronizar},
    {"importar", ModoExecucao::Importar},
    {"exportar", ModoExecucao::Exportar},
    {"atualizar-bancos", ModoExecucao::AtualizarBancos},
    {"conferir", ModoExecucao::Conferir},
    {"situacao", ModoExecucao::Situacao},
}};

// Declared with a value name, and also used to spot a value option left without its value at the
// end of the line.
const QStringList kOpcoesComValor{QStringLiteral("pasta"), QStringLiteral("desde")};
// Flags of --conferir alone.
const QStringList kOpcoesConferir{QStringLiteral("cadastros"), QStringLiteral("reparar")};

// A raw scan that skips the program name at index 0, so it still works when parsing failed. The
// single-dash form is accepted because the parser treats "-situacao" as the long option too.
bool pedeSituacao(const QStringList& argumentos) {
    return argumentos.mid(1).contains(QStringLiteral("--situacao")) ||
           argumentos.mid(1).contains(QStringLiteral("-situacao"));
}

PedidoExecucao invalido(const QString& erro) {
    return {ModoExecucao::Invalido, erro};
}

void escreve(std::FILE* destino, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), destino);
    std::fflush(destino);
}

} // namespace

PedidoExecucao analisaLinhaDeComando(const QStringList& argumentos) {
    QCommandLineParser leitor;
    // "-pasta X" parses the same as "--pasta X"; "-h" and "-?" still work because they are
    // declared names.
    leitor.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    leitor.addOption(QCommandLineOption(
        QStringList{QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("?")}));
    for (const auto& [nome, modo] : kModos)
        leitor.addOption(QCommandLineOption(QString::fromLatin1(nome)));
    for (const QString& nome : kOpcoesComValor)
        leitor.addOption(QCommandLineOption(nome, QString(), nome));
    for (const QString& nome : kOpcoesConferir)
        leitor.addOption(QCommandLineOption(nome));

    // Unknown options are reported first. For example, "prog --pasta" fails, and its last argument
    // ends with "pasta", so the message asks for the option's value. Any other failure uses the
    // parser's own text.
    if (!leitor.parse(argumentos)) {
        if (!leitor.unknownOptionNames().isEmpty())
            return invalido(QStringLiteral("Opção desconhecida: --%1")
                                .arg(leitor.unknownOptionNames().constFirst()));
        for (const QString& nome : kOpcoesComValor)
            if (argumentos.size() > 1 && argumentos.constLast().endsWith(nome))
                return invalido(QStringLiteral("A opção --%1 precisa de um valor.").arg(nome));
        return invalido(leitor.errorText());
    }
    if (!leitor.positionalArguments().isEmpty())
        return invalido(QStringLiteral("Argumento inesperado: %1")
                            .arg(leitor.positionalArguments().constFirst()));
    // Help is answered before every other rule, so "--help --importar" prints the help text.
    if (leitor.isSet(QStringLiteral("help"))) return {ModoExecucao::Ajuda, {}};
    // A value made only of spaces, as in --pasta " ", is refused like an empty one.
    if (leitor.isSet(QStringLiteral("pasta")) &&
        leitor.value(QStringLiteral("pasta")).trimmed().isEmpty())
        return invalido(QStringLiteral("A opção --pasta precisa de uma pasta."));

    PedidoExecucao pedido;
    for (const auto& [nome, modo] : kModos) {
        if (!leitor.isSet(QString::fromLatin1(nome))) continue;
        // With no mode option the request keeps its default. Any mode other than Janela means one
        // was already chosen, so a second one is refused.
        if (pedido.modo != ModoExecucao::Janela)
            return invalido(QStringLiteral(
                "Informe só uma destas opções: --sincronizar, --importar, --exportar, "
                "--atualizar-bancos, --conferir, --situacao."));
        pedido.modo = modo;
    }
    // These rules come after the mode is known. For example, "--importar --desde 01/01/2024" is
    // refused, and so is "--conferir --reparar" without --cadastros.
    if (leitor.isSet(QStringLiteral("desde")) && pedido.modo != ModoExecucao::Conferir)
        return invalido(QStringLiteral("A opção --desde só vale com --conferir."));
    for (const QString& nome : kOpcoesConferir)
        if (leitor.isSet(nome) && pedido.modo != ModoExecucao::Conferir)
            return invalido(QStringLiteral("A opção --%1 só vale com --conferir.").arg(nome));
    if (leitor.isSet(QStringLiteral("reparar")) && !leitor.isSet(QStringLiteral("cadastros")))
        return invalido(QStringLiteral("A opção --reparar só vale com --conferir --cadastros."));
    if (leitor.isSet(QStringLiteral("desde")) && leitor.isSet(QStringLiteral("cadastros")))
        return invalido(QStringLiteral("A opção --desde não vale com --cadastros."));
    return pedido;
}

QString textoAjuda() {
    return QStringLiteral(
        "Uso: QuorvanteRevezezidiDAR [opção] [--pasta PASTA]\n"
        "\n"
        "Sem opção, abre a janela principal.\n"
        "\n"
        "Opções:\n"
        "  --sincronizar        recebe as vendas e os movimentos dos caixas e depois envia\n"
        "                       os cadastros a eles (o mesmo que o botão \"Importar\")\n"
        "  --importar           só recebe as vendas e os movimentos dos caixas\n"
        "  --exportar           só envia os cadastros aos caixas\n"
        "  --atualizar-bancos   só atualiza a estrutura do banco central e dos caixas\n"
        "  --conferir [--desde DD/MM/AAAA]\n"
        "                       compara cada caixa com o banco central e mostra o\n"
        "                       relatório; não altera nada\n"
        "  --conferir --cadastros [--reparar]\n"
        "                       compara os cadastros de cada caixa com o que a exportação\n"
        "                       envia e mostra cada tabela diferente; com --reparar, faz\n"
        "                       o próximo ciclo recarregar essas tabelas inteiras\n"
        "  --situacao           mostra a situação de cada caixa guardada no banco central\n"
        "                       (uma linha de resumo e uma por caixa), para monitoração;\n"
        "                       não altera nada e roda ao lado da janela\n"
        "  --pasta PASTA        pasta do arquivo.ini, do log, da trava de execução e do\n"
        "                       atualizador (padrão: a do programa). Instalado em\n"
        "                       Arquivos de Programas, o programa não pode gravar ao\n"
        "                       lado de si: use a pasta de dados da instalação,\n"
        "                       --pasta \"%ProgramData%\\QuorvanteRevezezidiDAR\"\n"
        "  --help               mostra este texto\n"
        "\n"
        "Antes de cada ciclo o programa conecta o banco central e atualiza a estrutura\n"
        "dos bancos, como ao abrir a janela. Nada espera por tecla nem faz perguntas:\n"
        "os avisos vão para a saída de erro e para o log. Enquanto a janela ou outra\n"
        "execução estiver rodando, um ciclo pedido aqui não é feito.\n"
        "\n"
        "Códigos de saída:\n"
        "  0  o pedido foi feito até o fim\n"
        "  1  não pôde ser feito ou parou antes do fim: banco central inacessível,\n"
        "     erro do ciclo, o programa já em execução; em --atualizar-bancos, um\n"
        "     banco que não chegou à última versão; em --conferir, alguma diferença\n"
        "  2  linha de comando errada\n"
        "\n"
        "Com --situacao, os códigos são os dos plugins de monitoração:\n"
        "  0  todos os caixas em dia\n"
        "  1  aviso: caixa sem sincronizar há mais de [situacao] avisoPeriodos períodos,\n"
        "     sem ciclo registrado, ou aviso da limpeza dos logs\n"
        "  2  crítico: a última tentativa de um caixa falhou, ou ele está sem\n"
        "     sincronizar há mais de [situacao] limitePeriodos períodos\n"
        "  3  o banco central não pôde ser lido, ou linha de comando errada\n");
}

// Invalid lines and --help also count as command line, so a wrong line is reported on the console
// instead of opening the window.
bool ehLinhaDeComando(const QStringList& argumentos) {
    return analisaLinhaDeComando(argumentos).modo != ModoExecucao::Janela;
}

int executaLinhaDeComando(const QStringList& argumentos) {
    return executaLinhaDeComando(argumentos, stdout, stderr);
}

// The default branch covers Sincronizar, Importar, Exportar and AtualizarBancos, which all go
// through executaCicloLinhaDeComando.
int executaLinhaDeComando(const QStringList& argumentos, std::FILE* saida, std::FILE* erros) {
    const PedidoExecucao pedido = analisaLinhaDeComando(argumentos);
    switch (pedido.modo) {
    case ModoExecucao::Ajuda:
        escreve(saida, textoAjuda());
        return 0;
    case ModoExecucao::Janela:
    case ModoExecucao::Invalido:
        // Janela arrives here only when the caller asked for a run without any mode option, so it
        // gets its own text.
        escreve(erros,
                (pedido.erro.isEmpty() ? QStringLiteral("Nenhuma execução pedida.") : pedido.erro) +
                    QStringLiteral("\nUse --help para ver as opções.\n"));
        // A monitor that runs a wrong --situacao reports it as unknown, not critical.
        return pedeSituacao(argumentos) ? 3 : 2;
    case ModoExecucao::Conferir:
        return executaConferencia(argumentos, saida, erros);
    case ModoExecucao::Situacao:
        return executaSituacao(argumentos, saida);
    default:
        return executaCicloLinhaDeComando(pedido.modo, argumentos, saida, erros);
    }
}

} // namespace qv
