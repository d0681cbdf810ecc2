#include "conferencia/RegrasCadastro.h"

#include "export/ParametrosTabela.h"
#include "export/TabelasExportacao.h"

namespace qv {

namespace {

RegraCadastro regraDe(const ParametrosTabela& p) {
    RegraCadastro r;
    r.tabela = &p;
    const QString inteira = QStringLiteral("select * from ") + p.tabela;
    r.sqlCentral = p.sqlCentral.isEmpty() ? inteira : p.sqlCentral;
    // Bulk-loaded tables have no terminal source: the whole table is read.
    r.sqlTerminal = p.sqlTerminal.isEmpty() ? inteira : p.sqlTerminal;
    r.chave = p.chave;
    r.chaveFontes = p.chaveDasFontes();
    r.linhaUnica = p.recarga == FormaRecarga::LinhaUnica;
    r.soCaixaProprio = p.recarga == FormaRecarga::CaixaPropria;
    r.ignoradas = p.exclusoes;
    if (r.soCaixaProprio) {
        // What the terminal changes while it sells (status, open day,
        // contingency) and the versions SalvaVersoes writes.
        r.ignoradas += p.exclusoesIncremental;
        for (const ColunaVersao& c : colunasVersao())
            r.ignoradas << QString::fromLatin1(c.coluna);
        // The central stamps of each cycle: no change-log entry carries them.
        r.ignoradas << QStringLiteral("datahoraexportacao") << QStringLiteral("datahoraimportacao");
    } else {
        // An incremental pass never lowers these; the terminal may be ahead.
        r.pisos = p.exclusoesIncremental;
    }
    // The stock moves with the terminal's own sales until the next import
    // and export; it is not master data the terminal must mirror.
    if (p.tabela == QLatin1String("produto")) r.ignoradas << QStringLiteral("quantidade");
    return r;
}

} // namespace

bool RegraCadastro::porChave() const {
    return !chave.isEmpty() && !linhaUnica && tabela->recarga != FormaRecarga::Substitui;
}

std::optional<Versao> RegraCadastro::versao() const {
    return tabela->versao;
}

bool RegraCadastro::recargaEsvazia() const {
    return tabela->recarga == FormaRecarga::EsvaziaEGrava ||
           tabela->recarga == FormaRecarga::Substitui || linhaUnica || soCaixaProprio;
}

const std::vector<RegraCadastro>& regrasCadastro() {
    static const std::vector<RegraCadastro> kRegras = [] {
        std::vector<RegraCadastro> r;
        for (const ParametrosTabela& p : tabelasExportacao())
            r.push_back(regraDe(p));
        return r;
    }();
    return kRegras;
}

} // namespace qv
