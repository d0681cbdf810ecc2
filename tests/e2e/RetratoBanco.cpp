#include "e2e/RetratoBanco.h"

#include "db/Connection.h"
#include "db/Identificador.h"
#include "db/Result.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace qv::test {

namespace {

struct Coluna {
    QString nome;
    QString tipo;
    bool serial = false;
};

// How to write a reference column: its own expression and the type of the
// key it stands for.
struct Traducao {
    QString expressao; // %1: the referring value
    QString tipoChave;
};

std::map<QString, std::vector<Coluna>> colunasPorTabela(db::Connection& c) {
    const db::Result r = c.executaSimples(
        QStringLiteral("select c.table_name, c.column_name, c.data_type, "
                       "coalesce(c.column_default, '') like 'nextval(%' "
                       "from information_schema.columns c join information_schema.tables t "
                       "on t.table_schema = c.table_schema and t.table_name = c.table_name "
                       "where c.table_schema = 'public' and t.table_type = 'BASE TABLE' "
                       "order by c.table_name, c.ordinal_position"));
    std::map<QString, std::vector<Coluna>> tabelas;
    for (int i = 0; i < r.linhas(); ++i)
        tabelas[r.texto(i, 0)].push_back({r.texto(i, 1), r.texto(i, 2), r.valor(i, 3).toBool()});
    return tabelas;
}

// Column name -> the expression that stands for it when keys are translated:
// the serial key of a table whose rows carry their terminal key.
std::map<QString, Traducao> traducoes(const std::map<QString, std::vector<Coluna>>& tabelas) {
    std::map<QString, Traducao> t;
    for (const auto& [tabela, colunas] : tabelas) {
        const bool temChavePdv = std::any_of(colunas.begin(), colunas.end(), [](const Coluna& c) {
            return c.nome == QLatin1String("pdv_codigo");
        });
        if (!temChavePdv) continue;
        for (const Coluna& c : colunas) {
            // "id" names the key of several tables; no column refers to one by it.
            if (!c.serial || c.nome == QLatin1String("id")) continue;
            t[c.nome] = {
                QStringLiteral(
                    "(select u.pdv_codcaixa || ':' || u.pdv_codigo from %1 u where u.%2 = %3)")
                    .arg(db::citaIdentificador(tabela), db::citaIdentificador(c.nome),
                         QStringLiteral("%1")),
                c.tipo};
        }
    }
    // A production record carries no terminal key: its sale's, with the
    // product and quantity it produced.
    t[QStringLiteral("codproducao")] = {
        QStringLiteral(
            "(select coalesce(v.pdv_codcaixa || ':' || v.pdv_codigo, '-') || '/' || "
            "p.codprodutogerado || "
            "'/' || p.qtdproducao from producao p left join venda v on v.codvenda = p.codvenda "
            "where p.codproducao = %1)"),
        QStringLiteral("integer")};
    return t;
}

} // namespace

RetratoBanco retrataBanco(db::Connection& conexao, const OpcoesRetrato& opcoes) {
    const auto tabelas = colunasPorTabela(conexao);
    const bool traduz = opcoes.chaves == OpcoesRetrato::Chaves::Traduzir;
    const auto expressoes = traduz ? traducoes(tabelas) : std::map<QString, Traducao>{};
    RetratoBanco retrato;
    for (const auto& [tabela, colunas] : tabelas) {
        // The runs' own record of each terminal, stamped with their times:
        // no data the runs move.
        if (tabela.startsWith(QLatin1String("situacao_caixa"))) continue;
        QStringList partes;
        // The request log keeps the terminal's own sale and session keys.
        const bool chavesDoTerminal = tabela == QLatin1String("logst");
        for (const Coluna& c : colunas) {
            if (opcoes.ignoradas.contains(tabela + QLatin1Char('.') + c.nome)) continue;
            if (traduz && c.serial) continue;
            const QString coluna = QStringLiteral("t.") + db::citaIdentificador(c.nome);
            const auto e = chavesDoTerminal ? expressoes.end() : expressoes.find(c.nome);
            // A reference held in a column of another type (text, say) is
            // read as that key's type; one that does not convert stays as it is.
            const QString referencia =
                e == expressoes.end() || c.tipo == e->second.tipoChave
                    ? coluna
                    : QStringLiteral("case when %1::text ~ '^-?[0-9]+$' then %1::text::%2 end")
                          .arg(coluna, e->second.tipoChave);
            const QString valor = e != expressoes.end()
                                      ? QStringLiteral("coalesce(%1, %2::text)")
                                            .arg(e->second.expressao.arg(referencia), coluna)
                                      : coluna;
            partes << QStringLiteral("coalesce((%1)::text, '∅')").arg(valor);
        }
        if (partes.isEmpty()) continue;
        const db::Result r = conexao.executaSimples(
            QStringLiteral("select %1 from %2 t")
                .arg(partes.join(QStringLiteral(" || '|' || ")), db::citaIdentificador(tabela)));
        QStringList linhas;
        linhas.reserve(r.linhas());
        for (int i = 0; i < r.linhas(); ++i)
            linhas << r.texto(i, 0);
        std::sort(linhas.begin(), linhas.end());
        retrato.tabelas[tabela] = std::move(linhas);
    }
    return retrato;
}

QStringList diferencasEntre(const RetratoBanco& antes, const RetratoBanco& depois,
                            int linhasPorTabela) {
    std::set<QString> nomes;
    for (const auto& [nome, _] : antes.tabelas)
        nomes.insert(nome);
    for (const auto& [nome, _] : depois.tabelas)
        nomes.insert(nome);
    QStringList diferencas;
    for (const QString& nome : nomes) {
        const auto a = antes.tabelas.find(nome);
        const auto b = depois.tabelas.find(nome);
        const QStringList vazia;
        const QStringList& la = a != antes.tabelas.end() ? a->second : vazia;
        const QStringList& lb = b != depois.tabelas.end() ? b->second : vazia;
        if (la == lb) continue;
        QStringList soAntes, soDepois;
        std::set_difference(la.begin(), la.end(), lb.begin(), lb.end(),
                            std::back_inserter(soAntes));
        std::set_difference(lb.begin(), lb.end(), la.begin(), la.end(),
                            std::back_inserter(soDepois));
        QString texto =
            QStringLiteral("%1: %2 linhas -> %3").arg(nome).arg(la.size()).arg(lb.size());
        for (int i = 0; i < std::min<int>(linhasPorTabela, int(soAntes.size())); ++i)
            texto += QStringLiteral("\n  - ") + soAntes[i];
        for (int i = 0; i < std::min<int>(linhasPorTabela, int(soDepois.size())); ++i)
            texto += QStringLiteral("\n  + ") + soDepois[i];
        diferencas << texto;
    }
    return diferencas;
}

} // namespace qv::test
