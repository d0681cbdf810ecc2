#include "import/RecebeVendasCaixa.h"

#include "connections/EstadoCaixas.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Lote.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "import/AmbienteImportacao.h"
#include "import/ChavesReservadas.h"
#include "import/CodMovimento.h"
#include "import/ExclusoesImportacao.h"
#include "import/GravaImportado.h"
#include "import/LeituraVenda.h"
#include "import/PassoImportacao.h"
#include "import/RecebeNFCE.h"
#include "import/RecebePgto.h"
#include "import/RecebeProdutoVenda.h"
#include "import/RecebeXML.h"
#include "import/vendaNova/VendaNovaEmLote.h"
#include "platform/Aparado.h"
#include "ui/UserInterface.h"

#include <functional>
#include <memory>

namespace qv {

namespace {

const ConsultaCentral kTabVenda{QStringLiteral("venda"), QStringLiteral("v"),
                                QStringLiteral("codvenda")};
const QString kQVendaSincronizada =
    QStringLiteral("update venda set sincronizado = true where codvenda =:codvenda");

QStringList exclusoesVenda() {
    return GetIgnora() << QStringLiteral("dashboard_uuid") << QStringLiteral("obscomandos")
                       << QStringLiteral("origem_pdv_pedido") << QStringLiteral("vbcirrf");
}

// The sale's own row; its central key, and the central copy of its session.
struct VendaCentral {
    long long codvenda = 0;
    bool nova = false; // appended in this delivery
    MovimentoCentral movimento;
};

// The sales of one session copy it once per pass; the session step copies
// it again once it is closed, and with it a closing log that failed here.
MovimentoCentral movimentoDaVenda(const AmbienteImportacao& ambiente,
                                  const QVariant& chaveTerminal) {
    const QString chave = chaveTerminal.toString();
    const auto lido = ambiente.lidos.movimentos.constFind(chave);
    if (lido != ambiente.lidos.movimentos.constEnd()) return *lido;
    const MovimentoCentral movimento = getCodMovimento(ambiente, chaveTerminal);
    if (movimento.bastaParaVendas()) ambiente.lidos.movimentos.insert(chave, movimento);
    return movimento;
}

// The sale's own row up to its central keys, not applied.
std::unique_ptr<db::RowEditor> preparaVenda(const AmbienteImportacao& ambiente,
                                            const LinhaTerminal& linha, VendaCentral& venda) {
    ambiente.ui.MostraStatus(QStringLiteral("Recebe Venda ") +
                             linha.valor(QStringLiteral("numeronf")).toString());
    auto alvo = std::make_unique<db::RowEditor>(ambiente.central, QStringLiteral("venda"));
    preparaImportado(
        ambiente, *alvo, kTabVenda,
        {{QStringLiteral("codmodeloserie"), linha.valor(QStringLiteral("codmodeloserie"))},
         {QStringLiteral("numeronf"), linha.valor(QStringLiteral("numeronf"))},
         {QStringLiteral("codcaixa"), linha.valor(QStringLiteral("codcaixa"))}},
        linha, exclusoesVenda());
    // A blank terminal value never clears a central one.
    const QVariant uuid = linha.valor(QStringLiteral("dashboard_uuid"));
    if (!aparado(uuid.toString()).isEmpty()) atribui(*alvo, QStringLiteral("dashboard_uuid"), uuid);
    venda.movimento =
        movimentoDaVenda(ambiente, linha.valor(QStringLiteral("codmovimentoacumulado")));
    venda.nova = alvo->emInsercao();
    // A session that failed to copy leaves an earlier link as it was.
    if (venda.movimento.bastaParaVendas())
        atribui(*alvo, QStringLiteral("codmovimentoacumulado"), venda.movimento.valor());
    return alvo;
}

// Whether the sale arrived whole; when `conclui` is set, its stock postings
// are still running and it says so once they are read back.
struct ChegadaVenda {
    bool completa = false;
    std::function<bool()> conclui;
};

// The rows of the sale at `i` asked for now, so the terminal reads them while
// the sale before is written; none past the last sale or after a stop request.
std::shared_ptr<LeituraVendaPendente> adiantaLeitura(const AmbienteImportacao& ambiente,
                                                     const db::Result& vendas, int i) {
    if (i >= vendas.linhas() || ambiente.encerrado()) return nullptr;
    try {
        return LeituraVendaPendente::envia(
            ambiente.terminal, vendas.valor(i, QStringLiteral("codvenda")).toLongLong());
    } catch (const db::DbError&) {
        // That sale reads for itself, and a failure is then its own.
        return nullptr;
    }
}

// `adiantada` holds the rows of this sale when they were asked for ahead,
// and is left holding those of the next one.
ChegadaVenda recebeVenda(const AmbienteImportacao& ambiente, const db::Result& vendas, int i,
                         std::shared_ptr<LeituraVendaPendente>& adiantada) {
    const LinhaTerminal linha{vendas, i, QStringLiteral("codvenda")};
    const long long tc = linha.codigo().toLongLong();
    const QString contexto = QStringLiteral("RecebeVendasCaixa:") + ambiente.numerocaixa +
                             QStringLiteral(" Cod.Venda: ") + QString::number(tc) +
                             QStringLiteral(" Cod.Cliente: ") +
                             linha.valor(QStringLiteral("codcliente")).toString();
    VendaCentral venda;
    // Shared with the sale's postings still running, whose items read their terminal rows.
    const auto lido = std::make_shared<LeituraVenda>();
    VendaNovaEmLote emLote;
    if (!executaPasso(ambiente, contexto, [&] {
            *lido = adiantada && adiantada->codvenda() == tc
                        ? adiantada->recebe()
                        : LeituraVenda::le(ambiente.terminal, tc);
            adiantada = adiantaLeitura(ambiente, vendas, i + 1);
            const std::unique_ptr<db::RowEditor> alvo = preparaVenda(ambiente, linha, venda);
            if (venda.nova)
                emLote = gravaVendaNovaEmLote(ambiente, *alvo, venda.movimento.valor(), *lido);
            if (!emLote.gravada) aplicaImportado(ambiente, *alvo);
            venda.codvenda = alvo->valor(QStringLiteral("codvenda")).toLongLong();
        }))
        return {};
    if (emLote.gravada) {
        ambiente.ui.AvancaProgresso();
        const bool movimento = venda.movimento.bastaParaVendas();
        if (!emLote.conclui) return {emLote.completa && movimento, {}};
        return {false, [conclui = std::move(emLote.conclui), movimento, lido] {
                    return conclui() && movimento;
                }};
    }
    const long long vc = venda.codvenda;
    bool completa = venda.movimento.bastaParaVendas();
    // Unless the new sale went whole in one transaction, the steps run one
    // by one and report their own failure.
    completa = RecebeNFCE(ambiente, vc, lido->nfce, venda.nova) && completa;
    completa = RecebeXML(ambiente, vc, lido->xmls, venda.nova) && completa;
    completa =
        RecebePgto(ambiente, vc, venda.movimento.valor(), lido->pgtos, venda.nova) && completa;
    completa = RecebeProdutoVenda(ambiente, vc, lido->itens, venda.nova) && completa;
    completa = RecebeLogST(ambiente, vc, lido->logst, venda.nova) && completa;
    ambiente.ui.AvancaProgresso();
    // A sale with a failed step is delivered again; its rows are found again
    // by their match keys and the stock flags keep the posting single.
    return {completa, {}};
}

// A sale whose postings still run is flagged once they are read back, which
// happens before the stock connection's next use; the flag itself is read
// back before the terminal's next use. Both on every way out of the pass at
// the latest, so nothing is left for another terminal's pass.
class Pendencias {
public:
    explicit Pendencias(const AmbienteImportacao& ambiente) : ambiente_(ambiente) {}
    ~Pendencias() {
        try {
            conclui();
        } catch (...) {
            // Already on the way out with a failure; a sale left unflagged comes again.
        }
    }
    Pendencias(const Pendencias&) = delete;
    Pendencias& operator=(const Pendencias&) = delete;
    void conclui() {
        ambiente_.estoque.concluiAntesDoUso();
        ambiente_.terminal.concluiAntesDoUso();
    }

private:
    const AmbienteImportacao& ambiente_;
};

// New sales, their payments and their composites' production records take
// keys drawn ahead; each column's sequence is found before the first sale.
void localizaSequencias(const AmbienteImportacao& ambiente) {
    localizaSequencia(ambiente.lidos.vendas, ambiente.central);
    localizaSequencia(ambiente.lidos.pagamentos, ambiente.central);
    localizaSequencia(ambiente.lidos.producao, ambiente.estoque);
}

} // namespace

QString sqlVendasAImportar() {
    return QStringLiteral(
        "select v.* from venda v inner join caixa c on c.codcaixa =v.codcaixa where v.sincronizado "
        "is false and cast(v.codvenda as varchar(15)) is distinct from c.codvenda");
}

std::optional<long long> RecebeVendasCaixa(const AmbienteImportacao& ambiente) {
    db::Result vendas;
    // Without a sale in hand the context names none.
    const QString contexto = QStringLiteral("RecebeVendasCaixa:") + ambiente.numerocaixa +
                             QStringLiteral(" Cod.Venda:  Cod.Cliente: ");
    if (!executaPasso(ambiente, contexto,
                      [&] { vendas = ambiente.terminal.executa(sqlVendasAImportar()); }))
        return std::nullopt;
    // Without a key to give them, the sales wait, every one.
    if (vendas.linhas() > 0 &&
        !executaPasso(ambiente, contexto, [&] { localizaSequencias(ambiente); }))
        return vendas.linhas();
    ambiente.ui.IniciaProgresso(vendas.linhas());
    long long sincronizadas = 0;
    const auto conta = [&sincronizadas] { ++sincronizadas; };
    const auto sincroniza = [&](long long vendaTerminal, bool completa) {
        if (completa)
            VendaSincronizada(ambiente, vendaTerminal, conta);
        else
            registraFalhaVenda(ambiente, vendaTerminal);
    };
    Pendencias pendencias(ambiente);
    std::shared_ptr<LeituraVendaPendente> adiantada;
    // Each sale flagged as soon as it arrived: a stopped program delivers
    // again at most the sale it was on and the one before, whose stock was
    // still being posted.
    for (int i = 0; i < vendas.linhas() && !ambiente.encerrado(); ++i) {
        const long long tc = vendas.valor(i, QStringLiteral("codvenda")).toLongLong();
        ChegadaVenda chegada = recebeVenda(ambiente, vendas, i, adiantada);
        if (chegada.conclui)
            ambiente.estoque.defineAntesDoUso(
                [&sincroniza, tc, conclui = std::move(chegada.conclui)] {
                    sincroniza(tc, conclui());
                });
        else
            sincroniza(tc, chegada.completa);
    }
    pendencias.conclui();
    if (ambiente.estadoCaixas)
        ambiente.estadoCaixas->transacoesRepetidas(ambiente.codcaixa,
                                                   ambiente.lidos.transacoesRepetidas);
    return vendas.linhas() - sincronizadas;
}

void VendaSincronizada(const AmbienteImportacao& ambiente, long long vendaTerminal,
                       const std::function<void()>& marcada) {
    const QString contexto = QStringLiteral("VendaSincronizada");
    const auto lote = std::make_shared<db::Lote>(ambiente.terminal);
    if (!executaPasso(ambiente, contexto, [&] {
            ambiente.ui.MostraStatus(QStringLiteral("Venda Sincronizada"));
            lote->adiciona(kQVendaSincronizada, {{QStringLiteral("codvenda"), vendaTerminal}});
            lote->enviaSemEsperar();
        }))
        return;
    ambiente.terminal.defineAntesDoUso([&ambiente, lote, contexto, marcada] {
        if (executaPasso(ambiente, contexto, [&] {
                std::vector<db::ResultadoLote> r = lote->recebe();
                if (!r.at(0).ok()) throw *r[0].erro;
            }))
            marcada();
    });
}

} // namespace qv
