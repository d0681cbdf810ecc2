#include "import/BaixaEstoque.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "import/AmbienteImportacao.h"
#include "import/LeituraEstoque.h"
#include "import/MovimentoEstoque.h"

#include <QDate>
#include <algorithm>
#include <vector>

namespace qv {

namespace {

const QString kQMarcaBaixouEstoque =
    QStringLiteral("update produtovenda set baixouestoque = true where sequencia =:sequencia");
const QString kQMarcaEstoqueSecundario =
    QStringLiteral("update produtovenda set estoquesecundario = true where sequencia = :sequencia");
const QString kQAtualizaCodproducaoProdutovenda =
    QStringLiteral("update produtovenda set codproducao =:codproducao where sequencia=:sequencia");
// One production and its component rows, each appended with its own
// sequence's key (the production's drawn ahead, see chaveProducao).
const QString kInsereProducao = QStringLiteral(
    "insert into producao (codproducao, codprodutogerado, qtdproducao, status, codvenda, data) values (:codproducao, "
    ":codprodutogerado, :qtdproducao, 'Produzido', :codvenda, :data)");
const QString kReservaProducao = QStringLiteral(
    "select nextval(pg_get_serial_sequence('producao', 'codproducao')) from generate_series(1, :n) order by 1 desc");
constexpr int kMaiorReserva = 64;

// The next key of the production records' sequence. Keys are drawn a few at
// a time, more each time the pass needs them, so a pass with one composite
// leaves no gap and a long one waits once per many records.
long long chaveProducao(const AmbienteImportacao& ambiente) {
    std::vector<long long>& reserva = ambiente.lidos.chavesProducao;
    if (reserva.empty()) {
        const int n = std::min(kMaiorReserva, 1 << std::min(ambiente.lidos.reservasProducao, 6));
        const db::Result r = ambiente.estoque.executa(kReservaProducao, {{QStringLiteral("n"), n}});
        for (int i = 0; i < r.linhas(); ++i) reserva.push_back(r.valor(i, 0).toLongLong());
        ++ambiente.lidos.reservasProducao;
    }
    const long long chave = reserva.back();
    reserva.pop_back();
    return chave;
}
const QString kInsereProducaoProduto = QStringLiteral(
    "insert into producaoproduto (codproducao, codprodutoproducao, quantidadeunt, quantidadetot, estoquesecundario) "
    "values (:codproducao, :codprodutoproducao, :quantidadeunt, :quantidadetot, :estoquesecundario)");

// The posting's statements, queued in one transaction and sent together.
class Baixa {
public:
    Baixa(db::Connection& c, long long sequencia) : m_(c, sequencia) {}

    // Each flag once: the components of a composite all set the same ones.
    void marca(bool secundario) {
        bool& feita = secundario ? marcouSecundario_ : marcouPrincipal_;
        if (feita) return;
        m_.doItem(secundario ? kQMarcaEstoqueSecundario : kQMarcaBaixouEstoque);
        feita = true;
    }
    // A secondary stock is marked before its debit, a main one after.
    void simples(long long codproduto, double quantidade, bool secundario) {
        if (secundario) {
            marca(true);
            m_.debita(codproduto, quantidade, true);
        } else {
            m_.debita(codproduto, quantidade, false);
            marca(false);
        }
    }

    // The record's key is drawn before it is written, so the record and
    // what follows it go in one batch.
    long long producao(long long codproducao, long long composto, long long codvenda, double quantidade,
                       const std::vector<ComponenteEstoque>& componentes) {
        TransacaoEmLote& t = m_.transacao();
        t.adiciona(kInsereProducao, {{QStringLiteral("codproducao"), codproducao},
                                     {QStringLiteral("codprodutogerado"), composto},
                                     {QStringLiteral("qtdproducao"), quantidade},
                                     {QStringLiteral("codvenda"), codvenda},
                                     {QStringLiteral("data"), QDate::currentDate()}});
        for (const ComponenteEstoque& k : componentes) {
            const double total = quantidade * k.quantidade;
            t.adiciona(kInsereProducaoProduto, {{QStringLiteral("codproducao"), codproducao},
                                                {QStringLiteral("codprodutoproducao"), k.codproduto},
                                                {QStringLiteral("quantidadeunt"), k.quantidade},
                                                {QStringLiteral("quantidadetot"), total},
                                                {QStringLiteral("estoquesecundario"), k.venderestoquesecundario}});
            m_.debita(k.codproduto, total, k.venderestoquesecundario);
            marca(k.venderestoquesecundario);
        }
        t.adiciona(kQAtualizaCodproducaoProdutovenda,
                   {{QStringLiteral("codproducao"), codproducao}, {QStringLiteral("sequencia"), m_.sequencia()}});
        return codproducao;
    }

    void confirma() { m_.transacao().confirma(); }

private:
    MovimentoEstoque m_;
    bool marcouPrincipal_ = false;
    bool marcouSecundario_ = false;
};

} // namespace

long long BaixaEstoque(const AmbienteImportacao& ambiente, const LeituraEstoque& leitura, long long codproduto,
                       long long codbaixar, long long codvenda, long long sequencia, double quantidadeOrigem,
                       double quantidade) {
    const bool composto = leitura.porComponentes() && !leitura.componentes.empty();
    // Drawn before the posting's transaction: a key is never given back.
    const long long chave = composto ? chaveProducao(ambiente) : 0;
    Baixa baixa(ambiente.estoque, sequencia);
    const bool secundario = leitura.produto.venderestoquesecundario;
    long long codproducao = 0;
    if (composto)
        codproducao = baixa.producao(chave, codproduto, codvenda, quantidade, leitura.componentes);
    else if (!leitura.porComponentes() && codbaixar > 0)
        baixa.simples(codbaixar, quantidadeOrigem, secundario);
    else
        baixa.simples(codproduto, quantidade, secundario);
    baixa.confirma();
    return codproducao;
}

} // namespace qv
