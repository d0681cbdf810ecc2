#include "sample/LojaExemplo.h"

#include "sample/Aleatorio.h"
#include "sample/Apoio.h"
#include "sample/TextosExemplo.h"

#include "db/BulkLoader.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Params.h"
#include "db/Result.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace qv::sample {

namespace {

using Linha = std::vector<QVariant>;

QString u8(const char* texto) { return QString::fromUtf8(texto); }

// The store's "today": fixed, so that the same seed gives the same dates.
QDate hoje() { return QDate(2025, 3, 1); }

qint64 primeiroValor(db::Connection& c, const QString& sql, const db::Params& p = {}) {
    const db::Result r = c.executa(sql, p);
    if (r.linhas() == 0 || r.nulo(0, 0)) return 0;
    return r.texto(0, 0).toLongLong();
}

// Distinct nine-digit numbers that do not look consecutive: i -> base + i * m
// modulo 10^9 is one-to-one because m shares no factor with 10^9.
quint64 espalha(quint64 base, int i) { return (base + quint64(i) * 387420489ULL) % 1000000000ULL; }

// Money with the usual shelf endings (,49 / ,90 / ,99).
double precoDeGondola(double valor, Aleatorio& a) {
    static const double finais[] = {0.49, 0.90, 0.99, 0.99};
    const double inteiro = std::floor(valor);
    return dinheiro(std::max(0.0, inteiro - (valor - inteiro < 0.45 ? 1 : 0)) + finais[a.indice(4)]);
}

QString semAcentos(const QString& texto) {
    QString saida;
    for (QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.unicode() < 128) saida.append(c);
    return saida;
}

struct Produto {
    qint64 cod = 0;
    int grupo = 0;
    QString descricao;
    QString unidade = QStringLiteral("UN");
    QString tipo = QStringLiteral("Normal");
    QString ncm;
    double custo = 0;
    double preco = 0;
    double quantidade = 0;
    bool substituicao = false;
    bool cesta = false;
    bool inativo = false;
    bool permiteNegativo = false;
    bool estoqueSecundario = false;
    double quantidadeSecundaria = 0;
    double quantidadeMaxima = 0;
    bool itensIndividuais = false;
    bool referenciado = false; // a component or an origin: stays active
};

struct Composicao {
    qint64 origem = 0;
    qint64 final_ = 0;
    double quantidade = 0;
    QString tipo;
};

class Gerador {
public:
    Gerador(db::Connection& conexao, const OpcoesLoja& opcoes)
        : c_(conexao), o_(opcoes), raiz_(opcoes.semente) {}

    ResumoLoja executa() {
        confere();
        Transacao transacao(c_);
        configuracoes();
        emitente();
        funcionarios();
        caixas();
        planoContas();
        formasPagamento();
        cfopEAliquotas();
        setoresEGrupos();
        ncms();
        reformaTributaria();
        produtos();
        codigosBarras();
        clientes();
        promocoes();
        scanntechECores();
        transacao.confirma();
        return r_;
    }

private:
    void confere() {
        const TamanhoLoja& t = o_.tamanho;
        if (t.produtos < 20 || t.codigosBarras < 0 || t.clientes < 0 || t.funcionarios < 5 || t.promocoes < 0)
            throw db::UsageError(u8("Tamanho de loja inválido: são precisos ao menos 20 produtos e 5 funcionários"));
        if (o_.bancosTerminais.size() > 9000)
            throw db::UsageError(u8("Terminais demais para números de caixa de 4 dígitos"));
        const qint64 existentes = primeiroValor(
            c_, QStringLiteral("select (select count(*) from produto) + (select count(*) from caixa)"));
        if (existentes > 0)
            throw db::UsageError(u8("O banco já tem produtos ou caixas; a loja de exemplo precisa de um banco vazio"));
    }

    // configuracao belongs to the schema run (it keeps the schema level
    // there): its row is kept and only the store's switches are set.
    void configuracoes() {
        if (primeiroValor(c_, QStringLiteral("select count(*) from configuracao")) == 0)
            c_.executa(QStringLiteral("insert into configuracao default values"));
        c_.executa(QStringLiteral(
                       "update configuracao set utilizabaixaautomaticacomposicao = :composicao, "
                       "prodbaixardireto = false, estoquenegativo = false, alertaquantidademaxima = false, "
                       "utilizarbaixaestoquerestaurante = false, restaurante = false "
                       "where codconfiguracao = (select min(codconfiguracao) from configuracao)"),
                   {{QStringLiteral("composicao"), o_.baixaAutomaticaComposicao}});

        if (primeiroValor(c_, QStringLiteral("select count(*) from configuracao2")) == 0)
            c_.executa(QStringLiteral("insert into configuracao2 default values"));
        c_.executa(QStringLiteral(
            "update configuracao2 set temposincronismopdv = 60000, naoexibir_usuario_inativo = false, "
            "tef_codigoloja = '00000001', tef_ip = '127.0.0.1', pdvbaixaestoquesomenteaofinalizarvenda = false, "
            "ativaregrasreforma = false where codconfiguracao = (select min(codconfiguracao) from configuracao2)"));

        Aleatorio a = raiz_.ramo(1);
        QString csc;
        for (int i = 0; i < 36; ++i) csc.append(QChar(u"0123456789ABCDEF"[a.indice(16)]));
        const db::Params p{{QStringLiteral("csc"), csc}};
        if (primeiroValor(c_, QStringLiteral("select count(*) from configuracaonfce")) == 0)
            c_.executa(QStringLiteral("insert into configuracaonfce (ambiente, idtoken, csc, serie) "
                                      "values (2, '000001', :csc, 1)"),
                       p);
        else
            c_.executa(QStringLiteral("update configuracaonfce set ambiente = 2, idtoken = '000001', csc = :csc, "
                                      "serie = 1 where codconfiguracao = (select min(codconfiguracao) "
                                      "from configuracaonfce)"),
                       p);
    }

    void emitente() {
        Aleatorio a = raiz_.ramo(2);
        const QString sql = QStringLiteral("insert into regimetributario (descricao, crt) values (:d, :crt) "
                                           "returning codregime");
        const qint64 simples = primeiroValor(c_, sql, {{QStringLiteral("d"), u8("SIMPLES NACIONAL")},
                                                       {QStringLiteral("crt"), 1}});
        primeiroValor(c_, sql, {{QStringLiteral("d"), u8("SIMPLES NACIONAL - EXCESSO DE SUBLIMITE")},
                                {QStringLiteral("crt"), 2}});
        primeiroValor(c_, sql, {{QStringLiteral("d"), u8("REGIME NORMAL")}, {QStringLiteral("crt"), 3}});

        static const char* const nomes[] = {"PRIMAVERA", "BOA VISTA", "SÃO JORGE", "BOM JESUS", "NOVA ERA",
                                            "SANTA MÔNICA"};
        const QString nome = u8(nomes[a.indice(6)]);
        const CidadeExemplo& cidade = cidadesExemplo().front();
        cnpjEmitente_ = cnpj(a.proximo());
        // One draw per statement: the order in which a call's arguments are
        // evaluated is up to the compiler, the data must not depend on it.
        const QString ie = a.digitos(12);
        const QString telefone = a.digitos(7);
        c_.executa(QStringLiteral("insert into emitente (razaosocial, fantasia, cnpj, inscricaoestadual, codregime, "
                                  "logradouro, numero, bairro, codcidade, cep, telefone) values (:razao, :fantasia, "
                                  ":cnpj, :ie, :regime, :logradouro, :numero, :bairro, :cidade, :cep, :telefone)"),
                   {{QStringLiteral("razao"), u8("SUPERMERCADO %1 %2 LTDA").arg(nome, sobrenome(a).toUpper())},
                    {QStringLiteral("fantasia"), u8("SUPERMERCADO %1").arg(nome)},
                    {QStringLiteral("cnpj"), cnpjEmitente_},
                    {QStringLiteral("ie"), QStringLiteral("%1.%2.%3.%4").arg(ie.mid(0, 3), ie.mid(3, 3),
                                                                              ie.mid(6, 3), ie.mid(9, 3))},
                    {QStringLiteral("regime"), simples},
                    {QStringLiteral("logradouro"), a.escolhe(logradourosExemplo())},
                    {QStringLiteral("numero"), QString::number(a.inteiro(10, 2500))},
                    {QStringLiteral("bairro"), a.escolhe(bairrosExemplo())},
                    {QStringLiteral("cidade"), cidade.codigoIbge},
                    {QStringLiteral("cep"), cidade.prefixoCep + QLatin1Char('-') + a.digitos(3)},
                    {QStringLiteral("telefone"), QStringLiteral("(19) 3%1-%2").arg(telefone.left(3), telefone.mid(3))}});
    }

    QString sobrenome(Aleatorio& a) { return a.escolhe(sobrenomesExemplo()); }
    QString nomePessoa(Aleatorio& a) {
        QString n = a.escolhe(prenomesExemplo()) + QLatin1Char(' ') + sobrenome(a);
        if (a.chance(0.5)) n += QLatin1Char(' ') + sobrenome(a);
        return n;
    }

    // Passwords are stored as typed: the authorization compares them in the
    // database as plain text.
    void funcionarios() {
        Aleatorio a = raiz_.ramo(3);
        std::vector<FuncionarioExemplo> lista;
        lista.push_back({0, QStringLiteral("ADMINISTRADOR"), QStringLiteral("1234"), true, false, false});
        lista.push_back({0, nomePessoa(a).toUpper(), QStringLiteral("4321"), true, false, false});
        const int operadores = o_.tamanho.funcionarios - 3;
        for (int i = 0; i < operadores; ++i) {
            FuncionarioExemplo f{0, nomePessoa(a).toUpper(), QString::number(1001 + i), false, false, false};
            // Rows from before the flag existed have it empty.
            if (i == operadores - 1) f.administradorNulo = true;
            lista.push_back(f);
        }
        lista.push_back({0, nomePessoa(a).toUpper(), QStringLiteral("9999"), true, false, true});

        for (FuncionarioExemplo& f : lista) {
            f.codfuncionario = primeiroValor(
                c_,
                QStringLiteral("insert into funcionario (nome, senha, administrador, inativo, cpf) "
                               "values (:nome, :senha, :adm, :inativo, :cpf) returning codfuncionario"),
                {{QStringLiteral("nome"), f.nome.left(41)},
                 {QStringLiteral("senha"), f.senha},
                 {QStringLiteral("adm"), f.administradorNulo ? QVariant() : QVariant(f.administrador)},
                 {QStringLiteral("inativo"), f.inativo},
                 {QStringLiteral("cpf"), cpf(a.proximo())}});
        }
        r_.funcionarios = lista;
    }

    // One NFC-e series per terminal: receipt numbers are unique per series.
    void caixas() {
        const QString sqlSerie = QStringLiteral("insert into modeloserie (modelo, serie, descricao, numeroinicionf) "
                                                "values (:modelo, :serie, :descricao, 0) returning codmodeloserie");
        const QString sqlCaixa = QStringLiteral(
            "insert into caixa (numerocaixa, descricao, codmodeloserie, status, ip, pdvoffline, nomedb) "
            "values (:numero, :descricao, :serie, 'Livre', :ip, :offline, :nomedb) returning codcaixa");
        auto serie = [&](const QString& modelo, int numero, const QString& descricao) {
            return primeiroValor(c_, sqlSerie,
                                 {{QStringLiteral("modelo"), modelo},
                                  {QStringLiteral("serie"), QString::number(numero)},
                                  {QStringLiteral("descricao"), descricao}});
        };
        auto caixa = [&](int numero, const QString& descricao, qint64 codSerie, const QString& ip, bool offline,
                         const QString& nomedb) {
            return primeiroValor(c_, sqlCaixa,
                                 {{QStringLiteral("numero"), QString::number(numero)},
                                  {QStringLiteral("descricao"), descricao},
                                  {QStringLiteral("serie"), codSerie},
                                  {QStringLiteral("ip"), ip},
                                  {QStringLiteral("offline"), offline},
                                  {QStringLiteral("nomedb"), nomedb}});
        };

        const int n = int(o_.bancosTerminais.size());
        for (int i = 0; i < n; ++i) {
            TerminalExemplo t;
            t.numerocaixa = QString::number(i + 1);
            t.ip = i % 2 == 0 ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.2");
            t.nomedb = o_.bancosTerminais[i];
            t.codmodeloserie = serie(QStringLiteral("65"), i + 1, u8("NFC-E CAIXA %1").arg(i + 1));
            t.codcaixa = caixa(i + 1, u8("CAIXA %1").arg(i + 1, 2, 10, QLatin1Char('0')), t.codmodeloserie, t.ip,
                               true, t.nomedb);
            r_.terminais.push_back(t);
        }
        // A register selling online against the central database, and an old
        // fiscal-printer register: neither is a terminal of the synchronisation.
        const qint64 serieOnline = serie(QStringLiteral("65"), n + 1, u8("NFC-E BALCÃO"));
        r_.codcaixaOnline = caixa(n + 1, u8("BALCÃO (ONLINE)"), serieOnline, QStringLiteral("127.0.0.1"), false,
                                  QStringLiteral("pdv_balcao_online"));
        const qint64 serieEcf = serie(QStringLiteral("2D"), 1, u8("CUPOM FISCAL ECF"));
        r_.codcaixaEcf = caixa(n + 2, u8("CAIXA ECF ANTIGO"), serieEcf, QStringLiteral("127.0.0.1"), true,
                               QStringLiteral("pdv_ecf_antigo"));
        serie(QStringLiteral("55"), 1, u8("NF-E"));
    }

    void planoContas() {
        const QString sql = QStringLiteral("insert into planoconta (descricao, tipo, codplanocontapai) "
                                           "values (:d, :t, :pai) returning codplanoconta");
        auto conta = [&](const char* descricao, const char* tipo, qint64 pai) {
            return primeiroValor(c_, sql,
                                 {{QStringLiteral("d"), u8(descricao)},
                                  {QStringLiteral("t"), u8(tipo)},
                                  {QStringLiteral("pai"), pai > 0 ? QVariant(pai) : QVariant()}});
        };
        const qint64 receitas = conta("RECEITAS", "R", 0);
        const qint64 vendas = conta("RECEITAS DE VENDAS", "R", receitas);
        conta("VENDAS À VISTA", "R", vendas);
        codPlanoPrazo_ = conta("VENDAS A PRAZO", "R", vendas);
        conta("SUPRIMENTOS DE CAIXA", "R", receitas);
        const qint64 despesas = conta("DESPESAS", "D", 0);
        conta("DESPESAS OPERACIONAIS", "D", despesas);
        conta("SANGRIAS DE CAIXA", "D", despesas);
    }

    void formasPagamento() {
        struct Forma {
            const char* descricao;
            const char* tipo;
            const char* sefaz;
            bool receber;
            bool inativo;
        };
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
        for (const Forma& f : formas) {
            c_.executa(QStringLiteral("insert into formapagamento (descricao, tipo, codigosefaz, geracontasareceber, "
                                      "inativo) values (:d, :t, :s, :r, :i)"),
                       {{QStringLiteral("d"), u8(f.descricao)},
                        {QStringLiteral("t"), u8(f.tipo)},
                        {QStringLiteral("s"), u8(f.sefaz)},
                        {QStringLiteral("r"), f.receber},
                        {QStringLiteral("i"), f.inativo}});
            ++r_.formasPagamento;
        }
    }

    void cfopEAliquotas() {
        struct Cfop {
            const char* cfop;
            const char* descricao;
        };
        static const Cfop cfops[] = {
            {"5102", "Venda de mercadoria adquirida ou recebida de terceiros"},
            {"5405", "Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita "
                     "ao regime de substituição tributária, na condição de contribuinte substituído"},
            {"5101", "Venda de produção do estabelecimento"},
            {"5929", "Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação ou "
                     "prestação também registrada em equipamento Emissor de Cupom Fiscal - ECF"},
            {"5949", "Outra saída de mercadoria ou prestação de serviço não especificado"},
        };
        std::vector<qint64> codigos;
        for (const Cfop& f : cfops)
            codigos.push_back(primeiroValor(c_,
                                            QStringLiteral("insert into cfop (cfop, descricao) values (:c, :d) "
                                                           "returning codcfop"),
                                            {{QStringLiteral("c"), u8(f.cfop)}, {QStringLiteral("d"), u8(f.descricao)}}));
        codCfopTributado_ = codigos[0];
        codCfopSubstituicao_ = codigos[1];

        struct Aliquota {
            int cfop;
            double aliquota;
            const char* indice;
            const char* descricao;
        };
        static const Aliquota aliquotas[] = {
            {0, 18, "T01", "ICMS 18%"},   {0, 12, "T02", "ICMS 12%"}, {0, 7, "T03", "ICMS 7%"},
            {1, 0, "F1", "SUBSTITUIÇÃO TRIBUTÁRIA"}, {0, 0, "I1", "ISENTO"}, {0, 0, "N1", "NÃO INCIDÊNCIA"},
        };
        for (const Aliquota& x : aliquotas)
            c_.executa(QStringLiteral("insert into aliquotaecf (codcfop, aliquota, indice, descricao) "
                                      "values (:c, :a, :i, :d)"),
                       {{QStringLiteral("c"), codigos[size_t(x.cfop)]},
                        {QStringLiteral("a"), x.aliquota},
                        {QStringLiteral("i"), u8(x.indice)},
                        {QStringLiteral("d"), u8(x.descricao)}});
    }

    void setoresEGrupos() {
        QMap<QString, qint64> setores;
        for (const GrupoExemplo& g : gruposExemplo()) {
            if (!setores.contains(g.setor))
                setores.insert(g.setor, primeiroValor(c_,
                                                      QStringLiteral("insert into setor (descricao) values (:d) "
                                                                     "returning codsetor"),
                                                      {{QStringLiteral("d"), g.setor}}));
            codGrupos_.push_back(primeiroValor(
                c_, QStringLiteral("insert into grupo (codsetor, descricao) values (:s, :d) returning codgrupo"),
                {{QStringLiteral("s"), setores.value(g.setor)}, {QStringLiteral("d"), g.grupo}}));
        }
    }

    void ncms() {
        for (const NcmExemplo& n : ncmsExemplo()) {
            const db::Result r = c_.executa(
                QStringLiteral("insert into ncm (ncm, descricao, aliquotaprev) select :n::varchar, :d, 0 "
                               "where not exists (select 1 from ncm where ncm = :n::varchar)"),
                {{QStringLiteral("n"), n.ncm}, {QStringLiteral("d"), n.descricao}});
            r_.ncms += int(r.afetadas());
        }
    }

    void reformaTributaria() {
        struct Cst {
            const char* cst;
            const char* descricao;
            bool ibscbs;
            bool redaliq;
        };
        static const Cst csts[] = {
            {"011", "Tributação com alíquotas uniformes reduzidas", true, true},
            {"220", "Alíquota fixa", true, false},
            {"550", "Suspensão", false, false},
            {"830", "Exclusão da base de cálculo", true, false},
        };
        for (const Cst& x : csts)
            c_.executa(QStringLiteral(
                           "insert into rt_cst (cst, descricaocst, indibscbs, indredaliq, publicacao, iniciovigencia) "
                           "select :c::varchar, :d, :i, :r, date '2025-01-16', date '2026-01-01' "
                           "where not exists (select 1 from rt_cst where cst = :c::varchar)"),
                       {{QStringLiteral("c"), u8(x.cst)},
                        {QStringLiteral("d"), u8(x.descricao)},
                        {QStringLiteral("i"), x.ibscbs},
                        {QStringLiteral("r"), x.redaliq}});

        struct Classe {
            const char* cst;
            const char* classe;
            const char* descricao;
            double reducao;
        };
        static const Classe classes[] = {
            {"000", "000002", "Exploração de via, observado o art. 11 da Lei Complementar nº 214, de 2025", 0},
            {"200", "200034", "Fornecimento de produtos hortícolas, frutas e ovos", 100},
            {"200", "200035", "Fornecimento de alimentos destinados ao consumo humano", 60},
            {"410", "410999", "Operações não onerosas sem previsão de tributação", 0},
        };
        for (const Classe& x : classes)
            c_.executa(QStringLiteral(
                           "insert into rt_cclasstrib (cst, cclasstrib, descricaoclasstrib, predibs, predcbs, "
                           "indtribregular, publicacao, iniciovigencia, tipoaliquota, indnfe, indnfce) "
                           "select :c, :k::varchar, :d, :p::float8, :p::float8, false, date '2025-01-16', date '2026-01-01', 'Padrão', "
                           "true, true where not exists (select 1 from rt_cclasstrib where cclasstrib = :k::varchar)"),
                       {{QStringLiteral("c"), u8(x.cst)},
                        {QStringLiteral("k"), u8(x.classe)},
                        {QStringLiteral("d"), u8(x.descricao)},
                        {QStringLiteral("p"), x.reducao}});
    }

    // ---- catalogue ----

    Produto produtoDaFamilia(const FamiliaExemplo& f, Aleatorio& a, int embalagem = -1) {
        Produto p;
        p.grupo = f.grupo;
        p.unidade = f.unidade;
        p.ncm = f.ncm;
        p.substituicao = f.substituicaoTributaria;
        p.cesta = f.cestaBasica;
        p.custo = dinheiro(a.real(f.custoMinimo, f.custoMaximo));
        if (f.unidade == QLatin1String("KG")) {
            p.descricao = f.nome + QStringLiteral(" KG");
        } else {
            QString d = f.nome;
            const QString variante = a.escolhe(variantesExemplo());
            if (!variante.isEmpty()) d += QLatin1Char(' ') + variante;
            d += QLatin1Char(' ') + a.escolhe(marcasExemplo());
            if (!f.embalagens.isEmpty())
                d += QLatin1Char(' ') +
                     (embalagem >= 0 ? f.embalagens[embalagem % f.embalagens.size()] : a.escolhe(f.embalagens));
            p.descricao = d;
        }
        return p;
    }

    void produtos() {
        Aleatorio a = raiz_.ramo(10);
        const int n = o_.tamanho.produtos;
        const int nComposto = std::max(2, n * 3 / 100);
        const int nBaixar = std::max(2, n * 3 / 100); // each one brings its bundle as origin
        const int nAcrescimo = std::max(1, n / 100);
        const int nGrade = std::max(1, n * 2 / 100);
        const int nNormal = n - nComposto - 2 * nBaixar - nAcrescimo - nGrade;

        const auto& familias = familiasExemplo();
        std::vector<Produto> lista;
        lista.reserve(size_t(n));
        for (int i = 0; i < nNormal; ++i) {
            Produto p = produtoDaFamilia(a.escolhe(familias), a);
            p.quantidade = p.unidade == QLatin1String("KG")
                               ? arredonda(a.real(0, 80), 3)
                               : (a.chance(0.02) ? -a.inteiro(1, 10) : a.inteiro(0, 300));
            lista.push_back(p);
        }
        static const char* const grades[][3] = {
            {"CAMISETA BÁSICA ALGODÃO", "61091000", "P|M|G|GG"},
            {"MEIA ESPORTIVA CANO CURTO", "61159500", "34-38|39-43"},
            {"CHINELO DE BORRACHA", "64022000", "35|37|39|41|43"},
        };
        for (int i = 0; i < nGrade; ++i) {
            const auto& g = grades[a.indice(3)];
            Produto p;
            p.grupo = 27;
            p.tipo = QStringLiteral("Grade");
            p.ncm = u8(g[1]);
            const QStringList tamanhos = u8(g[2]).split(QLatin1Char('|'));
            const QString cor = a.escolhe(coresExemplo());
            const QString tamanho = a.escolhe(tamanhos);
            p.descricao = u8("%1 %2 TAM %3").arg(u8(g[0]), cor, tamanho);
            p.custo = dinheiro(a.real(6, 25));
            p.quantidade = a.inteiro(0, 40);
            lista.push_back(p);
        }
        // Goods stocked by the bundle and sold by the unit: the unit takes its
        // stock from the bundle.
        std::vector<std::pair<size_t, size_t>> pares; // (bundle, unit) positions in lista
        for (int i = 0; i < nBaixar; ++i) {
            const FardoExemplo& fardo = fardosExemplo()[size_t(i) % fardosExemplo().size()];
            const auto familia = std::find_if(familias.begin(), familias.end(),
                                              [&](const FamiliaExemplo& f) { return f.nome == fardo.familia; });
            const QString marca = a.escolhe(marcasExemplo());
            Produto unidade;
            unidade.grupo = familia->grupo;
            unidade.ncm = familia->ncm;
            unidade.substituicao = familia->substituicaoTributaria;
            unidade.cesta = familia->cestaBasica;
            unidade.tipo = QStringLiteral("Produto Baixar");
            unidade.descricao = QStringLiteral("%1 %2 %3").arg(fardo.familia, marca, fardo.unidadeVenda);
            unidade.custo = dinheiro(fardo.custoUnidade * a.real(0.9, 1.2));
            Produto caixa = unidade;
            caixa.tipo = QStringLiteral("Normal");
            caixa.descricao = QStringLiteral("%1 %2 %3").arg(fardo.familia, marca, fardo.embalagemFardo);
            caixa.custo = dinheiro(unidade.custo * fardo.unidadesPorFardo * 0.92);
            caixa.quantidade = a.inteiro(0, 60);
            caixa.referenciado = true;
            unidade.quantidade = 0;
            pares.emplace_back(lista.size(), lista.size() + 1);
            fardos_.push_back(fardo.unidadesPorFardo);
            lista.push_back(caixa);
            lista.push_back(unidade);
        }
        const size_t inicioAcrescimos = lista.size();
        for (int i = 0; i < nAcrescimo; ++i) {
            const QStringList& nomes = adicionaisExemplo();
            Produto p;
            p.grupo = 30;
            p.tipo = QStringLiteral("Acréscimo");
            p.ncm = QStringLiteral("21069090");
            p.descricao = nomes[i % nomes.size()] +
                          (i >= nomes.size() ? QStringLiteral(" %1").arg(i / nomes.size() + 1) : QString());
            p.custo = dinheiro(a.real(1.5, 4));
            lista.push_back(p);
        }
        const size_t inicioKits = lista.size();
        for (int i = 0; i < nComposto; ++i) {
            const QStringList& nomes = kitsExemplo();
            Produto p;
            p.grupo = 29;
            p.tipo = QStringLiteral("Composto");
            p.ncm = QStringLiteral("21069090");
            p.descricao = nomes[i % nomes.size()] +
                          (i >= nomes.size() ? QStringLiteral(" %1").arg(i / nomes.size() + 1) : QString());
            p.quantidade = a.inteiro(0, 15);
            p.itensIndividuais = a.chance(0.3);
            lista.push_back(p);
        }

        // Codes in shuffled order, as a catalogue grown over years has them.
        std::vector<qint64> chaves = reservaChaves(c_, QStringLiteral("produto"), QStringLiteral("codproduto"), n);
        a.embaralha(chaves);
        for (size_t i = 0; i < lista.size(); ++i) lista[i].cod = chaves[i];

        // Plain products sold by the unit make up kits; meat, cheese and cold
        // cuts sold by weight feed the add-ons.
        std::vector<size_t> unitarios;
        std::vector<size_t> porPeso;
        for (int i = 0; i < nNormal; ++i) {
            const Produto& p = lista[size_t(i)];
            if (p.unidade == QLatin1String("UN")) unitarios.push_back(size_t(i));
            else if (p.grupo == 16 || p.grupo == 18 || p.grupo == 14) porPeso.push_back(size_t(i));
        }
        if (unitarios.size() < 6) {
            unitarios.clear();
            for (int i = 0; i < nNormal; ++i) unitarios.push_back(size_t(i));
        }
        if (porPeso.empty()) porPeso = unitarios;

        for (size_t k = 0; k < pares.size(); ++k) {
            lista[pares[k].first].referenciado = true;
            composicoes_.push_back({lista[pares[k].first].cod, lista[pares[k].second].cod,
                                    1.0 / fardos_[k], QStringLiteral("Produto Baixar")});
        }
        for (size_t i = inicioAcrescimos; i < inicioKits; ++i) {
            Produto& origem = lista[a.escolhe(porPeso)];
            origem.referenciado = true;
            composicoes_.push_back({origem.cod, lista[i].cod, arredonda(a.real(0.02, 0.1), 3),
                                    QStringLiteral("Acréscimo")});
        }
        for (size_t i = inicioKits; i < lista.size(); ++i) {
            std::vector<size_t> escolhidos;
            const int quantos = a.inteiro(2, 6);
            while (int(escolhidos.size()) < quantos && escolhidos.size() < unitarios.size()) {
                const size_t c = a.escolhe(unitarios);
                if (std::find(escolhidos.begin(), escolhidos.end(), c) == escolhidos.end()) escolhidos.push_back(c);
            }
            double custo = 0;
            for (size_t c : escolhidos) {
                lista[c].referenciado = true;
                const double q = a.inteiro(1, 3);
                custo += q * lista[c].custo;
                composicoes_.push_back({lista[c].cod, lista[i].cod, q, QStringLiteral("Composto")});
            }
            lista[i].custo = dinheiro(custo * 0.95);
        }

        for (Produto& p : lista) {
            if (p.tipo == QLatin1String("Normal") && !p.referenciado) p.inativo = a.chance(0.03);
            p.permiteNegativo = a.chance(0.15);
            if (p.tipo == QLatin1String("Normal") && a.chance(0.05)) {
                p.estoqueSecundario = true;
                p.quantidadeSecundaria = a.inteiro(0, 100);
            }
            if (a.chance(0.05)) p.quantidadeMaxima = a.inteiro(10, 50);
            if (p.preco == 0) p.preco = precoDeGondola(std::max(0.5, p.custo * a.real(1.2, 1.6)), a);
        }
        carregaProdutos(lista, a);
        carregaComposicoes();
        produtos_ = std::move(lista);
        r_.produtos = n;
    }

    void carregaProdutos(const std::vector<Produto>& lista, Aleatorio& a) {
        db::BulkLoader carga(
            c_, QStringLiteral("produto"),
            {QStringLiteral("codproduto"), QStringLiteral("codgrupo"), QStringLiteral("descricao"),
             QStringLiteral("unidademedida"), QStringLiteral("quantidade"), QStringLiteral("preco"),
             QStringLiteral("precorevenda"), QStringLiteral("precominimo"), QStringLiteral("precocusto"),
             QStringLiteral("cst"), QStringLiteral("cti"), QStringLiteral("ncm"), QStringLiteral("codcfop"),
             QStringLiteral("aliquotaicms"), QStringLiteral("reducaoicms"), QStringLiteral("origem"),
             QStringLiteral("classe"), QStringLiteral("codalternativoa"), QStringLiteral("codalternativob"),
             QStringLiteral("codalternativoc"), QStringLiteral("inativo"), QStringLiteral("tipo"),
             QStringLiteral("permitivendernegativo"), QStringLiteral("datacadastro"), QStringLiteral("cstpis"),
             QStringLiteral("cstcofins"), QStringLiteral("csosn"), QStringLiteral("modalidadest"),
             QStringLiteral("aliquotadiferenciadapis"), QStringLiteral("aliquotadiferenciadacofins"),
             QStringLiteral("aliquotaporunidadepis"), QStringLiteral("aliquotaporunidadecofisn"),
             QStringLiteral("unidademedidatrib"), QStringLiteral("precorevista"), QStringLiteral("codigoanp"),
             QStringLiteral("descanp"), QStringLiteral("percentualglpderivadopetroleo"),
             QStringLiteral("percentualgasnatual"), QStringLiteral("percentualgastnaturalimportado"),
             QStringLiteral("valorpartilhaglp"), QStringLiteral("quantidadeestoquesecundario"),
             QStringLiteral("venderestoquesecundario"), QStringLiteral("quantidademaxima"),
             QStringLiteral("registraritenscompostoindividualmente"), QStringLiteral("cclasstrib_nfce"),
             QStringLiteral("cclasstrib_nfe")});
        static const char* const classes[] = {"A", "B", "B", "C", "C", "C"};
        for (const Produto& p : lista) {
            // Simples Nacional: CSOSN 500 for goods whose ICMS was collected
            // upstream, 102 otherwise; basic-basket goods at 7%.
            const bool st = p.substituicao;
            const double aliquota = st ? 0 : (p.cesta ? 7 : 18);
            const QString cti = st ? QStringLiteral("F1") : (p.cesta ? QStringLiteral("T03") : QStringLiteral("T01"));
            const QString pis = st ? QStringLiteral("04") : (p.cesta ? QStringLiteral("06") : QStringLiteral("01"));
            const QString classe = p.cesta ? QStringLiteral("200003") : QStringLiteral("000001");
            const QDate diaCadastro = hoje().addDays(-a.inteiro(0, 2000));
            const QDateTime cadastro = momento(diaCadastro, QTime(9, 0).addSecs(a.inteiro(0, 36000)));
            carga.adiciona({p.cod,
                            codGrupos_[size_t(p.grupo)],
                            p.descricao.left(120),
                            p.unidade,
                            p.quantidade,
                            p.preco,
                            dinheiro(p.preco * 0.95),
                            dinheiro(p.preco * 0.9),
                            p.custo,
                            st ? QStringLiteral("060") : QStringLiteral("000"),
                            cti,
                            p.ncm,
                            st ? codCfopSubstituicao_ : codCfopTributado_,
                            aliquota,
                            0.0,
                            0,
                            u8(classes[a.indice(6)]),
                            QStringLiteral("F%1").arg(a.digitos(6)),
                            QVariant(),
                            QVariant(),
                            p.inativo,
                            p.tipo,
                            p.permiteNegativo,
                            cadastro,
                            pis,
                            pis,
                            st ? QStringLiteral("500") : QStringLiteral("102"),
                            st ? QVariant(4) : QVariant(),
                            0.0,
                            0.0,
                            0.0,
                            0.0,
                            p.unidade,
                            dinheiro(p.preco * 0.97),
                            QVariant(),
                            QVariant(),
                            0.0,
                            0.0,
                            0.0,
                            0.0,
                            p.quantidadeSecundaria,
                            p.estoqueSecundario,
                            p.quantidadeMaxima,
                            p.itensIndividuais,
                            classe,
                            classe});
        }
        carga.finaliza();
    }

    void carregaComposicoes() {
        db::BulkLoader carga(c_, QStringLiteral("produtoorigemfinal"),
                             {QStringLiteral("codprodutoorigem"), QStringLiteral("codprodutofinal"),
                              QStringLiteral("quantidade"), QStringLiteral("tipo")});
        for (const Composicao& x : composicoes_) carga.adiciona({x.origem, x.final_, x.quantidade, x.tipo});
        carga.finaliza();
        r_.composicoes = int(composicoes_.size());
    }

    void codigosBarras() {
        Aleatorio a = raiz_.ramo(11);
        const int total = o_.tamanho.codigosBarras;
        db::BulkLoader carga(c_, QStringLiteral("codigobarra"),
                             {QStringLiteral("codproduto"), QStringLiteral("codigobarra")});
        const quint64 base = a.proximo() % 1000000000ULL;
        auto corpo = [&](int i) { return QString::number(espalha(base, i)).rightJustified(9, QLatin1Char('0')); };
        for (int i = 0; i < total; ++i) {
            if (size_t(i) < produtos_.size()) {
                const Produto& p = produtos_[size_t(i)];
                // Goods sold by weight carry the scale's in-store code.
                const QString codigo =
                    p.unidade == QLatin1String("KG")
                        ? ean13(QStringLiteral("2") + QString::number(p.cod % 1000000).rightJustified(6, QLatin1Char('0')) +
                                QStringLiteral("00000"))
                        : ean13(QStringLiteral("789") + corpo(i));
                carga.adiciona({p.cod, codigo});
            } else {
                carga.adiciona({a.escolhe(produtos_).cod, ean13(QStringLiteral("780") + corpo(i))});
            }
        }
        carga.finaliza();
        r_.codigosBarras = total;
    }

    // ---- customers ----

    void clientes() {
        Aleatorio a = raiz_.ramo(20);
        const int n = o_.tamanho.clientes;
        const std::vector<qint64> chaves =
            reservaChaves(c_, QStringLiteral("cliente"), QStringLiteral("codcliente"), n);
        const quint64 base = a.proximo() % 1000000000ULL;
        std::vector<Linha> receber;
        db::BulkLoader carga(
            c_, QStringLiteral("cliente"),
            {QStringLiteral("codcliente"), QStringLiteral("cnpjcpf"), QStringLiteral("razaosocialnome"),
             QStringLiteral("telefone"), QStringLiteral("cep"), QStringLiteral("logradouro"), QStringLiteral("numero"),
             QStringLiteral("complemento"), QStringLiteral("bairro"), QStringLiteral("codcidade"),
             QStringLiteral("email"), QStringLiteral("limite"), QStringLiteral("inativo"),
             QStringLiteral("datacadastro"), QStringLiteral("verificalimitepdv"), QStringLiteral("limitecalculado"),
             QStringLiteral("controle")});
        static const char* const complementos[] = {"APTO 12", "APTO 304", "CASA 2", "FUNDOS", "BLOCO B APTO 21"};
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
            const double limite = a.chance(0.3) ? 0.0 : double(a.inteiro(3, 100) * 50);
            const bool inativo = a.chance(0.03);
            const QDate cadastro = hoje().addDays(-a.inteiro(30, 3000));

            double aberto = 0;
            if (limite > 0) {
                const int quantas = a.inteiro(0, 4);
                for (int k = 0; k < quantas; ++k) {
                    const double valor = dinheiro(a.real(15, 400));
                    const QDate emissao = hoje().addDays(-a.inteiro(5, 200));
                    const QDate vencimento = emissao.addDays(30);
                    const bool pago = (vencimento < hoje().addDays(-10) && a.chance(0.7)) || a.chance(0.15);
                    if (!pago) aberto += valor;
                    ++documento;
                    receber.push_back({cod, codPlanoPrazo_,
                                       QStringLiteral("CR%1-%2").arg(documento, 6, 10, QLatin1Char('0')).arg(k + 1),
                                       emissao, vencimento,
                                       pago ? QVariant(vencimento.addDays(a.inteiro(-5, 15))) : QVariant(), valor,
                                       pago ? valor : 0.0});
                    ++r_.contasReceber;
                    if (!pago) ++r_.contasAbertas;
                }
            }
            const QString email =
                empresa || a.chance(0.4)
                    ? QString()
                    : semAcentos(nome).toLower().replace(QLatin1Char(' '), QLatin1Char('.')) +
                          QStringLiteral("@email.com.br");
            carga.adiciona({cod,
                            empresa ? cnpj(corpo) : cpf(corpo),
                            nome,
                            QStringLiteral("(19) 9%1").arg(a.digitos(8)).insert(10, QLatin1Char('-')),
                            cidade.prefixoCep + QLatin1Char('-') + a.digitos(3),
                            a.escolhe(logradourosExemplo()),
                            a.chance(0.05) ? QStringLiteral("S/N") : QString::number(a.inteiro(1, 2999)),
                            a.chance(0.2) ? QVariant(u8(complementos[a.indice(5)])) : QVariant(),
                            a.escolhe(bairrosExemplo()),
                            cidade.codigoIbge,
                            email.isEmpty() ? QVariant() : QVariant(email),
                            limite,
                            inativo,
                            cadastro,
                            limite > 0 && a.chance(0.9),
                            // The credit still available, as the central side
                            // computes it before sending customers out.
                            dinheiro(limite - aberto),
                            0});
        }
        carga.finaliza();
        r_.clientes = n;

        db::BulkLoader cargaReceber(
            c_, QStringLiteral("contasareceber"),
            {QStringLiteral("codcliente"), QStringLiteral("codplanoconta"), QStringLiteral("documento"),
             QStringLiteral("dataemissao"), QStringLiteral("datavencimento"), QStringLiteral("datarecebimento"),
             QStringLiteral("valor"), QStringLiteral("valorrecebido")});
        for (const Linha& l : receber) cargaReceber.adiciona(l);
        cargaReceber.finaliza();
    }

    // ---- promotions and the rest ----

    void promocoes() {
        Aleatorio a = raiz_.ramo(30);
        static const char* const nomes[] = {"OFERTAS DA SEMANA", "QUINTA DO HORTIFRÚTI", "ANIVERSÁRIO DA LOJA",
                                            "LEVE MAIS PAGUE MENOS", "FESTIVAL DE CARNES", "VOLTA ÀS AULAS"};
        std::vector<size_t> vendaveis;
        for (size_t i = 0; i < produtos_.size(); ++i)
            if (!produtos_[i].inativo && (produtos_[i].tipo == QLatin1String("Normal") ||
                                          produtos_[i].tipo == QLatin1String("Grade")))
                vendaveis.push_back(i);
        std::vector<Linha> itens;
        for (int i = 0; i < o_.tamanho.promocoes; ++i) {
            // Every fourth one has ended already.
            const bool encerrada = i % 4 == 2;
            const QDate inicio = encerrada ? hoje().addDays(-60) : hoje().addDays(-a.inteiro(0, 5));
            const QDate fim = encerrada ? hoje().addDays(-30) : hoje().addDays(a.inteiro(3, 20));
            QString nome = u8(nomes[size_t(i) % 6]);
            if (i >= 6) nome += QStringLiteral(" %1").arg(i / 6 + 1);
            const qint64 cod = primeiroValor(
                c_,
                QStringLiteral("insert into promocao (descricao, datainicial, datafinal, ativo) "
                               "values (:d, :i, :f, :a) returning codpromocao"),
                {{QStringLiteral("d"), nome},
                 {QStringLiteral("i"), inicio},
                 {QStringLiteral("f"), fim},
                 {QStringLiteral("a"), !encerrada}});
            ++r_.promocoes;
            const int quantos = std::min<int>(a.inteiro(3, 15), int(vendaveis.size()));
            QSet<qint64> usados;
            for (int k = 0; k < quantos; ++k) {
                const Produto& p = produtos_[a.escolhe(vendaveis)];
                if (usados.contains(p.cod)) continue;
                usados.insert(p.cod);
                itens.push_back({cod, p.cod, dinheiro(p.preco * a.real(0.8, 0.95)),
                                 a.chance(0.3) ? 3.0 : 1.0});
            }
        }
        db::BulkLoader carga(c_, QStringLiteral("promocaoproduto"),
                             {QStringLiteral("codpromocao"), QStringLiteral("codproduto"), QStringLiteral("preco"),
                              QStringLiteral("quantidademinima")});
        for (const Linha& l : itens) carga.adiciona(l);
        carga.finaliza();
        r_.itensPromocao = int(itens.size());
    }

    void scanntechECores() {
        Aleatorio a = raiz_.ramo(40);
        c_.executa(QStringLiteral(
            "insert into configuracaocorcaixa (descricao, corfundo, corfonte, cordestaque, ativo) values "
            "('PADRÃO', '#FFFFFF', '#000000', '#1E64C8', true), "
            "('ALTO CONTRASTE', '#000000', '#FFFF00', '#FF8000', false)"));
        // The service address is never called by the synchronisation; it
        // points at this machine so that a mistake cannot reach anyone.
        c_.executa(QStringLiteral("insert into config_scanntech (ativo, url, usuario, senha, codigoempresa, "
                                  "codigolocal) values (false, 'http://127.0.0.1:8099/api-minoristas/api/v2', "
                                  ":u, :s, :e, :l)"),
                   {{QStringLiteral("u"), QStringLiteral("loja%1").arg(a.digitos(4))},
                    {QStringLiteral("s"), a.digitos(8)},
                    {QStringLiteral("e"), a.digitos(5)},
                    {QStringLiteral("l"), QStringLiteral("1")}});
        static const char* const tipos[] = {"LEVE_PAGUE", "DESCONTO_PERCENTUAL", "PRECO_FIXO"};
        std::vector<size_t> vendaveis;
        for (size_t i = 0; i < produtos_.size(); ++i)
            if (!produtos_[i].inativo && produtos_[i].tipo == QLatin1String("Normal")) vendaveis.push_back(i);
        for (int i = 0; i < 5; ++i) {
            const Produto& p = produtos_[a.escolhe(vendaveis)];
            const int tipo = i % 3;
            const QString titulo = tipo == 0   ? u8("LEVE 3 PAGUE 2 - %1").arg(p.descricao)
                                   : tipo == 1 ? u8("15% DE DESCONTO - %1").arg(p.descricao)
                                               : u8("PREÇO FIXO - %1").arg(p.descricao);
            const QString detalhes = QStringLiteral("{\"codproduto\": %1, \"leve\": %2, \"pague\": %3, "
                                                    "\"desconto\": %4}")
                                         .arg(p.cod)
                                         .arg(tipo == 0 ? 3 : 1)
                                         .arg(tipo == 0 ? 2 : 1)
                                         .arg(tipo == 1 ? 15 : 0);
            c_.executa(QStringLiteral("insert into promocaoscanntech (codigopromocao, titulo, tipo, datainicial, "
                                      "datafinal, detalhes) values (:c, :t, :k, :i, :f, :d)"),
                       {{QStringLiteral("c"), QStringLiteral("ST%1").arg(a.digitos(6))},
                        {QStringLiteral("t"), titulo.left(150)},
                        {QStringLiteral("k"), u8(tipos[tipo])},
                        {QStringLiteral("i"), momento(hoje().addDays(-2), QTime(0, 0))},
                        {QStringLiteral("f"), momento(hoje().addDays(12), QTime(23, 59, 59))},
                        {QStringLiteral("d"), detalhes}});
            ++r_.promocoesScanntech;
        }
    }

    db::Connection& c_;
    const OpcoesLoja& o_;
    Aleatorio raiz_;
    ResumoLoja r_;
    QString cnpjEmitente_;
    qint64 codPlanoPrazo_ = 0;
    qint64 codCfopTributado_ = 0;
    qint64 codCfopSubstituicao_ = 0;
    std::vector<qint64> codGrupos_;
    std::vector<int> fardos_;
    std::vector<Composicao> composicoes_;
    std::vector<Produto> produtos_;
};

} // namespace

const FuncionarioExemplo& ResumoLoja::administrador() const {
    for (const FuncionarioExemplo& f : funcionarios)
        if (f.administrador && !f.inativo && !f.administradorNulo) return f;
    throw db::UsageError(QStringLiteral("Loja sem administrador"));
}

QString ResumoLoja::texto() const {
    QStringList caixas;
    for (const TerminalExemplo& t : terminais) caixas << t.numerocaixa + QLatin1Char('=') + t.nomedb;
    return u8("Loja de exemplo: %1 produtos, %2 códigos de barras, %3 composições, %4 clientes, %5 contas a receber "
              "(%6 em aberto), %7 funcionários, %8 formas de pagamento, %9 promoções (%10 itens), "
              "%11 promoções Scanntech, %12 NCM novos; caixas offline: %13")
        .arg(produtos)
        .arg(codigosBarras)
        .arg(composicoes)
        .arg(clientes)
        .arg(contasReceber)
        .arg(contasAbertas)
        .arg(funcionarios.size())
        .arg(formasPagamento)
        .arg(promocoes)
        .arg(itensPromocao)
        .arg(promocoesScanntech)
        .arg(ncms)
        .arg(caixas.isEmpty() ? u8("nenhum") : caixas.join(QStringLiteral(", ")));
}

ResumoLoja LojaExemplo::gera(const OpcoesLoja& opcoes) { return Gerador(central_, opcoes).executa(); }

} // namespace qv::sample
