/*
 * Sets up each end-to-end store test: the demo store in the central database, connections to the
 * reachable terminals, and a program folder with its ini. It also provides helpers that run the
 * program, read single values and record sales on a terminal.
 */
#include "e2e/LojaE2E.h"

#include "db/Result.h"
#include "sample/VendasTerminalExemplo.h"

namespace qv::test {

void LojaE2E::SetUp() {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    // Only the first two names are made with bancoExtra, the second with the schema. The third is
    // a bare name for the terminal that is never reached.
    const QStringList bancos{bancoExtra(QStringLiteral("e2e_pdv1")),
                             bancoExtra(QStringLiteral("e2e_pdv2"), Conteudo::Esquema),
                             QStringLiteral("e2e_pdv_sem_resposta")};
    for (const sample::TerminalExemplo& t : montaLojaDemo(conexao(), bancos))
        caixas_.push_back({t.codcaixa, t.numerocaixa, t.nomedb});
    // Connections exist only for the first kAlcancaveis (2) terminals, so terminal(2) throws from
    // at().
    for (int i = 0; i < kAlcancaveis; ++i) {
        terminais_.push_back(std::make_unique<db::Connection>(QStringLiteral("e2e-terminal")));
        terminais_.back()->defineParametros(parametrosServidor(bancos[i]));
    }
    ASSERT_TRUE(pasta_.isValid());
    escreveIni(pasta_.path(), banco());
    programa_ = std::make_unique<ProgramaE2E>(pasta_.path());
}

void LojaE2E::TearDown() {
    // The databases cannot be dropped while a connection is open on them.
    terminais_.clear();
    DatabaseTest::TearDown();
}

void LojaE2E::desconectaTodos() {
    conexao().desconecta();
    for (auto& t : terminais_)
        t->desconecta();
}

void LojaE2E::rodaComSucesso(const QStringList& opcoes) {
    const ExecucaoPrograma r = programa().roda(opcoes);
    ASSERT_EQ(r.codigo, 0) << opcoes.join(QLatin1Char(' ')).toStdString() << "\n"
                           << r.erros.toStdString() << "\n"
                           << programa().textoLog().toStdString();
}

QString LojaE2E::texto(db::Connection& c, const QString& sql) {
    // Returns the first column of the first row as text. numero parses that text with toLongLong,
    // which gives 0 for text that is not a number.
    return c.executaSimples(sql).texto(0, 0);
}

void LojaE2E::registraVendas(int i, int vendas, int sessoes, quint64 semente) {
    sample::OpcoesVendas o;
    o.semente = semente;
    // caixas_.at throws for an index past the three terminals. terminal(i) further limits i to 0
    // or 1.
    o.numeroCaixa = caixas_.at(size_t(i)).numero;
    o.vendas = vendas;
    o.sessoes = sessoes;
    o.livroCaixa = true;
    sample::VendasTerminalExemplo(terminal(i)).registra(o);
}

} // namespace qv::test
