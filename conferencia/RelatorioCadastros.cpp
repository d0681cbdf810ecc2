/*
 * Turns a master-data reconciliation result into report lines. When the central database could not
 * be read, relatorioCadastros returns that one line. Otherwise it writes a line for each table not
 * in Confere, plus a REPARO line when a repair text was recorded, then one resumoCaixa line per
 * terminal, then a store summary. detalhe and rotulo choose the text for each SituacaoCadastro,
 * and lado prints each side's row count with a shortened checksum.
 */
#include "conferencia/RelatorioCadastros.h"

#include "conferencia/ConfereCadastrosLoja.h"

namespace qv {

namespace {

QString nomeCaixa(const ConferenciaCadastrosCaixa& c) {
    return QStringLiteral("Caixa ") + c.caixa.numerocaixa;
}

// Only the first 8 characters of the checksum are printed, so two sums that share those characters
// look alike in the report even when they differ.
QString lado(const char* nome, const LadoCadastro& l) {
    return QStringLiteral("%1 %2 linha(s) (soma %3)")
        .arg(QLatin1String(nome))
        .arg(l.linhas)
        .arg(QString::fromLatin1(l.soma.left(8)));
}

QString detalhe(const ConferenciaTabela& t) {
    const ComparacaoCadastro& c = t.comparacao;
    switch (t.situacao) {
    case SituacaoCadastro::Difere: {
        QString texto = lado("caixa", c.caixa) + QStringLiteral(", ") + lado("central", c.central) +
                        QStringLiteral("; %1 diferente(s), %2 só no caixa, %3 só na central")
                            .arg(c.diferentes)
                            .arg(c.soNoCaixa)
                            .arg(c.soNaCentral);
        // The waiting count is appended only when it is above zero, so a plain difference carries
        // no "aguardando envio" clause.
        if (c.aguardando > 0) texto += QStringLiteral("; %1 aguardando envio").arg(c.aguardando);
        return texto;
    }
    case SituacaoCadastro::Aguardando:
        // A non-empty tabelaInteira message is shown as it stands, in place of the count of
        // waiting rows.
        if (!t.tabelaInteira.isEmpty()) return t.tabelaInteira;
        return QStringLiteral(
                   "%1 linha(s) alterada(s) na central ainda não enviada(s); o resto confere")
            .arg(c.aguardando);
    case SituacaoCadastro::Erro:
        // simplified() folds a multi-line server message into one line, so each table keeps a
        // single report line.
        return t.erro.simplified();
    case SituacaoCadastro::Confere:
        break;
    }
    // Confere yields an empty detail; relatorioCadastros skips Confere tables before calling this,
    // so it is never printed.
    return {};
}

QString rotulo(SituacaoCadastro s) {
    switch (s) {
    case SituacaoCadastro::Difere:
        return QStringLiteral("DIFERENÇA");
    case SituacaoCadastro::Aguardando:
        return QStringLiteral("AGUARDANDO");
    case SituacaoCadastro::Erro:
        return QStringLiteral("NÃO CONFERIDO");
    case SituacaoCadastro::Confere:
        break;
    }
    // Confere leaves the switch and lands here, as does any value the switch does not name.
    return QStringLiteral("CONFERE");
}

QString resumoCaixa(const ConferenciaCadastrosCaixa& c) {
    // A terminal that could not be read shows its ip and database name next to the error, in place
    // of table counts.
    if (!c.conferido())
        return QStringLiteral("%1 (%2/%3): NÃO CONFERIDO: %4")
            .arg(nomeCaixa(c), c.caixa.ip, c.caixa.nomedb, c.erro.simplified());
    return QStringLiteral("%1: %2 tabela(s) conferida(s), %3 com diferença, %4 aguardando o "
                          "próximo ciclo, %5 não "
                          "conferida(s)")
        .arg(nomeCaixa(c))
        .arg(c.tabelas.size())
        .arg(c.contagem(SituacaoCadastro::Difere))
        .arg(c.contagem(SituacaoCadastro::Aguardando))
        .arg(c.contagem(SituacaoCadastro::Erro));
}

} // namespace

QStringList relatorioCadastros(const ResultadoCadastros& resultado) {
    QStringList linhas;
    if (!resultado.erroCentral.isEmpty()) {
        linhas << QStringLiteral("Banco de dados central NÃO CONFERIDO: ") +
                      resultado.erroCentral.simplified();
        return linhas;
    }
    int comDiferenca = 0, naoConferidos = 0;
    for (const ConferenciaCadastrosCaixa& c : resultado.caixas) {
        for (const ConferenciaTabela& t : c.tabelas) {
            // Matching tables add nothing; only Difere, Aguardando and Erro get a line.
            if (t.situacao == SituacaoCadastro::Confere) continue;
            linhas << QStringLiteral("%1 %2 %3: %4")
                          .arg(nomeCaixa(c), t.tabela, rotulo(t.situacao), detalhe(t));
            if (!t.reparo.isEmpty())
                linhas << QStringLiteral("%1 %2 REPARO: %3").arg(nomeCaixa(c), t.tabela, t.reparo);
        }
        // Each terminal is counted once. It counts as not read when conferido() is false, and
        // otherwise as differing when any table differs or failed. Tables that only wait count as
        // neither.
        if (!c.conferido())
            ++naoConferidos;
        else if (c.contagem(SituacaoCadastro::Difere) > 0 || c.contagem(SituacaoCadastro::Erro) > 0)
            ++comDiferenca;
    }
    for (const ConferenciaCadastrosCaixa& c : resultado.caixas)
        linhas << resumoCaixa(c);
    // The conclusion comes from codigoSaida(), not from the two counters above, so its wording
    // follows the result's exit code.
    linhas << QStringLiteral("Resumo: %1 caixa(s), %2 com diferença, %3 não conferido(s): %4.")
                  .arg(resultado.caixas.size())
                  .arg(comDiferenca)
                  .arg(naoConferidos)
                  .arg(resultado.codigoSaida() == 0
                           ? QStringLiteral("os cadastros dos caixas conferem")
                           : QStringLiteral("há diferenças ou caixas não conferidos"));
    return linhas;
}

} // namespace qv
