/*
 * Writes the store's registers, its chart of accounts and its payment forms through one
 * connection. Every insert whose key is needed goes through primeiroValor with a returning clause,
 * so each register is linked to the series row written just before it. gravaCaixas records the
 * offline terminals and the two other registers in the summary, gravaPlanoContas builds a
 * parent-child account tree and hands back one of its accounts, and gravaFormasPagamento writes a
 * fixed table. None of the three reads rows written by another.
 */
#include "sample/LojaCaixas.h"

#include "sample/Apoio.h"
#include "sample/LojaApoio.h"

#include "db/Connection.h"

namespace qv::sample::loja {

// One NFC-e series per terminal: receipt numbers are unique per series.
void gravaCaixas(db::Connection& c, const QStringList& bancosTerminais, ResumoLoja& r) {
    // Every series is written with numeroinicionf 0, and its returned codmodeloserie is what the
    // register row links to.
    const QString sqlSerie =
        QStringLiteral("insert into modeloserie (modelo, serie, descricao, numeroinicionf) "
                       "values (:modelo, :serie, :descricao, 0) returning codmodeloserie");
    // Every register starts with status 'Livre'; nomedb is stored as given by the caller.
    const QString sqlCaixa = QStringLiteral(
        "insert into caixa (numerocaixa, descricao, codmodeloserie, status, ip, pdvoffline, "
        "nomedb) "
        "values (:numero, :descricao, :serie, 'Livre', :ip, :offline, :nomedb) returning codcaixa");
    // The series number is the register's number as text, so terminal 3 gets series 3 under its
    // model.
    auto serie = [&](const QString& modelo, int numero, const QString& descricao) {
        return primeiroValor(c, sqlSerie,
                             {{QStringLiteral("modelo"), modelo},
                              {QStringLiteral("serie"), QString::number(numero)},
                              {QStringLiteral("descricao"), descricao}});
    };
    auto caixa = [&](int numero, const QString& descricao, qint64 codSerie, const QString& ip,
                     bool offline, const QString& nomedb) {
        return primeiroValor(c, sqlCaixa,
                             {{QStringLiteral("numero"), QString::number(numero)},
                              {QStringLiteral("descricao"), descricao},
                              {QStringLiteral("serie"), codSerie},
                              {QStringLiteral("ip"), ip},
                              {QStringLiteral("offline"), offline},
                              {QStringLiteral("nomedb"), nomedb}});
    };

    const int n = int(bancosTerminais.size());
    for (int i = 0; i < n; ++i) {
        TerminalExemplo t;
        t.numerocaixa = QString::number(i + 1);
        t.ip = i % 2 == 0 ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.2");
        t.nomedb = bancosTerminais[i];
        t.codmodeloserie = serie(QStringLiteral("65"), i + 1, u8("NFC-E CAIXA %1").arg(i + 1));
        // The description pads the number to two digits: register 7 becomes 'CAIXA 07', register
        // 12 stays 'CAIXA 12'. Every terminal is written with pdvoffline true.
        t.codcaixa = caixa(i + 1, u8("CAIXA %1").arg(i + 1, 2, 10, QLatin1Char('0')),
                           t.codmodeloserie, t.ip, true, t.nomedb);
        r.terminais.push_back(t);
    }
    // A register selling online against the central database, and an old
    // fiscal-printer register: neither is a terminal of the synchronisation.
    const qint64 serieOnline = serie(QStringLiteral("65"), n + 1, u8("NFC-E BALCÃO"));
    r.codcaixaOnline = caixa(n + 1, u8("BALCÃO (ONLINE)"), serieOnline, QStringLiteral("127.0.0.1"),
                             false, QStringLiteral("pdv_balcao_online"));
    // Series 1 again, but under a different model from the one the terminals' series use.
    const qint64 serieEcf = serie(QStringLiteral("2D"), 1, u8("CUPOM FISCAL ECF"));
    r.codcaixaEcf = caixa(n + 2, u8("CAIXA ECF ANTIGO"), serieEcf, QStringLiteral("127.0.0.1"),
                          true, QStringLiteral("pdv_ecf_antigo"));
    // Its returned key is discarded: nothing written in these steps links to this series.
    serie(QStringLiteral("55"), 1, u8("NF-E"));
}

qint64 gravaPlanoContas(db::Connection& c) {
    // A null parent marks a top-level account; the lambda turns any pai of 0 or less into null.
    const QString sql = QStringLiteral("insert into planoconta (descricao, tipo, codplanocontapai) "
                                       "values (:d, :t, :pai) returning codplanoconta");
    auto conta = [&](const char* descricao, const char* tipo, qint64 pai) {
        return primeiroValor(c, sql,
                             {{QStringLiteral("d"), u8(descricao)},
                              {QStringLiteral("t"), u8(tipo)},
                              {QStringLiteral("pai"), pai > 0 ? QVariant(pai) : QVariant()}});
    };
    // Parents are inserted before their children because each child needs the key its parent's
    // insert returns. Resulting tree: RECEITAS holds RECEITAS DE VENDAS (with À VISTA and A PRAZO
    // below it) and SUPRIMENTOS; DESPESAS holds OPERACIONAIS and SANGRIAS.
    const qint64 receitas = conta("RECEITAS", "R", 0);
    const qint64 vendas = conta("RECEITAS DE VENDAS", "R", receitas);
    conta("VENDAS À VISTA", "R", vendas);
    const qint64 prazo = conta("VENDAS A PRAZO", "R", vendas);
    conta("SUPRIMENTOS DE CAIXA", "R", receitas);
    const qint64 despesas = conta("DESPESAS", "D", 0);
    conta("DESPESAS OPERACIONAIS", "D", despesas);
    conta("SANGRIAS DE CAIXA", "D", despesas);
    return prazo;
}

int gravaFormasPagamento(db::Connection& c) {
    struct Forma {
        const char* descricao;
        const char* tipo;
        const char* sefaz;
        bool receber;
        bool inativo;
    };
    // Each row gives description, tipo, codigosefaz, whether the form generates receivables, and
    // inativo; only the two store-credit rows generate receivables, and the last, inactive one
    // repeats the store-credit codes.
    static const Forma formas[] = {
        {"DINHEIRO", "Dinheiro", "01", false, false},
        {"CHEQUE", "Cheque", "02", false, false},
        {"CARTÃO DE CRÉDITO", "Cartao Credito", "03", false, false},
        {"CARTÃO DE DÉBITO", "Cartao Debito", "04", false, false},
        {"CREDIÁRIO LOJA", "Crediario", "05", true, false},
        {"VALE ALIMENTAÇÃO", "Vale", "10", false, false},
        {"PIX", "Pix", "17", false, false},
        {"CONVÊNIO EMPRESAS (DESATIVADO)", "Crediario", "05", true, true},
    };
    // Counts each executed insert, so with the table as it stands the function returns 8.
    int gravadas = 0;
    for (const Forma& f : formas) {
        c.executa(
            QStringLiteral(
                "insert into formapagamento (descricao, tipo, codigosefaz, geracontasareceber, "
                "inativo) values (:d, :t, :s, :r, :i)"),
            {{QStringLiteral("d"), u8(f.descricao)},
             {QStringLiteral("t"), u8(f.tipo)},
             {QStringLiteral("s"), u8(f.sefaz)},
             {QStringLiteral("r"), f.receber},
             {QStringLiteral("i"), f.inativo}});
        ++gravadas;
    }
    return gravadas;
}

} // namespace qv::sample::loja
