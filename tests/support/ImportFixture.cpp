/*
 * Provides a fixture for import tests. Next to the central database it creates a terminal database
 * with only the schema, opens a connection to it and a second connection with the fixture's own
 * parameters. Both sides then get the same series model, payment methods, configuracao2 row and
 * caixa 1. Terminal sequences are moved to 1000 so keys from the two sides differ. The helpers
 * insert rows through named parameters and return their keys, read single values, inspect the log,
 * make chosen central tables fail through a trigger, and assemble a complete terminal sale.
 */
#include "support/ImportFixture.h"

#include "db/DataHora.h"
#include "db/Result.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace qv::test {

// Passes the date and the time of day in microseconds, so momento(9, 0, 1) gives
// ((9*60+0)*60+1)*1000000 = 32401000000.
QVariant momento(int hora, int minuto, int segundo, int dia, int micros) {
    return QVariant::fromValue(db::DataHora::carimbo(
        QDate(2026, 12, dia), ((hora * 60LL + minuto) * 60 + segundo) * 1000000LL + micros));
}

void ImportacaoTeste::SetUp() {
    SchemaDatabaseTest::SetUp();
    // A skipped test has no central database, so no terminal is created.
    if (IsSkipped()) return;
    bancoTerminal_ = bancoExtra(QStringLiteral("pdv"), Conteudo::Esquema);
    terminal_ = std::make_unique<db::Connection>(QStringLiteral("ConPDV"));
    terminal_->defineParametros(parametrosServidor(bancoTerminal_));
    terminal_->conecta();
    estoque_ = std::make_unique<db::Connection>(QStringLiteral("DBPostgres"));
    estoque_->defineParametros(parametros());
    estoque_->conecta();
    executa(central(),
            QStringLiteral(
                "insert into modeloserie (codmodeloserie, modelo, serie) values (1, '65', '1')"));
    executa(terminal(),
            QStringLiteral(
                "insert into modeloserie (codmodeloserie, modelo, serie) values (1, '65', '1')"));
    // The same payment method keys exist on both sides, so a sale's form of payment refers to a
    // row present in either database.
    for (db::Connection* c : {&central(), &terminal()}) {
        executa(*c,
                QStringLiteral("insert into formapagamento (codformapagamento, descricao) values "
                               "(1, 'DINHEIRO'), (2, 'CARTAO')"));
        // Inserts only into an empty table, so a row already present is not duplicated.
        executa(*c, QStringLiteral(
                        "insert into configuracao2 (codconfiguracao) select 1 where not exists "
                        "(select 1 from configuracao2)"));
    }
    cadastrosCaixa(central(), 1);
    cadastrosCaixa(terminal(), 1);
    // Runs after all seeding with explicit keys, so only rows created later by tests get the
    // shifted numbers.
    afastaSequencias(terminal());
}

// setval to 1000 makes each sequence in information_schema.sequences hand out 1001 next.
void ImportacaoTeste::afastaSequencias(db::Connection& t) {
    // Terminal keys far from the central ones, so a key copied where a
    // central one belongs shows.
    executa(t, QStringLiteral(
                   "DO $$ DECLARE s record; BEGIN FOR s IN SELECT sequence_name FROM "
                   "information_schema.sequences LOOP EXECUTE format('SELECT setval(%L, 1000)', "
                   "s.sequence_name); END LOOP; END $$"));
}

// Fills %1 to %5 by number: host, database, password, port and user, with the same login serving
// [dadosbanco] and [pdv]. extra is appended after formatting, so any % markers in it stay as
// written.
void ImportacaoTeste::escreveIni(const QString& extra) {
    const auto p = parametros();
    QFile ini(pasta_.filePath(QStringLiteral("arquivo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((QStringLiteral("[bd]\nhost=%1\nnome=%2\n[dadosbanco]\nlogin=%5\nsenha=%3\n"
                              "porta=%4\n[pdv]\nlogin=%5\nsenha=%3\nporta=%4\n")
                   .arg(p.servidor, p.banco, p.senha, QString::number(p.porta), p.usuario) +
               extra)
                  .toUtf8());
}

void ImportacaoTeste::TearDown() {
    // Extra terminals, the terminal and the second connection are closed before the base class
    // tears down.
    outros_.clear();
    terminal_.reset();
    estoque_.reset();
    SchemaDatabaseTest::TearDown();
}

// The caixa row names the terminal database in nomedb and uses the text of codcaixa as its number,
// so caixa 1 gets numerocaixa "1".
void ImportacaoTeste::cadastrosCaixa(db::Connection& c, long long codcaixa) {
    executa(c,
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, nomedb) "
                "values (:c, :n, 1, true, '127.0.0.1', :db)"),
            {{QStringLiteral("c"), codcaixa},
             {QStringLiteral("n"), QString::number(codcaixa)},
             {QStringLiteral("db"), bancoTerminal_}});
}

// Builds a fresh environment on each call from the current connections, ui_, log_ and a warning
// sink appending to avisos_, so it is valid only after SetUp.
AmbienteImportacao ImportacaoTeste::ambiente() {
    return AmbienteImportacao{{central(), terminal(), ui_, log_,
                               [this](const QString& t) { avisos_ << t; }, 1, QStringLiteral("1")},
                              estoque()};
}

// Creates another terminal database and seeds it like SetUp does, except for configuracao2. The
// caller owns the connection, and nomeBanco may be null when the name is not needed.
std::unique_ptr<db::Connection> ImportacaoTeste::novoTerminal(long long codcaixa,
                                                              QString* nomeBanco) {
    const QString nome = bancoExtra(QStringLiteral("pdv"), Conteudo::Esquema);
    auto c = std::make_unique<db::Connection>(QStringLiteral("pdv%1").arg(codcaixa));
    c->defineParametros(parametrosServidor(nome));
    c->conecta();
    executa(*c,
            QStringLiteral(
                "insert into modeloserie (codmodeloserie, modelo, serie) values (1, '65', '1')"));
    executa(*c, QStringLiteral("insert into formapagamento (codformapagamento, descricao) values "
                               "(1, 'DINHEIRO'), (2, 'CARTAO')"));
    // The caixa row goes to both the central and the new terminal, each pointing nomedb at the new
    // database.
    for (db::Connection* lado : {&central(), c.get()})
        executa(
            *lado,
            QStringLiteral(
                "insert into caixa (codcaixa, numerocaixa, codmodeloserie, pdvoffline, ip, nomedb) "
                "values (:c, :n, 1, true, '127.0.0.1', :db)"),
            {{QStringLiteral("c"), codcaixa},
             {QStringLiteral("n"), QString::number(codcaixa)},
             {QStringLiteral("db"), nome}});
    afastaSequencias(*c);
    if (nomeBanco) *nomeBanco = nome;
    return c;
}

db::Result ImportacaoTeste::executa(db::Connection& c, const QString& sql, const db::Params& p) {
    return c.executa(sql, p);
}

QVariant ImportacaoTeste::valor(db::Connection& c, const QString& sql, const db::Params& p) {
    const db::Result r = c.executa(sql, p);
    // No rows give an invalid QVariant, which numero turns into 0, real into 0.0 and sincronizada
    // into false.
    return r.linhas() > 0 ? r.valor(0, 0) : QVariant();
}

long long ImportacaoTeste::numero(db::Connection& c, const QString& sql, const db::Params& p) {
    return valor(c, sql, p).toLongLong();
}

double ImportacaoTeste::real(db::Connection& c, const QString& sql, const db::Params& p) {
    return valor(c, sql, p).toDouble();
}

long long ImportacaoTeste::insere(db::Connection& c, const QString& tabela, const Colunas& colunas,
                                  const QString& chave) {
    // Column names come from the tests themselves.
    QStringList nomes, marcas;
    db::Params p;
    for (const auto& [nome, v] : colunas) {
        nomes << nome;
        marcas << QLatin1Char(':') + nome;
        p.define(nome, v);
    }
    // Parameters are named after their columns. For colunas {codvenda 5, numero 7} into nfce with
    // key codnfce, the statement is insert into nfce (codvenda,numero) values (:codvenda,:numero)
    // returning codnfce.
    return numero(
        c,
        QStringLiteral("insert into %1 (%2) values (%3) returning %4")
            .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')), chave),
        p);
}

long long ImportacaoTeste::contagem(const QString& tabela) {
    return numero(central(), QStringLiteral("select count(*) from %1").arg(tabela));
}

double ImportacaoTeste::estoque(long long codproduto, const QString& coluna) {
    return real(central(),
                QStringLiteral("select %1 from produto where codproduto = :p").arg(coluna),
                {{QStringLiteral("p"), codproduto}});
}

bool ImportacaoTeste::sincronizada(long long vendaTerminal) {
    return valor(terminal(), QStringLiteral("select sincronizado from venda where codvenda = :v"),
                 {{QStringLiteral("v"), vendaTerminal}})
        .toBool();
}

QString ImportacaoTeste::textoLog() const {
    QFile f(caminhos_.arquivoLog());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList ImportacaoTeste::contextosLog() const {
    // Each entry: "<context> dd/mm/yyyy hh:mm:ss:<message>", then the separator line.
    static const QRegularExpression entrada(
        QStringLiteral("^(.*) \\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}:\\d{2}:"),
        QRegularExpression::MultilineOption);
    QStringList contextos;
    // The greedy (.*) captures everything on a line before its last timestamp followed by a colon,
    // so a message holding such a timestamp lengthens the captured context.
    auto it = entrada.globalMatch(textoLog());
    while (it.hasNext())
        contextos << it.next().captured(1);
    return contextos;
}

// tipo, quantidade and descricao are appended after extra, and descricao is "PRODUTO " followed by
// the type.
long long ImportacaoTeste::produto(const QString& tipo, double quantidade, const Colunas& extra) {
    Colunas p = extra;
    p.emplace_back(QStringLiteral("tipo"), tipo);
    p.emplace_back(QStringLiteral("quantidade"), quantidade);
    p.emplace_back(QStringLiteral("descricao"), QStringLiteral("PRODUTO ") + tipo);
    return insere(central(), QStringLiteral("produto"), p, QStringLiteral("codproduto"));
}

void ImportacaoTeste::composicao(long long final, long long origem, double quantidade,
                                 const QString& tipo) {
    executa(
        central(),
        QStringLiteral(
            "insert into produtoorigemfinal (codprodutofinal, codprodutoorigem, quantidade, tipo) "
            "values (:f, :o, :q, :t)"),
        {{QStringLiteral("f"), final},
         {QStringLiteral("o"), origem},
         {QStringLiteral("q"), quantidade},
         {QStringLiteral("t"), tipo}});
}

// Creates configuracao row 1 when the table is empty, then sets each flag on every row in the
// given order.
void ImportacaoTeste::configuracao(const Colunas& flags) {
    if (numero(central(), QStringLiteral("select count(*) from configuracao")) == 0)
        executa(central(), QStringLiteral("insert into configuracao (codconfiguracao) values (1)"));
    for (const auto& [nome, v] : flags)
        executa(central(), QStringLiteral("update configuracao set %1 = :v").arg(nome),
                {{QStringLiteral("v"), v}});
}

// Opens a cash session for employee 1 with final balance 100.0 and returns codmovimentoacumulado.
long long ImportacaoTeste::sessao(db::Connection& t, long long codcaixa, const QVariant& inicio,
                                  const QVariant& fim) {
    return insere(t, QStringLiteral("movimentoacumulado"),
                  {{QStringLiteral("codcaixa"), codcaixa},
                   {QStringLiteral("codfuncionario"), 1},
                   {QStringLiteral("datainicial"), inicio},
                   {QStringLiteral("datafinal"), fim},
                   {QStringLiteral("saldofinal"), 100.0}},
                  QStringLiteral("codmovimentoacumulado"));
}

long long ImportacaoTeste::venda(db::Connection& t, long long codcaixa, int numeronf,
                                 const QVariant& sessao, const Colunas& extra) {
    Colunas p{{QStringLiteral("codmodeloserie"), 1},
              {QStringLiteral("numeronf"), numeronf},
              {QStringLiteral("codcaixa"), codcaixa},
              {QStringLiteral("codmovimentoacumulado"), sessao},
              {QStringLiteral("valortotal"), 10.0}};
    // A column in extra replaces the default of the same name in place; any other column is
    // appended. So valortotal 20.0 overrides 10.0, while status is added.
    for (const auto& [nome, v] : extra) {
        // A structured binding cannot be captured by every compiler we build with.
        const QString& coluna = nome;
        auto igual =
            std::find_if(p.begin(), p.end(), [&](const auto& c) { return c.first == coluna; });
        if (igual != p.end())
            igual->second = v;
        else
            p.emplace_back(nome, v);
    }
    return insere(t, QStringLiteral("venda"), p, QStringLiteral("codvenda"));
}

// Totals five per unit, so quantity 2 gives 10.0. The key returned is sequencia, not
// codprodutovenda.
long long ImportacaoTeste::item(db::Connection& t, long long venda, int numero, long long produto,
                                double quantidade, bool baixou, bool voltou) {
    return insere(t, QStringLiteral("produtovenda"),
                  {{QStringLiteral("codvenda"), venda},
                   {QStringLiteral("codprodutovenda"), numero},
                   {QStringLiteral("codproduto"), produto},
                   {QStringLiteral("quantidade"), quantidade},
                   {QStringLiteral("valortotal"), 5.0 * quantidade},
                   {QStringLiteral("baixouestoque"), baixou},
                   {QStringLiteral("voltouestoque"), voltou}},
                  QStringLiteral("sequencia"));
}

long long ImportacaoTeste::pagamento(db::Connection& t, long long venda, const QVariant& sessao,
                                     long long forma, const QVariant& quando, double valor) {
    return insere(t, QStringLiteral("pgtomovimentoecf"),
                  {{QStringLiteral("codvenda"), venda},
                   {QStringLiteral("codmovimentoacumulado"), sessao},
                   {QStringLiteral("codformapagamento"), forma},
                   {QStringLiteral("datahora"), quando},
                   {QStringLiteral("valor"), valor}},
                  QStringLiteral("codpgtomovimentoecf"));
}

// Writes a closing request with a fixed closing date and tipo fechamento for the given caixa.
long long ImportacaoTeste::logFechamento(db::Connection& t, const QVariant& solicitacao,
                                         long long codcaixa) {
    return insere(t, QStringLiteral("logst"),
                  {{QStringLiteral("datahorasolicitacao"), solicitacao},
                   {QStringLiteral("datafechamento"),
                    QVariant::fromValue(db::DataHora::data(QDate(2026, 12, 12)))},
                   {QStringLiteral("codcaixafechamento"), codcaixa},
                   {QStringLiteral("tipo"), QStringLiteral("fechamento")}},
                  QStringLiteral("id"));
}

// Keeps a table of names whose rows must fail, and a row-level trigger raises an exception on
// insert or update whenever TG_TABLE_NAME is listed. The trigger is dropped and recreated, and the
// name is inserted with on conflict do nothing, so repeated calls for one table add nothing.
void ImportacaoTeste::falhaEm(const QString& tabela) {
    executa(central(),
            QStringLiteral("create table if not exists falha_teste (tabela text primary key)"));
    executa(central(), QStringLiteral("create or replace function falha_teste() returns trigger "
                                      "language plpgsql as $$ begin if exists (select 1 "
                                      "from falha_teste where tabela = TG_TABLE_NAME) then raise "
                                      "exception 'falha de teste em %', TG_TABLE_NAME; "
                                      "end if; return new; end $$"));
    // The table name comes from the tests themselves.
    executa(central(), QStringLiteral("drop trigger if exists falha_teste on %1").arg(tabela));
    executa(central(),
            QStringLiteral("create trigger falha_teste before insert or update on %1 for each row "
                           "execute procedure falha_teste()")
                .arg(tabela));
    executa(central(), QStringLiteral("insert into falha_teste values (:t) on conflict do nothing"),
            {{QStringLiteral("t"), tabela}});
}

// Empties the list of failing tables, so the triggers stay in place but no longer raise.
void ImportacaoTeste::semFalhas() {
    executa(central(), QStringLiteral("delete from falha_teste"));
}

ImportacaoTeste::VendaCompleta ImportacaoTeste::registraVendaCompleta(long long codproduto,
                                                                      int numeronf,
                                                                      long long codsessao,
                                                                      const QString& status) {
    VendaCompleta v;
    // A codsessao of zero or below opens a new session on caixa 1 at 8:00 with no end value.
    v.sessao = codsessao > 0 ? codsessao : sessao(terminal(), 1, momento(8, 0), QVariant());
    v.venda = venda(terminal(), 1, numeronf, v.sessao,
                    {{QStringLiteral("codcliente"), 0},
                     {QStringLiteral("status"), QStringLiteral("Finalizada")}});
    // One line of two units with stock already lowered, totalling 10.0 and matching the sale
    // total.
    item(terminal(), v.venda, 1, codproduto, 2, true);
    insere(terminal(), QStringLiteral("nfce"),
           {{QStringLiteral("codvenda"), v.venda},
            {QStringLiteral("numero"), numeronf},
            {QStringLiteral("status"), status}},
           QStringLiteral("codnfce"));
    insere(terminal(), QStringLiteral("xmlvenda"),
           {{QStringLiteral("codvenda"), v.venda},
            {QStringLiteral("data"), momento(9, 0, 1)},
            {QStringLiteral("xml"), QStringLiteral("<nfe/>")}},
           QStringLiteral("codxmlvenda"));
    // Form 2 for 10.0, with 123456 microseconds in the timestamp so the import's handling of
    // sub-second precision shows.
    v.pagamento = pagamento(terminal(), v.venda, v.sessao, 2, momento(9, 0, 0, 12, 123456), 10.0);
    // Two receivables of 5.0 each add up to the payment's 10.0 and point at the same payment and
    // session.
    for (const char* doc : {"100-1/2", "100-2/2"})
        insere(terminal(), QStringLiteral("contasareceber"),
               {{QStringLiteral("codvenda"), v.venda},
                {QStringLiteral("codpgtomovimentoecf"), v.pagamento},
                {QStringLiteral("codmovimentoacumulado"), v.sessao},
                {QStringLiteral("documento"), QString::fromLatin1(doc)},
                {QStringLiteral("valor"), 5.0}},
               QStringLiteral("codcontasareceber"));
    insere(terminal(), QStringLiteral("cheque"),
           {{QStringLiteral("codvenda"), v.venda},
            {QStringLiteral("codpgtomovimentoecf"), v.pagamento},
            {QStringLiteral("numerocheque"), QStringLiteral("000123")},
            {QStringLiteral("valor"), 10.0}},
           QStringLiteral("codcheque"));
    v.livro = insere(terminal(), QStringLiteral("livrocaixa"),
                     {{QStringLiteral("codpgtomovimentoecf"), v.pagamento},
                      {QStringLiteral("codcaixa"), 1},
                      {QStringLiteral("historico"), QStringLiteral("VENDA")},
                      {QStringLiteral("valor"), 10.0}},
                     QStringLiteral("codlivrocaixa"));
    insere(terminal(), QStringLiteral("logst"),
           {{QStringLiteral("codvenda"), v.venda},
            {QStringLiteral("datahorasolicitacao"), momento(9, 0, 2)},
            {QStringLiteral("tipo"), QStringLiteral("venda")}},
           QStringLiteral("id"));
    // Returns the session, sale, payment and livrocaixa keys, all taken from the terminal side.
    return v;
}

} // namespace qv::test
