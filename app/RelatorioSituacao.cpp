/*
 * Builds the text and exit code a monitor reads from the terminals' situations. relatorioSituacao
 * rates each terminal with avaliaCaixa and counts its warnings and critical ones. It writes a
 * summary line, then one line per terminal, each followed by its failing items. The anonymous
 * helpers turn a severity, a moment, a situation or a failure into text. The overall severity is
 * the worst one seen, and it also gives the exit code.
 */
#include "app/RelatorioSituacao.h"

#include "platform/FormatoSistema.h"

#include <algorithm>

namespace qv {

namespace {

// Critica has no return of its own and falls through to the final return, as does any value
// outside the three cases, so both print "CRÍTICO".
QString nomeGravidade(Gravidade g) {
    switch (g) {
    case Gravidade::Atual:
        return QStringLiteral("OK");
    case Gravidade::Aviso:
        return QStringLiteral("AVISO");
    case Gravidade::Critica:
        break;
    }
    return QStringLiteral("CRÍTICO");
}

// A moment never recorded prints "nunca" instead of a date.
QString momento(const std::optional<QDateTime>& quando) {
    return quando ? FormatoSistema::formataDataHora(*quando) : QStringLiteral("nunca");
}

// What went through, and what waits.
QString estado(const SituacaoCaixa& s) {
    QStringList partes{QStringLiteral("exportação ") + momento(s.ultimaExportacao),
                       QStringLiteral("importação ") + momento(s.ultimaImportacao)};
    // An absent or zero count of undelivered sales adds no part.
    if (s.vendasPendentes && *s.vendasPendentes > 0)
        partes << QStringLiteral("%1 venda(s) não entregue(s)").arg(*s.vendasPendentes);
    // Sums every table's pending changes into one count; for example, tables holding 2 and 3 give
    // "5 alteração(ões) pendente(s)".
    long long pendentes = 0;
    for (const auto& [tabela, quantidade] : s.pendentesPorTabela)
        pendentes += quantidade;
    if (pendentes > 0) partes << QStringLiteral("%1 alteração(ões) pendente(s)").arg(pendentes);
    return partes.join(QStringLiteral(", "));
}

// Indented four spaces so it reads under its terminal's line; simplified() keeps a multi-line
// error message on this one line.
QString linhaFalha(const FalhaItem& f) {
    return QStringLiteral("    %1 %2 %3: falha desde %4, %5 tentativa(s): %6")
        .arg(f.lado == LadoCiclo::Importacao ? QStringLiteral("importação")
                                             : QStringLiteral("exportação"),
             f.tabela)
        .arg(f.codigo)
        .arg(FormatoSistema::formataDataHora(f.primeira))
        .arg(f.tentativas)
        .arg(f.mensagem.simplified());
}

} // namespace

RelatorioSituacao relatorioSituacao(const std::vector<CaixaSituacao>& caixas,
                                    const QDateTime& agora, qint64 periodoMs,
                                    const LimitesSituacao& limites) {
    RelatorioSituacao r;
    int avisos = 0;
    int criticos = 0;
    long long vendas = 0;
    QStringList detalhe;
    for (const CaixaSituacao& c : caixas) {
        const QString nome = QStringLiteral("Caixa %1").arg(c.numerocaixa);
        // A terminal with no recorded cycle counts as a warning and adds nothing to the pending
        // sales.
        if (!c.situacao) {
            ++avisos;
            detalhe << nome + QStringLiteral(": AVISO - nenhum ciclo registrado ainda");
            continue;
        }
        const AvaliacaoCaixa a = avaliaCaixa(*c.situacao, agora, periodoMs, limites);
        if (a.gravidade == Gravidade::Aviso) ++avisos;
        if (a.gravidade == Gravidade::Critica) ++criticos;
        vendas += c.situacao->vendasPendentes.value_or(0);
        QString linha = nome + QStringLiteral(": ") + nomeGravidade(a.gravidade) +
                        QStringLiteral(" - ") + estado(*c.situacao);
        if (!a.motivos.isEmpty())
            linha += QStringLiteral("; ") + a.motivos.join(QStringLiteral("; "));
        detalhe << linha;
        for (const FalhaItem& f : c.situacao->falhas)
            detalhe << linhaFalha(f);
    }
    // The worst severity wins: one critical terminal makes the whole report critical, whatever the
    // warnings.
    const Gravidade geral = criticos > 0 ? Gravidade::Critica
                            : avisos > 0 ? Gravidade::Aviso
                                         : Gravidade::Atual;
    // The exit code is the overall severity's enum value as an int.
    r.codigoSaida = int(geral);
    QString resumo = QStringLiteral("SITUAÇÃO %1 - ").arg(nomeGravidade(geral));
    if (caixas.empty())
        resumo += QStringLiteral("nenhum caixa offline na lista");
    else
        resumo += QStringLiteral("%1 caixa(s): %2 atual(is), %3 com aviso, %4 crítico(s)")
                      .arg(caixas.size())
                      .arg(qsizetype(caixas.size()) - avisos - criticos)
                      .arg(avisos)
                      .arg(criticos);
    if (periodoMs <= 0)
        resumo += QStringLiteral(" (período de sincronismo 0: atraso não avaliado)");
    // A machine-readable tail after "|", with the same counts and the total of undelivered sales,
    // for monitors that parse values.
    resumo += QStringLiteral(" | caixas=%1 avisos=%2 criticos=%3 vendaspendentes=%4")
                  .arg(caixas.size())
                  .arg(avisos)
                  .arg(criticos)
                  .arg(vendas);
    // The summary goes first because monitors read the first line.
    r.linhas << resumo << detalhe;
    return r;
}

QString linhaSituacaoDesconhecida(const QString& motivo) {
    // Simplified so that the reason, even one spanning several lines, stays on this single first
    // line.
    return QStringLiteral("SITUAÇÃO DESCONHECIDO - ") + motivo.simplified();
}

} // namespace qv
