/*
 * Parses the check-mode command line into OpcoesConferencia. It refuses with a message on the
 * first bad argument or forbidden combination.
 */
#include "conferencia/OpcoesConferencia.h"

namespace qv {

namespace {

const QString kConferir = QStringLiteral("--conferir");
const QString kDesde = QStringLiteral("--desde");
const QString kPasta = QStringLiteral("--pasta");
const QString kCadastros = QStringLiteral("--cadastros");
const QString kReparar = QStringLiteral("--reparar");

LeituraOpcoes recusa(const QString& mensagem) {
    return {std::nullopt, mensagem};
}

// "DD/MM/AAAA" with a real calendar day; 1/2/2026 or 2026-02-01 are refused.
QDate leData(const QString& texto) {
    // Exactly ten characters, as in "01/02/2026". Anything else is refused before parsing.
    if (texto.size() != 10) return {};
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

} // namespace

LeituraOpcoes leOpcoesConferencia(const QStringList& argumentos) {
    OpcoesConferencia opcoes;
    bool conferir = false;
    // Index 0, the program name, is skipped.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& arg = argumentos.at(i);
        QString nome = arg;
        std::optional<QString> valor;
        const qsizetype igual = arg.indexOf(QLatin1Char('='));
        // "--desde=01/02/2026" splits into name and value. A bare "--desde" takes the next
        // argument instead.
        if (arg.startsWith(QStringLiteral("--")) && igual > 0) {
            nome = arg.left(igual);
            valor = arg.mid(igual + 1);
        }
        // The flags take no value, so "--conferir=1" falls through and is refused as unknown.
        if (nome == kConferir && !valor) {
            conferir = true;
            continue;
        }
        if (nome == kCadastros && !valor) {
            opcoes.cadastros = true;
            continue;
        }
        if (nome == kReparar && !valor) {
            opcoes.reparar = true;
            continue;
        }
        if (nome != kDesde && nome != kPasta)
            return recusa(QStringLiteral("Argumento desconhecido: %1").arg(arg));
        if (!valor) {
            if (i + 1 >= argumentos.size())
                return recusa(QStringLiteral("Falta o valor de %1").arg(nome));
            valor = argumentos.at(++i);
        }
        if (nome == kPasta) {
            // An empty "--pasta=" is refused. A repeated option keeps its last value.
            if (valor->isEmpty()) return recusa(QStringLiteral("Falta o valor de %1").arg(nome));
            opcoes.pasta = *valor;
        } else {
            opcoes.desde = leData(*valor);
            if (!opcoes.desde.isValid())
                return recusa(
                    QStringLiteral("Data inválida em --desde: %1 (use DD/MM/AAAA)").arg(*valor));
        }
    }
    // The combination rules are checked only after every argument is read, so the order of the
    // arguments does not matter.
    if (!conferir) return recusa(QStringLiteral("Falta --conferir"));
    if (opcoes.reparar && !opcoes.cadastros)
        return recusa(QStringLiteral("--reparar só vale com --cadastros"));
    if (opcoes.cadastros && opcoes.desde.isValid())
        return recusa(QStringLiteral("--desde não vale com --cadastros"));
    return {opcoes, {}};
}

QString usoConferencia() {
    return QStringLiteral(
        "Uso: QuorvanteRevezezidiDAR --conferir [--desde DD/MM/AAAA] [--pasta DIR]\n"
        "     QuorvanteRevezezidiDAR --conferir --cadastros [--reparar] [--pasta DIR]");
}

} // namespace qv
