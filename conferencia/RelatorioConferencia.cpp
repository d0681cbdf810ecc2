/*
 * Formats a sales reconciliation result into report lines. When the central database failed,
 * relatorioConferencia returns that one line. Otherwise linhaDia writes one line for each kept day
 * of each terminal, listing each figure's terminal and central totals when they differ and what
 * still waits. Then come one summary line per terminal and one for the store. formataValor
 * rewrites the server's decimal text with a comma and at least two decimals.
 */
#include "conferencia/RelatorioConferencia.h"

#include "conferencia/ConfereLoja.h"

namespace qv {

namespace {

QString totais(const Totais& t) {
    return QStringLiteral("%1 (%2)").arg(t.quantidade).arg(formataValor(t.valor));
}

QString figura(const FiguraConferida& f) {
    QString texto = f.rotulo + QLatin1Char(':');
    if (f.difere())
        texto += QStringLiteral(" caixa ") + totais(f.caixa) + QStringLiteral(", central ") +
                 totais(f.central);
    // The separator depends on whether difference text came first, giving "vendas: caixa 3
    // (10,00), central 2 (5,00), aguardando 1 (5,00)" or "vendas: aguardando 1 (5,00)".
    if (f.aguarda())
        texto += (f.difere() ? QStringLiteral(", aguardando ") : QStringLiteral(" aguardando ")) +
                 totais(f.aguardando);
    return texto;
}

QString nomeCaixa(const ConferenciaCaixa& c) {
    return QStringLiteral("Caixa ") + c.caixa.numerocaixa;
}

// A server's message may span lines; the report keeps one line per fact.
QString umaLinha(const QString& texto) {
    return texto.simplified();
}

QString resumoCaixa(const ConferenciaCaixa& c) {
    if (!c.conferido())
        return QStringLiteral("%1 (%2/%3): NÃO CONFERIDO: %4")
            .arg(nomeCaixa(c), c.caixa.ip, c.caixa.nomedb, umaLinha(c.erro));
    return QStringLiteral(
               "%1: %2 dia(s) conferido(s), %3 com diferença; aguardando entrega: %4 venda(s), %5 "
               "movimento(s) de caixa")
        .arg(nomeCaixa(c))
        .arg(c.diasConferidos)
        .arg(c.diasComDiferenca())
        .arg(c.vendasAguardando)
        .arg(c.movimentosAguardando);
}

} // namespace

// Only the text is reshaped, so nothing is rounded. "1234.5" splits into "1234" and "5", which is
// padded to "50", giving "1234,50". "7" has no point and becomes "7,00", and "0.125" keeps its
// three decimals as "0,125".
QString formataValor(const QString& valor) {
    QString inteiro = valor;
    QString decimais;
    const qsizetype ponto = valor.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
        inteiro = valor.left(ponto);
        decimais = valor.mid(ponto + 1);
    }
    while (decimais.size() < 2)
        decimais += QLatin1Char('0');
    return inteiro + QLatin1Char(',') + decimais;
}

QString linhaDia(const ConferenciaCaixa& caixa, const DiaConferido& dia) {
    QStringList partes;
    for (const FiguraConferida& f : dia.figuras)
        partes << figura(f);
    // Rows without a date arrive as an invalid date and print as "sem data".
    const QString data = dia.dia.isValid() ? dia.dia.toString(QStringLiteral("dd/MM/yyyy"))
                                           : QStringLiteral("sem data");
    // A day is labelled DIFERENÇA when any figure differs. Otherwise it is labelled AGUARDANDO,
    // because only days that differ or wait are kept.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(nomeCaixa(caixa), data,
             dia.difere() ? QStringLiteral("DIFERENÇA") : QStringLiteral("AGUARDANDO"),
             partes.join(QStringLiteral("; ")));
}

QStringList relatorioConferencia(const ResultadoConferencia& resultado) {
    QStringList linhas;
    if (!resultado.erroCentral.isEmpty()) {
        linhas << QStringLiteral("Banco de dados central NÃO CONFERIDO: ") +
                      umaLinha(resultado.erroCentral);
        return linhas;
    }
    int comDiferenca = 0, naoConferidos = 0;
    for (const ConferenciaCaixa& c : resultado.caixas) {
        for (const DiaConferido& d : c.dias)
            linhas << linhaDia(c, d);
        // Each terminal is counted once, either as not read or as having at least one differing
        // day.
        if (!c.conferido())
            ++naoConferidos;
        else if (c.diasComDiferenca() > 0)
            ++comDiferenca;
    }
    for (const ConferenciaCaixa& c : resultado.caixas)
        linhas << resumoCaixa(c);
    const QString conclusao = resultado.codigoSaida() == 0
                                  ? QStringLiteral("tudo o que foi entregue confere")
                                  : QStringLiteral("há diferenças ou caixas não conferidos");
    linhas << QStringLiteral("Resumo: %1 caixa(s), %2 com diferença, %3 não conferido(s): %4.")
                  .arg(resultado.caixas.size())
                  .arg(comDiferenca)
                  .arg(naoConferidos)
                  .arg(conclusao);
    return linhas;
}

} // namespace qv
