#include "sample/VendasTerminalExemplo.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identificador.h"
#include "db/Params.h"
#include "db/Result.h"

#include <algorithm>
#include <cmath>

namespace qv::sample {

namespace {

using Linha = std::vector<QVariant>;

QString u8(const char* texto) { return QString::fromUtf8(texto); }
QString valorXml(double v) { return QString::number(v, 'f', 2); }
QString dataXml(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-03:00"); }

// The statuses of a receipt that the central side treats as cancelled or
// voided are compared letter for letter; these are written exactly so.
const char* const kAutorizada = "Autorizada";
const char* const kCancelada = "Cancelada";
const char* const kInutilizada = "Inutilizada";
const char* const kContingencia = "Contingência";

struct ProdutoVenda {
    qint64 cod;
    QString descricao;
    double preco;
    bool porPeso;
};

struct Forma {
    qint64 cod;
    QString tipo;
    bool receber;
};

struct Cliente {
    qint64 cod;
    double limite;
};

struct Funcionario {
    qint64 cod;
    bool administrador;
};

// Takes keys from a serial sequence in blocks; the sequence is set back to the
// highest key used at the end.
class Sequencia {
public:
    Sequencia(db::Connection& c, QString tabela, QString coluna)
        : c_(c), tabela_(std::move(tabela)), coluna_(std::move(coluna)) {}
    qint64 proxima() {
        if (pos_ == chaves_.size()) {
            chaves_ = reservaChaves(c_, tabela_, coluna_, 500);
            pos_ = 0;
        }
        return chaves_[pos_++];
    }
    void ajusta() {
        c_.executa(QStringLiteral("select setval(pg_get_serial_sequence(:t, :c), m, true) "
                                  "from (select max(%1) as m from %2) x where m is not null")
                       .arg(db::citaIdentificador(coluna_), db::citaIdentificador(tabela_)),
                   {{QStringLiteral("t"), tabela_}, {QStringLiteral("c"), coluna_}});
    }

private:
    db::Connection& c_;
    QString tabela_;
    QString coluna_;
    std::vector<qint64> chaves_;
    size_t pos_ = 0;
};

// Rows waiting for their COPY, one list per table.
struct Lote {
    std::vector<Linha> sessoes, operacoes, vendas, itens, pagamentos, receber, cheques, nfces, xmls, livro;
    size_t tamanho() const { return vendas.size(); }
};

void carrega(db::Connection& c, const char* tabela, const QStringList& colunas, std::vector<Linha>& linhas) {
    if (linhas.empty()) return;
    db::BulkLoader carga(c, QString::fromLatin1(tabela), colunas);
    for (const Linha& l : linhas) carga.adiciona(l);
    carga.finaliza();
    linhas.clear();
}

QStringList colunas(const char* lista) { return QString::fromLatin1(lista).split(QLatin1Char(' ')); }

void descarrega(db::Connection& c, Lote& l) {
    carrega(c, "movimentoacumulado",
            colunas("codmovimentoacumulado codcaixa codfuncionario datainicial datafinal saldoinicial saldofinal "
                    "supervisor exportado scanntech_enviado"),
            l.sessoes);
    carrega(c, "operadordecaixa",
            colunas("codfuncionario datahoraaberutra datahorafechamento tipo codformapagamento motivo valoroperacao "
                    "gerado verificado codcaixa codfuncionarioliberacao offline exportado codmovimentoacumulado "
                    "fechamento"),
            l.operacoes);
    carrega(c, "venda",
            colunas("codvenda codmodeloserie numeronf codcaixa codcliente codfuncionario datahora status "
                    "valorprodutos desconto acrescimo valortotal troco sincronizado codmovimentoacumulado exportado "
                    "dashboard_uuid origem_pdv_pedido vbcirrf"),
            l.vendas);
    carrega(c, "produtovenda",
            colunas("codvenda codprodutovenda codproduto descricao quantidade valorunitario desconto valortotal "
                    "cancelado baixouestoque voltouestoque estoquesecundario naoalteraestoque"),
            l.itens);
    carrega(c, "pgtomovimentoecf",
            colunas("codpgtomovimentoecf codvenda codformapagamento codmovimentoacumulado datahora valor troco "
                    "cancelado"),
            l.pagamentos);
    carrega(c, "contasareceber",
            colunas("codcliente codvenda codpgtomovimentoecf codmovimentoacumulado codplanoconta documento "
                    "dataemissao datavencimento valor valorrecebido"),
            l.receber);
    carrega(c, "cheque",
            colunas("codvenda codpgtomovimentoecf codcliente banco agencia conta numerocheque datavencimento valor"),
            l.cheques);
    carrega(c, "nfce", colunas("codvenda numero serie chave protocolo status dataemissao"), l.nfces);
    carrega(c, "xmlvenda", colunas("codvenda data tipo xml"), l.xmls);
    carrega(c, "livrocaixa", colunas("codpgtomovimentoecf codcaixa datahora historico tipo valor"), l.livro);
}

class Registrador {
public:
    Registrador(db::Connection& c, const OpcoesVendas& o)
        : c_(c), o_(o), a_(o.semente),
          seqPagamento_(c, QStringLiteral("pgtomovimentoecf"), QStringLiteral("codpgtomovimentoecf")) {}

    ResumoVendas executa() {
        if (o_.vendas < 0 || o_.itensPorVenda < 1 || o_.sessoes < 1)
            throw db::UsageError(u8("Quantidades de vendas inválidas"));
        Transacao transacao(c_);
        leCadastros();
        // A later run on the same terminal continues with other sales.
        a_ = Aleatorio(o_.semente).ramo(quint64(proximoNumero_));
        const bool fechaUltima = o_.fechaUltimaSessao && !o_.deixaVendaAberta;
        const int totalVendas = o_.vendas + (o_.deixaVendaAberta ? 1 : 0);
        chavesVenda_ = reservaChaves(c_, QStringLiteral("venda"), QStringLiteral("codvenda"), totalVendas);
        const std::vector<qint64> chavesSessao = reservaChaves(c_, QStringLiteral("movimentoacumulado"),
                                                               QStringLiteral("codmovimentoacumulado"), o_.sessoes);
        r_.primeiroNumeroNf = proximoNumero_;
        int feitas = 0;
        qint64 sessaoAberta = 0;
        for (int s = 0; s < o_.sessoes; ++s) {
            const int quantas = o_.vendas / o_.sessoes + (s < o_.vendas % o_.sessoes ? 1 : 0);
            const bool ultima = s == o_.sessoes - 1;
            sessao(chavesSessao[size_t(s)], dia_.addDays(s), quantas, feitas, ultima && !fechaUltima,
                   ultima && o_.deixaVendaAberta);
            feitas += quantas;
            if (ultima && !fechaUltima) sessaoAberta = chavesSessao[size_t(s)];
        }
        descarrega(c_, lote_);
        seqPagamento_.ajusta();
        r_.ultimoNumeroNf = proximoNumero_ - 1;

        // The terminal took the sold goods out of its own stock as it sold
        // them; cancelled items went back.
        if (!chavesVenda_.empty()) {
            const auto [menor, maior] = std::minmax_element(chavesVenda_.begin(), chavesVenda_.end());
            c_.executa(QStringLiteral(
                           "update produto p set quantidade = p.quantidade - x.q from (select codproduto, "
                           "sum(quantidade) as q from produtovenda where codvenda between :a and :b and baixouestoque "
                           "and not voltouestoque group by codproduto) x where p.codproduto = x.codproduto"),
                       {{QStringLiteral("a"), *menor}, {QStringLiteral("b"), *maior}});
        }
        c_.executa(QStringLiteral("update caixa set codmovimentoacumulado = :m, operadoraberto = :aberto, "
                                  "status = :status, codvenda = :venda where codcaixa = :c"),
                   {{QStringLiteral("m"), sessaoAberta > 0 ? QVariant(sessaoAberta) : QVariant()},
                    {QStringLiteral("aberto"), sessaoAberta > 0},
                    {QStringLiteral("status"), sessaoAberta > 0 ? u8("Aberto") : u8("Livre")},
                    {QStringLiteral("venda"), r_.vendaAberta > 0 ? QString::number(r_.vendaAberta) : QString(u8(""))},
                    {QStringLiteral("c"), codcaixa_}});
        transacao.confirma();
        r_.codcaixa = codcaixa_;
        return r_;
    }

private:
    void leCadastros() {
        const db::Result cx = c_.executa(
            QStringLiteral("select c.codcaixa, c.codmodeloserie, coalesce(ms.modelo, '65'), coalesce(ms.serie, '1'), "
                           "coalesce(ms.numeroinicionf, 0) from caixa c left join modeloserie ms "
                           "on ms.codmodeloserie = c.codmodeloserie where c.numerocaixa = :n order by c.codcaixa"),
            {{QStringLiteral("n"), o_.numeroCaixa}});
        if (cx.linhas() == 0)
            throw db::UsageError(u8("O banco do terminal não tem o caixa %1").arg(o_.numeroCaixa));
        codcaixa_ = cx.texto(0, 0).toLongLong();
        codModeloSerie_ = cx.nulo(0, 1) ? QVariant() : QVariant(cx.texto(0, 1).toLongLong());
        modelo_ = cx.texto(0, 2);
        serie_ = cx.texto(0, 3).toInt();
        const int inicio = cx.texto(0, 4).toInt();

        const db::Result pr = c_.executa(QStringLiteral(
            "select codproduto, descricao, preco, coalesce(unidademedida, 'UN') = 'KG' from produto "
            "where coalesce(inativo, false) = false and coalesce(preco, 0) > 0 order by codproduto"));
        for (int i = 0; i < pr.linhas(); ++i)
            produtos_.push_back({pr.texto(i, 0).toLongLong(), pr.texto(i, 1), pr.valor(i, 2).toDouble(),
                                 pr.valor(i, 3).toBool()});

        const db::Result fp = c_.executa(QStringLiteral(
            "select codformapagamento, coalesce(tipo, ''), coalesce(geracontasareceber, false) from formapagamento "
            "where coalesce(inativo, false) = false order by codformapagamento"));
        for (int i = 0; i < fp.linhas(); ++i) {
            const Forma f{fp.texto(i, 0).toLongLong(), fp.texto(i, 1), fp.valor(i, 2).toBool()};
            if (f.receber) prazo_.push_back(f);
            else if (f.tipo == QLatin1String("Dinheiro") && dinheiro_.cod == 0) dinheiro_ = f;
            else if (f.tipo == QLatin1String("Cheque") && cheque_.cod == 0) cheque_ = f;
            else outras_.push_back(f);
        }
        if (dinheiro_.cod == 0 && !outras_.empty()) {
            dinheiro_ = outras_.front();
            outras_.erase(outras_.begin());
        }
        if (outras_.empty()) outras_.push_back(dinheiro_);

        const db::Result cl = c_.executa(QStringLiteral(
            "select codcliente, coalesce(limite, 0) from cliente where coalesce(inativo, false) = false "
            "order by codcliente"));
        for (int i = 0; i < cl.linhas(); ++i) {
            const Cliente x{cl.texto(i, 0).toLongLong(), cl.valor(i, 1).toDouble()};
            clientes_.push_back(x);
            if (x.limite > 0) clientesCredito_.push_back(x);
        }

        const db::Result fu = c_.executa(QStringLiteral(
            "select codfuncionario, coalesce(administrador, false) from funcionario "
            "where coalesce(inativo, false) = false order by codfuncionario"));
        for (int i = 0; i < fu.linhas(); ++i) {
            const Funcionario f{fu.texto(i, 0).toLongLong(), fu.valor(i, 1).toBool()};
            (f.administrador ? supervisores_ : operadores_).push_back(f);
        }
        if (operadores_.empty()) operadores_ = supervisores_;
        if (supervisores_.empty()) supervisores_ = operadores_;

        if (produtos_.empty() || dinheiro_.cod == 0 || operadores_.empty())
            throw db::UsageError(u8("O banco do terminal não tem produtos, formas de pagamento ou funcionários; "
                                    "copie os cadastros da loja antes"));

        const db::Result em = c_.executa(
            QStringLiteral("select cnpj, codcidade from emitente order by codemitente limit 1"));
        if (em.linhas() > 0) {
            cnpjEmitente_ = em.texto(0, 0);
            if (!em.nulo(0, 1)) uf_ = int(em.texto(0, 1).toLongLong() / 100000);
        }
        const db::Result pc = c_.executa(QStringLiteral(
            "select codplanoconta from planoconta where descricao ilike '%prazo%' order by codplanoconta limit 1"));
        if (pc.linhas() > 0) planoPrazo_ = pc.texto(0, 0).toLongLong();

        const db::Result ultimo = c_.executa(
            QStringLiteral("select coalesce(max(numeronf), 0) from venda where codcaixa = :c and "
                           "codmodeloserie is not distinct from :m"),
            {{QStringLiteral("c"), codcaixa_}, {QStringLiteral("m"), codModeloSerie_}});
        proximoNumero_ = std::max(ultimo.texto(0, 0).toInt(), inicio) + 1;

        // A new run starts the day after the last thing this terminal did.
        const db::Result tempo = c_.executa(
            QStringLiteral("select max(t) from (select max(greatest(datainicial, datafinal)) as t from "
                           "movimentoacumulado where codcaixa = :c union all select max(datahora) from venda "
                           "where codcaixa = :c) x"),
            {{QStringLiteral("c"), codcaixa_}});
        dia_ = tempo.nulo(0, 0) ? QDate(2025, 3, 3).addDays(qint64(o_.semente % 28))
                                : tempo.valor(0, 0).toDateTime().date().addDays(1);
    }

    void sessao(qint64 codSessao, const QDate& dia, int quantas, int feitasAntes, bool deixaAberta,
                bool vendaEmAndamento) {
        const Funcionario& operador = a_.escolhe(operadores_);
        const Funcionario& supervisor = a_.escolhe(supervisores_);
        const QDateTime inicio = momento(dia, QTime(7, 0)).addSecs(a_.inteiro(0, 1800));
        static const double fundos[] = {100, 150, 200};
        const double saldoInicial = fundos[a_.indice(3)];
        double gaveta = saldoInicial;

        auto operacao = [&](const QDateTime& quando, const char* tipo, const QString& motivo, double valor,
                            bool fechamento) {
            lote_.operacoes.push_back({operador.cod, quando, quando.addSecs(30), u8(tipo), dinheiro_.cod, motivo,
                                       dinheiro(valor), false, false, codcaixa_,
                                       QString::fromLatin1(tipo) == QLatin1String("Sangria") ? QVariant(supervisor.cod)
                                                                                             : QVariant(),
                                       true, false, codSessao, fechamento});
            ++r_.suprimentosSangrias;
        };
        operacao(inicio.addSecs(60), "Suprimento", u8("FUNDO DE TROCO"), saldoInicial, false);

        // A session fits in one business day however many sales it holds, so
        // that the next day's session starts after it closed.
        const int media = std::max(2, std::min(240, 12 * 3600 / std::max(1, quantas)));
        QDateTime agora = inicio.addSecs(300);
        for (int i = 0; i < quantas; ++i) {
            agora = agora.addSecs(a_.inteiro(media / 2, media * 3 / 2));
            gaveta += venda(codSessao, operador.cod, agora, feitasAntes + i);
            if (gaveta > 600) {
                agora = agora.addSecs(30);
                const double retirada = std::floor((gaveta - 150) / 50) * 50;
                operacao(agora, "Sangria", u8("SANGRIA PARA O COFRE"), retirada, false);
                gaveta -= retirada;
            }
            if (lote_.tamanho() >= 2000) descarrega(c_, lote_);
        }
        if (vendaEmAndamento) vendaAberta(codSessao, operador.cod, agora.addSecs(a_.inteiro(60, 300)));

        const QDateTime fim = agora.addSecs(900);
        if (!deixaAberta) operacao(fim.addSecs(-60), "Sangria", u8("FECHAMENTO DE CAIXA"), gaveta, true);
        lote_.sessoes.push_back({codSessao, codcaixa_, operador.cod, inicio, deixaAberta ? QVariant() : QVariant(fim),
                                 saldoInicial, deixaAberta ? 0.0 : dinheiro(gaveta), supervisor.cod, false, false});
        ++r_.sessoes;
        if (!deixaAberta) ++r_.sessoesFechadas;
    }

    struct Item {
        const ProdutoVenda* produto;
        double quantidade;
        double bruto;
        double desconto;
        bool cancelado;
    };

    std::vector<Item> sorteiaItens() {
        const int quantos = a_.inteiro(1, 2 * o_.itensPorVenda - 1);
        std::vector<Item> itens;
        for (int k = 0; k < quantos; ++k) {
            const ProdutoVenda& p = a_.escolhe(produtos_);
            const double q = p.porPeso ? arredonda(a_.real(0.1, 2.5), 3) : (a_.chance(0.8) ? 1.0 : a_.inteiro(2, 6));
            const double bruto = dinheiro(q * p.preco);
            const double desconto = a_.chance(0.05) ? dinheiro(bruto * 0.1) : 0.0;
            const bool cancelado = quantos > 1 && a_.chance(0.04);
            itens.push_back({&p, q, bruto, desconto, cancelado});
        }
        if (std::all_of(itens.begin(), itens.end(), [](const Item& i) { return i.cancelado; }))
            itens.front().cancelado = false;
        return itens;
    }

    // Returns the cash the sale left in the drawer.
    double venda(qint64 codSessao, qint64 operador, const QDateTime& quando, int indice) {
        const qint64 codVenda = chavesVenda_[size_t(indice)];
        const int numero = proximoNumero_++;
        // Even a short run has one cancelled and one voided receipt.
        double sorteio = a_.real(0, 1);
        if (indice == 2) sorteio = 0.01;
        if (indice == 5) sorteio = 0.06;
        const bool cancelada = sorteio < 0.05;
        const bool inutilizada = !cancelada && sorteio < 0.07;
        const bool contingencia = !cancelada && !inutilizada && sorteio < 0.10;

        const std::vector<Item> itens = sorteiaItens();
        double valorProdutos = 0;
        double desconto = 0;
        int n = 0;
        for (const Item& it : itens) {
            ++n;
            // A voided number was never sold, so its goods never left the stock.
            const bool baixou = !inutilizada;
            const bool voltou = baixou && (cancelada || it.cancelado);
            lote_.itens.push_back({codVenda, n, it.produto->cod, it.produto->descricao, it.quantidade,
                                   it.produto->preco, it.desconto, dinheiro(it.bruto - it.desconto), it.cancelado,
                                   baixou, voltou, false, false});
            ++r_.itens;
            if (!it.cancelado) {
                valorProdutos += it.bruto;
                desconto += it.desconto;
            }
        }
        valorProdutos = dinheiro(valorProdutos);
        desconto = dinheiro(desconto);
        const double total = dinheiro(valorProdutos - desconto);

        QVariant cliente = a_.chance(0.3) && !clientes_.empty() ? QVariant(a_.escolhe(clientes_).cod) : QVariant();
        double troco = 0;
        double emDinheiro = 0;
        if (!inutilizada) {
            const double plano = a_.real(0, 1);
            QDateTime hora = quando.addSecs(20);
            auto proximaHora = [&]() {
                const QDateTime h = hora;
                hora = hora.addSecs(7);
                return h;
            };
            if (plano < 0.45) {
                troco = pagaEmDinheiro(codVenda, codSessao, total, proximaHora(), numero);
                emDinheiro = total;
            } else if (plano < 0.84) {
                pagamento(codVenda, codSessao, a_.escolhe(outras_).cod, proximaHora(), total, 0);
            } else if (plano < 0.91 && !prazo_.empty() && !clientesCredito_.empty()) {
                const Cliente& c = a_.escolhe(clientesCredito_);
                cliente = c.cod;
                crediario(codVenda, codSessao, c.cod, total, proximaHora(), quando.date(), numero);
            } else if (plano < 0.95 && cheque_.cod > 0 && !clientes_.empty()) {
                const Cliente& c = a_.escolhe(clientes_);
                cliente = c.cod;
                const qint64 pg = pagamento(codVenda, codSessao, cheque_.cod, proximaHora(), total, 0);
                const QString conta = a_.digitos(6);
                static const char* const bancos[] = {"001", "033", "104", "237", "341"};
                lote_.cheques.push_back({codVenda, pg, c.cod, u8(bancos[a_.indice(5)]), a_.digitos(4),
                                         conta.left(5) + QLatin1Char('-') + conta.right(1), a_.digitos(6),
                                         quando.date().addDays(a_.chance(0.3) ? 30 : 0), total});
                ++r_.cheques;
            } else {
                // Some of it in cash, the rest on a card.
                const double parte = dinheiro(total * a_.real(0.2, 0.6));
                troco = pagaEmDinheiro(codVenda, codSessao, parte, proximaHora(), numero);
                emDinheiro = parte;
                pagamento(codVenda, codSessao, a_.escolhe(outras_).cod, proximaHora(), dinheiro(total - parte), 0);
            }
        }

        const char* status = cancelada ? kCancelada : inutilizada ? kInutilizada : "Finalizada";
        QVariant uuid;
        const double u = a_.real(0, 1);
        if (u < 0.3) uuid = uuidDeterministico();
        else if (u < 0.4) uuid = QStringLiteral("   "); // older terminals wrote blanks
        lote_.vendas.push_back({codVenda, codModeloSerie_, numero, codcaixa_, cliente.isValid() ? cliente : QVariant(0),
                                operador, quando, u8(status), valorProdutos, desconto, 0.0, total, troco, false,
                                codSessao, false, uuid, false, 0.0});
        ++r_.vendas;
        if (cancelada) ++r_.canceladas;
        if (inutilizada) ++r_.inutilizadas;

        documentoFiscal(codVenda, numero, quando, itens, valorProdutos, desconto, total,
                        cancelada ? kCancelada : inutilizada ? kInutilizada : contingencia ? kContingencia
                                                                                            : kAutorizada);
        // A cancelled sale handed the money back.
        return cancelada ? 0.0 : emDinheiro;
    }

    void vendaAberta(qint64 codSessao, qint64 operador, const QDateTime& quando) {
        const qint64 codVenda = chavesVenda_.back();
        const std::vector<Item> itens = sorteiaItens();
        double soma = 0;
        int n = 0;
        for (const Item& it : itens) {
            ++n;
            lote_.itens.push_back({codVenda, n, it.produto->cod, it.produto->descricao, it.quantidade,
                                   it.produto->preco, 0.0, it.bruto, it.cancelado, false, false, false, false});
            if (!it.cancelado) soma += it.bruto;
            ++r_.itens;
        }
        // Its receipt number is taken only when it is finished.
        lote_.vendas.push_back({codVenda, codModeloSerie_, QVariant(), codcaixa_, 0, operador, quando, u8("Aberta"),
                                dinheiro(soma), 0.0, 0.0, dinheiro(soma), 0.0, false, codSessao, false, QVariant(),
                                false, 0.0});
        r_.vendaAberta = codVenda;
    }

    qint64 pagamento(qint64 codVenda, qint64 codSessao, qint64 forma, const QDateTime& hora, double valor,
                     double troco) {
        const qint64 cod = seqPagamento_.proxima();
        lote_.pagamentos.push_back({cod, codVenda, forma, codSessao, hora, dinheiro(valor), dinheiro(troco), false});
        ++r_.pagamentos;
        return cod;
    }

    // The customer hands over a note or two; the payment row holds what was
    // handed over and the change.
    double pagaEmDinheiro(qint64 codVenda, qint64 codSessao, double valor, const QDateTime& hora, int numero) {
        static const double notas[] = {0, 2, 5, 10, 20, 50, 100};
        const double nota = notas[a_.indice(7)];
        const double entregue = nota == 0 ? valor : std::max(valor, std::ceil(valor / nota - 1e-9) * nota);
        const double troco = dinheiro(entregue - valor);
        const qint64 pg = pagamento(codVenda, codSessao, dinheiro_.cod, hora, entregue, troco);
        if (o_.livroCaixa) {
            lote_.livro.push_back({pg, codcaixa_, hora, u8("VENDA NFC-E %1").arg(numero), QStringLiteral("C"),
                                   dinheiro(valor)});
            ++r_.livroCaixa;
        }
        return troco;
    }

    void crediario(qint64 codVenda, qint64 codSessao, qint64 cliente, double total, const QDateTime& hora,
                   const QDate& dia, int numero) {
        const Forma& forma = a_.escolhe(prazo_);
        const qint64 pg = pagamento(codVenda, codSessao, forma.cod, hora, total, 0);
        const int parcelas = a_.inteiro(1, 3);
        const double parcela = dinheiro(total / parcelas);
        for (int p = 1; p <= parcelas; ++p) {
            const double valor = p == parcelas ? dinheiro(total - parcela * (parcelas - 1)) : parcela;
            lote_.receber.push_back({cliente, codVenda, pg, codSessao, planoPrazo_ > 0 ? QVariant(planoPrazo_) : QVariant(),
                                     QStringLiteral("%1-%2/%3").arg(numero).arg(p).arg(parcelas), dia,
                                     dia.addDays(30 * p), valor, 0.0});
            ++r_.contasReceber;
        }
    }

    QString uuidDeterministico() {
        QString h = QString::number(a_.proximo(), 16).rightJustified(16, QLatin1Char('0'));
        h += QString::number(a_.proximo(), 16).rightJustified(16, QLatin1Char('0'));
        return QStringLiteral("%1-%2-4%3-a%4-%5").arg(h.mid(0, 8), h.mid(8, 4), h.mid(12, 3), h.mid(15, 3), h.mid(18, 12));
    }

    void documentoFiscal(qint64 codVenda, int numero, const QDateTime& quando, const std::vector<Item>& itens,
                         double valorProdutos, double desconto, double total, const char* status) {
        const bool offline = status == kContingencia;
        const QString chave = chaveAcesso(uf_, quando.date(), cnpjEmitente_, modelo_, serie_, numero, offline ? 9 : 1,
                                          a_.inteiro(10000000, 99999999));
        const bool protocolada = status == kAutorizada || status == kCancelada;
        const QString protocolo =
            protocolada ? QStringLiteral("1%1%2%3").arg(uf_).arg(quando.toString(QStringLiteral("yy"))).arg(a_.digitos(10))
                        : QString();
        lote_.nfces.push_back({codVenda, numero, serie_, chave, protocolo.isEmpty() ? QVariant() : QVariant(protocolo),
                               u8(status), quando});

        if (status == kInutilizada) {
            xml(codVenda, quando.addSecs(40), QStringLiteral("Inutilizacao"),
                QStringLiteral("<procInutNFe versao=\"4.00\"><inutNFe><infInut><cUF>%1</cUF><mod>%2</mod>"
                               "<serie>%3</serie><nNFIni>%4</nNFIni><nNFFin>%4</nNFFin>"
                               "<xJust>Falha na comunicacao durante a emissao do documento</xJust></infInut>"
                               "</inutNFe></procInutNFe>")
                    .arg(uf_)
                    .arg(modelo_)
                    .arg(serie_)
                    .arg(numero));
            return;
        }
        QString det;
        int n = 0;
        for (const Item& it : itens) {
            ++n;
            if (it.cancelado) continue;
            det += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%2</cProd><xProd>%3</xProd><qCom>%4</qCom>"
                                  "<vUnCom>%5</vUnCom><vProd>%6</vProd></prod></det>")
                       .arg(n)
                       .arg(it.produto->cod)
                       .arg(it.produto->descricao.toHtmlEscaped())
                       .arg(QString::number(it.quantidade, 'f', 4))
                       .arg(valorXml(it.produto->preco))
                       .arg(valorXml(it.bruto));
        }
        QString documento =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe%1\" versao=\"4.00\">"
                           "<ide><cUF>%2</cUF><mod>%3</mod><serie>%4</serie><nNF>%5</nNF><dhEmi>%6</dhEmi>"
                           "<tpEmis>%7</tpEmis></ide><emit><CNPJ>%8</CNPJ></emit>%9<total><ICMSTot>"
                           "<vProd>%10</vProd><vDesc>%11</vDesc><vNF>%12</vNF></ICMSTot></total></infNFe></NFe>")
                .arg(chave)
                .arg(uf_)
                .arg(modelo_)
                .arg(serie_)
                .arg(numero)
                .arg(dataXml(quando))
                .arg(offline ? 9 : 1)
                .arg(cnpjSemMascara(cnpjEmitente_))
                .arg(det)
                .arg(valorXml(valorProdutos))
                .arg(valorXml(desconto))
                .arg(valorXml(total));
        if (protocolada)
            documento += QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><nProt>%2</nProt>"
                                        "<cStat>100</cStat></infProt></protNFe>")
                             .arg(chave, protocolo);
        documento += QStringLiteral("</nfeProc>");
        xml(codVenda, quando.addSecs(3), QStringLiteral("NFCe"), documento);

        if (status == kCancelada)
            xml(codVenda, quando.addSecs(a_.inteiro(120, 1500)), QStringLiteral("Cancelamento"),
                QStringLiteral("<procEventoNFe versao=\"1.00\"><evento><infEvento Id=\"ID110111%101\">"
                               "<tpEvento>110111</tpEvento><detEvento><descEvento>Cancelamento</descEvento>"
                               "<nProt>%2</nProt><xJust>Cliente desistiu da compra</xJust></detEvento>"
                               "</infEvento></evento></procEventoNFe>")
                    .arg(chave, protocolo));
    }

    void xml(qint64 codVenda, const QDateTime& quando, const QString& tipo, const QString& texto) {
        lote_.xmls.push_back({codVenda, quando, tipo, texto});
        ++r_.xmls;
    }

    db::Connection& c_;
    const OpcoesVendas& o_;
    Aleatorio a_;
    Sequencia seqPagamento_;
    Lote lote_;
    ResumoVendas r_;

    qint64 codcaixa_ = 0;
    QVariant codModeloSerie_;
    QString modelo_;
    int serie_ = 1;
    int uf_ = 35;
    QString cnpjEmitente_ = QStringLiteral("00000000000000");
    qint64 planoPrazo_ = 0;
    int proximoNumero_ = 1;
    QDate dia_;
    std::vector<qint64> chavesVenda_;
    std::vector<ProdutoVenda> produtos_;
    Forma dinheiro_{0, {}, false};
    Forma cheque_{0, {}, false};
    std::vector<Forma> outras_;
    std::vector<Forma> prazo_;
    std::vector<Cliente> clientes_;
    std::vector<Cliente> clientesCredito_;
    std::vector<Funcionario> operadores_;
    std::vector<Funcionario> supervisores_;
};

} // namespace

QString ResumoVendas::texto() const {
    return u8("Caixa %1: %2 sessões (%3 fechadas), %4 vendas (%5 canceladas, %6 inutilizadas), %7 itens, "
              "%8 pagamentos, %9 contas a receber, %10 cheques, %11 XML, %12 suprimentos/sangrias, "
              "%13 lançamentos de caixa, NFC-e %14 a %15%16")
        .arg(codcaixa)
        .arg(sessoes)
        .arg(sessoesFechadas)
        .arg(vendas)
        .arg(canceladas)
        .arg(inutilizadas)
        .arg(itens)
        .arg(pagamentos)
        .arg(contasReceber)
        .arg(cheques)
        .arg(xmls)
        .arg(suprimentosSangrias)
        .arg(livroCaixa)
        .arg(primeiroNumeroNf)
        .arg(ultimoNumeroNf)
        .arg(vendaAberta > 0 ? u8(", venda %1 em aberto").arg(vendaAberta) : QString());
}

ResumoVendas VendasTerminalExemplo::registra(const OpcoesVendas& opcoes) {
    return Registrador(terminal_, opcoes).executa();
}

long long VendasTerminalExemplo::copiaCadastros(db::Connection& central, db::Connection& terminal, qint64 codcaixa) {
    // The product columns the synchronisation sends to a terminal; the
    // terminal knows nothing of the others (secondary stock, cost).
    static const char* const kProduto =
        "select codproduto, codgrupo, descricao, unidademedida, quantidade, preco, cst, cti, ncm, inativo, tipo, "
        "precorevenda, cstcofins, cstpis, csosn, aliquotaicms, origem, modalidadest, codigoanp, classe, "
        "codalternativoa, codalternativob, codalternativoc, aliquotadiferenciadapis, aliquotadiferenciadacofins, "
        "aliquotaporunidadepis, aliquotaporunidadecofisn, precorevista, precominimo, permitivendernegativo, descanp, "
        "percentualglpderivadopetroleo, percentualgasnatual, percentualgastnaturalimportado, valorpartilhaglp, "
        "unidademedidatrib, codcfop, registraritenscompostoindividualmente, reducaoicms, cclasstrib_nfce, "
        "cclasstrib_nfe from produto";
    const std::vector<std::pair<QString, QString>> tabelas = {
        {QStringLiteral("configuracaonfce"), QStringLiteral("select * from configuracaonfce")},
        {QStringLiteral("modeloserie"), QStringLiteral("select * from modeloserie")},
        {QStringLiteral("caixa"), QStringLiteral("select * from caixa where codcaixa = %1").arg(codcaixa)},
        {QStringLiteral("regimetributario"), QStringLiteral("select * from regimetributario")},
        {QStringLiteral("emitente"), QStringLiteral("select * from emitente")},
        {QStringLiteral("funcionario"), QStringLiteral("select * from funcionario")},
        {QStringLiteral("cliente"), QStringLiteral("select * from cliente")},
        {QStringLiteral("planoconta"), QStringLiteral("select * from planoconta")},
        {QStringLiteral("formapagamento"), QStringLiteral("select * from formapagamento")},
        {QStringLiteral("cfop"), QStringLiteral("select * from cfop")},
        {QStringLiteral("aliquotaecf"), QStringLiteral("select * from aliquotaecf")},
        {QStringLiteral("setor"), QStringLiteral("select * from setor")},
        {QStringLiteral("grupo"), QStringLiteral("select * from grupo")},
        {QStringLiteral("produto"), QString::fromLatin1(kProduto)},
        {QStringLiteral("codigobarra"), QStringLiteral("select * from codigobarra")},
        {QStringLiteral("produtoorigemfinal"), QStringLiteral("select * from produtoorigemfinal")},
        {QStringLiteral("promocao"), QStringLiteral("select * from promocao")},
        {QStringLiteral("promocaoproduto"), QStringLiteral("select * from promocaoproduto")},
        {QStringLiteral("configuracaocorcaixa"), QStringLiteral("select * from configuracaocorcaixa")},
        {QStringLiteral("config_scanntech"), QStringLiteral("select * from config_scanntech")},
        {QStringLiteral("promocaoscanntech"), QStringLiteral("select * from promocaoscanntech")},
    };
    Transacao transacao(terminal);
    long long total = 0;
    for (const auto& [tabela, consulta] : tabelas) {
        const db::Result vazia = terminal.executa(
            QStringLiteral("select not exists (select 1 from %1)").arg(db::citaIdentificador(tabela)));
        if (!vazia.valor(0, 0).toBool()) continue;
        total += db::BulkLoader::copiaEntre(central, consulta, terminal, tabela);
    }
    transacao.confirma();
    return total;
}

} // namespace qv::sample
