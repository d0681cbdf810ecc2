/*
 * Writes n customers and the receivables of those given credit through two bulk loads, drawing
 * every value from the generator passed in. Keys are reserved first; each customer's receivables
 * are drawn inside its loop and held as rows, and they are loaded only after the customer load is
 * finished, so their customers are already written. A customer's limitecalculado is its limit
 * minus the sum of its unpaid receivables. The summary gets the customer, receivable and open
 * receivable counts.
 */
#include "sample/LojaClientes.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/LojaApoio.h"
#include "sample/TextosExemplo.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"

namespace qv::sample::loja {

namespace {

// Decomposes accented letters and keeps only the ASCII part: 'JOÃO' becomes 'JOAO'.
QString semAcentos(const QString& texto) {
    QString saida;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128) saida.append(c);
    return saida;
}

} // namespace

void gravaClientes(db::Connection& c, int n, qint64 planoPrazo, Aleatorio a, ResumoLoja& r) {
    const std::vector<qint64> chaves =
        reservaChaves(c, QStringLiteral("cliente"), QStringLiteral("codcliente"), n);
    // espalha turns base and the customer's index into a distinct nine-digit body for its document
    // number.
    const quint64 base = a.proximo() % 1000000000ULL;
    std::vector<Linha> receber;
    db::BulkLoader carga(
        c, QStringLiteral("cliente"),
        {QStringLiteral("codcliente"), QStringLiteral("cnpjcpf"), QStringLiteral("razaosocialnome"),
         QStringLiteral("telefone"), QStringLiteral("cep"), QStringLiteral("logradouro"),
         QStringLiteral("numero"), QStringLiteral("complemento"), QStringLiteral("bairro"),
         QStringLiteral("codcidade"), QStringLiteral("email"), QStringLiteral("limite"),
         QStringLiteral("inativo"), QStringLiteral("datacadastro"),
         QStringLiteral("verificalimitepdv"), QStringLiteral("limitecalculado"),
         QStringLiteral("controle")});
    static const char* const complementos[] = {"APTO 12", "APTO 304", "CASA 2", "FUNDOS",
                                               "BLOCO B APTO 21"};
    int documento = 0;
    for (int i = 0; i < n; ++i) {
        const qint64 cod = chaves[size_t(i)];
        const bool empresa = a.chance(0.12);
        const quint64 corpo = espalha(base, i);
        QString nome;
        if (empresa) {
            const QString ramo = a.escolhe(ramosComercioExemplo());
            nome = QStringLiteral("%1 %2 LTDA").arg(ramo, sobrenome(a)).toUpper();
        } else {
            nome = nomePessoa(a);
        }
        const CidadeExemplo& cidade =
            a.chance(0.8) ? cidadesExemplo().front() : a.escolhe(cidadesExemplo());
        // 30% of customers have no credit; the rest get a limit of 150 to 5000 in steps of 50.
        const double limite = a.chance(0.3) ? 0.0 : double(a.inteiro(3, 100) * 50);
        const bool inativo = a.chance(0.03);
        const QDate cadastro = hoje().addDays(-a.inteiro(30, 3000));

        double aberto = 0;
        if (limite > 0) {
            // Only customers with credit get receivables, 0 to 4 of them, each due 30 days after
            // issue.
            const int quantas = a.inteiro(0, 4);
            for (int k = 0; k < quantas; ++k) {
                const double valor = dinheiro(a.real(15, 400));
                const QDate emissao = hoje().addDays(-a.inteiro(5, 200));
                const QDate vencimento = emissao.addDays(30);
                // Receivables more than ten days overdue are paid 70% of the time, and any
                // receivable has a further 15% chance. A paid one gets a receipt date from 5 days
                // before to 15 days after its due date; an unpaid one gets a null date and 0
                // received.
                const bool pago =
                    (vencimento < hoje().addDays(-10) && a.chance(0.7)) || a.chance(0.15);
                if (!pago) aberto += valor;
                // documento counts across all customers, so the numbers never repeat: the third
                // receivable overall, second of its customer, is CR000003-2.
                ++documento;
                receber.push_back(
                    {cod, planoPrazo,
                     QStringLiteral("CR%1-%2").arg(documento, 6, 10, QLatin1Char('0')).arg(k + 1),
                     emissao, vencimento,
                     pago ? QVariant(vencimento.addDays(a.inteiro(-5, 15))) : QVariant(), valor,
                     pago ? valor : 0.0});
                ++r.contasReceber;
                if (!pago) ++r.contasAbertas;
            }
        }
        const QString email =
            empresa || a.chance(0.4)
                ? QString()
                : semAcentos(nome).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
                      QStringLiteral("@email.com.br");
        carga.adiciona(
            {cod, empresa ? cnpj(corpo) : cpf(corpo), nome,
             QStringLiteral("(19) 9%1").arg(a.digitos(8)).insert(10, QLatin1Char('-')),
             cidade.prefixoCep + QLatin1Char('-') + a.digitos(3), a.escolhe(logradourosExemplo()),
             a.chance(0.05) ? QStringLiteral("S/N") : QString::number(a.inteiro(1, 2999)),
             a.chance(0.2) ? QVariant(u8(complementos[a.indice(5)])) : QVariant(),
             a.escolhe(bairrosExemplo()), cidade.codigoIbge,
             email.isEmpty() ? QVariant() : QVariant(email), limite, inativo, cadastro,
             limite > 0 && a.chance(0.9),
             // The credit still available, as the central side
             // computes it before sending customers out.
             dinheiro(limite - aberto), 0});
    }
    carga.finaliza();
    // Counts all n customers, inactive ones included.
    r.clientes = n;

    db::BulkLoader cargaReceber(c, QStringLiteral("contasareceber"),
                                {QStringLiteral("codcliente"), QStringLiteral("codplanoconta"),
                                 QStringLiteral("documento"), QStringLiteral("dataemissao"),
                                 QStringLiteral("datavencimento"),
                                 QStringLiteral("datarecebimento"), QStringLiteral("valor"),
                                 QStringLiteral("valorrecebido")});
    // The receivable rows were built in customer order and are copied as they are, one row per
    // receivable counted in the summary.
    for (const Linha& l : receber)
        cargaReceber.adiciona(l);
    cargaReceber.finaliza();
}

} // namespace qv::sample::loja
