#include "export/ExportaTabela.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "export/PassagemIncremental.h"
#include "export/RecargaCompleta.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"

#include <QSet>
#include <optional>
#include <vector>

namespace qv {

namespace {

// Entries above the held version, read only when the pass itself did not
// count them (a reload, a pass that failed whole); null when even that fails.
std::optional<long long> contaPendentes(const EstadoExportacao& estado, Versao versao,
                                        long long held) {
    for (const ColunaVersao& c : colunasVersao()) {
        if (c.versao != int(versao)) continue;
        try {
            return estado.ambiente.central
                .executa(QStringLiteral("select count(*) from %1 where id > :id")
                             .arg(QLatin1String(c.changeLog)),
                         {{QStringLiteral("id"), held}})
                .valor(0, 0)
                .toLongLong();
        } catch (const db::DbError&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

const char* changeLogDe(Versao versao) {
    for (const ColunaVersao& c : colunasVersao())
        if (c.versao == int(versao)) return c.changeLog;
    return nullptr;
}

// True when entries this terminal still needs were purged: its version lies
// below the lowest entry the central log keeps, so an incremental pass would
// miss them and only a full reload brings the table back.
bool entradasPurgadas(const EstadoExportacao& estado, Versao versao, long long held) {
    const db::Result menor = estado.ambiente.central.executa(
        QStringLiteral("select min(id) from %1").arg(QLatin1String(changeLogDe(versao))));
    return !menor.nulo(0, 0) && held < menor.valor(0, 0).toLongLong() - 1;
}

// An upserting reload leaves in place the terminal rows the central table no
// longer has; the deletions a terminal missed went with the purged entries,
// so those keys are passed over as deletions.
ResultadoPassagem apagaAusentes(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    const QString sql = QStringLiteral("select %1 from %2").arg(tabela.chave, tabela.tabela);
    const db::Result central = estado.ambiente.central.executa(sql);
    const db::Result terminal = estado.ambiente.terminal.executa(sql);
    QSet<long long> existentes;
    for (int i = 0; i < central.linhas(); ++i)
        existentes.insert(central.valor(i, 0).toLongLong());
    std::vector<EntradaLog> ausentes;
    for (int i = 0; i < terminal.linhas(); ++i) {
        const long long codigo = terminal.valor(i, 0).toLongLong();
        if (!terminal.nulo(i, 0) && !existentes.contains(codigo))
            ausentes.push_back({codigo, true});
    }
    return aplicaEntradas(estado, tabela, ausentes);
}

} // namespace

void exportaTabela(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    if (tabela.exportadorProprio) {
        tabela.exportadorProprio(estado, tabela);
        return;
    }
    const Versao versao = *tabela.versao;
    const long long held = estado.versoes[versao];
    const long long maximo = estado.maximos.valores[versao];
    if (held >= maximo) return;
    bool recarga = held == -1 || tabela.recarga == FormaRecarga::Substitui ||
                   tabela.recarga == FormaRecarga::LinhaUnica;
    const VetorVersoes antes = estado.versoes;
    std::optional<long long> pendentes;
    try {
        const bool purgadas = !recarga && entradasPurgadas(estado, versao, held);
        if (purgadas) {
            recarga = true;
            estado.ambiente.log.GravaLog(
                tabela.nomeLog,
                QStringLiteral("Caixa %1 na versão %2, abaixo das entradas mantidas no log de "
                               "alteração: recarga completa")
                    .arg(estado.ambiente.numerocaixa)
                    .arg(held));
        }
        if (!tabela.statusSoNaRecarga || held == -1 || purgadas)
            estado.ambiente.ui.MostraStatus(tabela.status);
        bool completo = false;
        if (recarga) {
            completo = recargaCompleta(estado, tabela);
            if (completo && purgadas &&
                (tabela.recarga == FormaRecarga::GravaTodas ||
                 tabela.recarga == FormaRecarga::CopiaSeVazia))
                completo = apagaAusentes(estado, tabela).completo;
        } else {
            const ResultadoPassagem passagem = passagemIncremental(estado, tabela, held);
            completo = passagem.completo;
            pendentes = passagem.entradas;
        }
        if (completo && estado.maximos.firme(versao)) {
            estado.versoes[versao] = maximo;
            pendentes = 0;
        } else if (!pendentes) {
            pendentes = contaPendentes(estado, versao, held);
        }
    } catch (const std::exception& erro) {
        estado.versoes = antes;
        registraFalha(estado, tabela, mensagemDe(erro), {});
        pendentes = contaPendentes(estado, versao, held);
    }
    if (pendentes) estado.ambiente.registraPendentes(tabela.tabela, *pendentes);
}

} // namespace qv
