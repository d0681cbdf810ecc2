#include "export/PassagemIncremental.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Result.h"
#include "db/RowEditor.h"
#include "db/RowSource.h"
#include "export/ApagaRegistro.h"
#include "export/CopiaRegistro.h"
#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "export/GravacoesPendentes.h"
#include "logs/LogArquivo.h"
#include "ui/UserInterface.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

namespace qv {

namespace {

// Keys read with one statement per side and written with one batch. A key
// already in the block starts the next one, so that it is read after what
// its earlier entry wrote.
constexpr size_t kChavesPorBloco = 200;

// The central and terminal rows of the keys of a block.
struct Leitura {
    db::Result central;
    db::Result terminal;
    // The row of each key; none when a single key was read: its row is the first.
    std::optional<QHash<long long, int>> indiceCentral;
    std::optional<QHash<long long, int>> indiceTerminal;
};

int linhaDe(const db::Result& linhas, const std::optional<QHash<long long, int>>& indice,
            long long codigo) {
    if (!indice) return linhas.linhas() > 0 ? 0 : -1;
    return indice->value(codigo, -1);
}

QHash<long long, int> indexa(const db::Result& linhas, const QString& chave) {
    const int k = linhas.indiceColuna(chave);
    if (k < 0) throw db::UsageError(QStringLiteral("Coluna chave ausente: %1").arg(chave));
    QHash<long long, int> indice;
    // From the last row back, so that the first row of a key is the one kept.
    for (int i = linhas.linhas() - 1; i >= 0; --i)
        indice.insert(linhas.valor(i, k).toLongLong(), i);
    return indice;
}

// One entry between the part done at once and the answer to its write.
struct Pendente {
    long long codigo = 0;
    std::shared_ptr<const Leitura> leitura;
    int linhaCentral = -1;
    std::exception_ptr erro; // raised by the part done at once
    bool sucesso = true;
    int comando = -1;              // its statement among the held writes
    bool recusaRegistrada = false; // a refused deletion is logged under "RecebeCheque"
};

class Passagem {
public:
    Passagem(EstadoExportacao& estado, const ParametrosTabela& tabela)
        : estado_(estado), ambiente_(estado.ambiente), tabela_(tabela),
          central_(ambiente_.central, tabela.sqlCentral, tabela.chaveDasFontes()),
          terminal_(ambiente_.terminal, tabela.sqlTerminal, tabela.chaveDasFontes()),
          alvo_(ambiente_.terminal, tabela.tabela, {tabela.chave}), gravacoes_(ambiente_.terminal),
          exclusoes_(tabela.exclusoes + tabela.exclusoesIncremental) {}

    // The rows of the block's keys; null when that reading failed, so that
    // each entry reads its own key and a failure falls on the entries.
    std::shared_ptr<const Leitura> le(const std::vector<long long>& chaves) {
        if (chaves.empty()) return nullptr;
        auto leitura = std::make_shared<Leitura>();
        try {
            leitura->terminal = terminal_.abrePorChaves(chaves);
            leitura->central = central_.abrePorChaves(chaves);
            leitura->indiceTerminal = indexa(leitura->terminal, tabela_.chave);
            leitura->indiceCentral = indexa(leitura->central, tabela_.chave);
        } catch (const db::ConnectionError&) {
            throw;
        } catch (const db::DbError&) {
            return nullptr;
        }
        return leitura;
    }

    // Does at once what cannot wait (reading a key alone, a new row, the
    // dependent deletions) and holds back the entry's UPDATE or DELETE.
    void entrada(long long codigo, bool deletado, std::shared_ptr<const Leitura> bloco) {
        Pendente p;
        p.codigo = codigo;
        try {
            if (!bloco) bloco = leChave(codigo, p);
            p.leitura = bloco;
            p.sucesso = aplica(p, codigo, deletado, *bloco);
        } catch (const db::ConnectionError&) {
            throw;
        } catch (const std::exception&) {
            p.erro = std::current_exception();
        }
        pendentes_.push_back(std::move(p));
    }

    // Sends the held writes, then settles each entry in order: a failure is
    // logged with its key, as if the entries had run one by one.
    void conclui() {
        if (pendentes_.empty()) return;
        const std::vector<std::exception_ptr> falhas = gravacoes_.envia();
        const std::vector<Pendente> pendentes = std::move(pendentes_);
        pendentes_.clear();
        for (const Pendente& p : pendentes) {
            const db::Result* central =
                p.leitura && p.linhaCentral >= 0 ? &p.leitura->central : nullptr;
            const FalhaEntrada falha{true, p.codigo, central, std::max(p.linhaCentral, 0)};
            const std::exception_ptr escrita = p.comando >= 0 ? falhas[size_t(p.comando)] : nullptr;
            if (!executaEntrada(estado_, tabela_, falha, [&] { return acerta(p, escrita); }))
                completo_ = false;
        }
    }

    bool completo() const { return completo_; }

private:
    std::shared_ptr<const Leitura> leChave(long long codigo, Pendente& p) {
        auto leitura = std::make_shared<Leitura>();
        p.leitura = leitura;
        leitura->terminal = terminal_.abrePorChave(codigo);
        leitura->central = central_.abrePorChave(codigo);
        return leitura;
    }

    bool aplica(Pendente& p, long long codigo, bool deletado, const Leitura& l) {
        const int linhaTerminal = linhaDe(l.terminal, l.indiceTerminal, codigo);
        p.linhaCentral = linhaDe(l.central, l.indiceCentral, codigo);
        if (!deletado && p.linhaCentral >= 0) {
            if (linhaTerminal < 0) {
                // A new row takes the terminal's defaults as it is made: it
                // goes at once, after the writes before it.
                conclui();
                preparaRegistro(ambiente_, alvo_, l.terminal, -1, l.central, p.linhaCentral,
                                exclusoes_, tabela_.ajusteIncremental, &mapa_);
                alvo_.aplica();
                return true;
            }
            preparaRegistro(ambiente_, alvo_, l.terminal, linhaTerminal, l.central, p.linhaCentral,
                            exclusoes_, tabela_.ajusteIncremental, &mapa_);
            p.comando =
                gravacoes_.atualiza(alvo_, tabela_.chave, chaveLida(l.terminal, linhaTerminal),
                                    tabela_.soSobemIncremental);
            return true;
        }
        // A deletion, or a key the central table no longer has.
        bool sucesso = true;
        if (tabela_.antesDeApagar) {
            conclui();
            if (!tabela_.antesDeApagar(estado_, codigo)) sucesso = false;
        }
        if (tabela_.exclusao != FormaExclusao::Nenhuma && linhaTerminal >= 0) {
            p.comando =
                gravacoes_.apaga(alvo_, tabela_.chave, chaveLida(l.terminal, linhaTerminal));
            p.recusaRegistrada = tabela_.exclusao == FormaExclusao::RecusaRegistrada;
        }
        return sucesso;
    }

    QVariant chaveLida(const db::Result& terminal, int linha) const {
        const int k = terminal.indiceColuna(tabela_.chave);
        return k < 0 ? QVariant() : terminal.valor(linha, k);
    }

    bool acerta(const Pendente& p, const std::exception_ptr& escrita) {
        if (p.erro) std::rethrow_exception(p.erro);
        if (!escrita) return p.sucesso;
        if (!p.recusaRegistrada) std::rethrow_exception(escrita);
        try {
            std::rethrow_exception(escrita);
        } catch (const db::DbError& e) {
            registraExclusaoRecusada(ambiente_.log, tabela_.nomeFonteTerminal, e.mensagem());
        }
        return false;
    }

    EstadoExportacao& estado_;
    AmbienteExportacao& ambiente_;
    const ParametrosTabela& tabela_;
    db::RowSource central_;
    db::RowSource terminal_;
    db::RowEditor alvo_;
    GravacoesPendentes gravacoes_;
    QStringList exclusoes_;
    MapaCopia mapa_; // every central row has the central source's columns
    std::vector<Pendente> pendentes_;
    bool completo_ = true;
};

} // namespace

ResultadoPassagem passagemIncremental(EstadoExportacao& estado, const ParametrosTabela& tabela,
                                      long long versao) {
    const db::Result linhas =
        estado.ambiente.central.executa(tabela.sqlChangeLog, {{QStringLiteral("id"), versao}});
    const int colunaCodigo = linhas.indiceColuna(QStringLiteral("codigo"));
    const int colunaDeletado = linhas.indiceColuna(QStringLiteral("deletado"));
    std::vector<EntradaLog> entradas;
    entradas.reserve(size_t(linhas.linhas()));
    for (int i = 0; i < linhas.linhas(); ++i)
        entradas.push_back(
            {linhas.valor(i, colunaCodigo).toLongLong(), linhas.valor(i, colunaDeletado).toBool()});
    return aplicaEntradas(estado, tabela, entradas);
}

ResultadoPassagem aplicaEntradas(EstadoExportacao& estado, const ParametrosTabela& tabela,
                                 const std::vector<EntradaLog>& entradas) {
    AmbienteExportacao& ambiente = estado.ambiente;
    const int total = int(entradas.size());
    if (!tabela.semProgresso) ambiente.ui.IniciaProgresso(total);
    // A terminal receives its own caixa row alone.
    const auto alheia = [&](long long codigo) {
        return tabela.recarga == FormaRecarga::CaixaPropria && codigo != ambiente.codcaixa;
    };
    Passagem passagem(estado, tabela);
    for (int i = 0; i < total;) {
        std::vector<long long> chaves;
        QSet<long long> noBloco;
        int fim = i;
        for (; fim < total && chaves.size() < kChavesPorBloco; ++fim) {
            const long long codigo = entradas[size_t(fim)].codigo;
            if (alheia(codigo)) continue;
            if (noBloco.contains(codigo)) break;
            noBloco.insert(codigo);
            chaves.push_back(codigo);
        }
        const std::shared_ptr<const Leitura> bloco = passagem.le(chaves);
        for (; i < fim; ++i) {
            if (ambiente.interrompido()) {
                passagem.conclui();
                return {total, false};
            }
            const EntradaLog& e = entradas[size_t(i)];
            if (!alheia(e.codigo)) passagem.entrada(e.codigo, e.deletado, bloco);
            if (!tabela.semProgresso) ambiente.ui.AvancaProgresso();
        }
        passagem.conclui();
    }
    return {total, passagem.completo()};
}

} // namespace qv
