/*
 * Queues the terminal's UPDATE and DELETE statements, built from a RowEditor, and sends them to
 * the terminal in one batch. atualiza and apaga return each command's index, and envia returns one
 * exception slot per command at the same index; a null slot means success. When the batch itself
 * fails, every command is run alone.
 */
#include "export/GravacoesPendentes.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Identificador.h"
#include "db/Lote.h"
#include "db/RowEditor.h"

#include <QStringList>

namespace qv {

namespace {

// Returns the catalog's spelling of the caller's key name; an unknown column raises UsageError.
QString nomeNoCatalogo(db::RowEditor& alvo, const QString& coluna) {
    const int i = alvo.indice(coluna);
    if (i < 0)
        throw db::UsageError(
            QStringLiteral("Coluna chave inexistente em %1: %2").arg(alvo.tabela(), coluna));
    return alvo.colunas()[size_t(i)].nome;
}

} // namespace

int GravacoesPendentes::atualiza(db::RowEditor& alvo, const QString& chave,
                                 const QVariant& valorChave, const QStringList& soSobem) {
    const QString nomeChave = nomeNoCatalogo(alvo, chave);
    Comando comando;
    QStringList atribuicoes;
    const auto& colunas = alvo.colunas();
    for (size_t i = 0; i < colunas.size(); ++i) {
        if (!alvo.alterada(int(i))) continue;
        // Parameters are named by column index, for example column 3 binds :qv_3, so two columns
        // never share one.
        const QString parametro = QStringLiteral("qv_%1").arg(i);
        const QString nome = db::citaIdentificador(colunas[i].nome);
        const QString valor = QLatin1Char(':') + parametro;
        // A soSobem column matched case-insensitively never goes down. For example, terminal 250
        // and new value 100 give greatest(250, 100) = 250.
        atribuicoes << nome + QLatin1String(" = ") +
                           (soSobem.contains(colunas[i].nome, Qt::CaseInsensitive)
                                ? QStringLiteral("greatest(%1, %2)").arg(nome, valor)
                                : valor);
        comando.parametros.define(parametro, alvo.valor(int(i)));
    }
    // The edit only gathers values; it is cancelled in every case, and nothing is applied through
    // it.
    alvo.cancela();
    // With no changed column nothing is queued, and -1 is returned instead of an index.
    if (atribuicoes.isEmpty()) return -1;
    comando.parametros.define(QStringLiteral("qv_chave"), valorChave);
    comando.sql = QStringLiteral("update %1 set %2 where %3 = :qv_chave")
                      .arg(db::citaIdentificador(alvo.tabela()),
                           atribuicoes.join(QLatin1String(", ")), db::citaIdentificador(nomeChave));
    // Set only for updates, so confere treats zero affected rows as a failure for updates but not
    // for deletes.
    comando.tabela = alvo.tabela();
    comandos_.push_back(std::move(comando));
    // The index the caller uses to find this command's slot in the vector envia returns.
    return tamanho() - 1;
}

int GravacoesPendentes::apaga(db::RowEditor& alvo, const QString& chave,
                              const QVariant& valorChave) {
    Comando comando;
    comando.sql = QStringLiteral("delete from %1 where %2 = :qv_chave")
                      .arg(db::citaIdentificador(alvo.tabela()),
                           db::citaIdentificador(nomeNoCatalogo(alvo, chave)));
    comando.parametros.define(QStringLiteral("qv_chave"), valorChave);
    comandos_.push_back(std::move(comando));
    return tamanho() - 1;
}

void GravacoesPendentes::confere(const Comando& comando, long long afetadas) const {
    if (!comando.tabela.isEmpty() && afetadas == 0)
        throw db::UsageError(QStringLiteral("A linha de %1 não existe mais").arg(comando.tabela));
}

std::vector<std::exception_ptr> GravacoesPendentes::envia() {
    // Moved out and cleared first, so the queue is empty even when the send throws.
    const std::vector<Comando> comandos = std::move(comandos_);
    comandos_.clear();
    std::vector<std::exception_ptr> falhas(comandos.size());
    if (comandos.empty()) return falhas;
    std::vector<db::ResultadoLote> resultados;
    try {
        db::Lote lote(terminal_);
        for (const Comando& c : comandos)
            lote.adiciona(c.sql, c.parametros);
        resultados = lote.envia();
    } catch (const db::ConnectionError&) {
        // A lost connection ends the pass instead of failing each command.
        throw;
    } catch (const db::DbError&) {
        // The batch did not go as one (a statement that does not prepare, a
        // value that does not convert): each alone, so that the failure falls
        // on its own entry. An UPDATE or DELETE sent twice changes nothing more.
        for (size_t i = 0; i < comandos.size(); ++i) {
            try {
                // confere makes an update that matched no row fail on its own entry.
                confere(comandos[i],
                        terminal_.executa(comandos[i].sql, comandos[i].parametros).afetadas());
            } catch (const db::ConnectionError&) {
                throw;
            } catch (const std::exception&) {
                falhas[i] = std::current_exception();
            }
        }
        return falhas;
    }
    for (size_t i = 0; i < comandos.size(); ++i) {
        try {
            // Rethrows the stored error so the DbError handler below records it in that command's
            // slot.
            if (!resultados[i].ok()) throw *resultados[i].erro;
            confere(comandos[i], resultados[i].resultado.afetadas());
        } catch (const db::DbError&) {
            falhas[i] = std::current_exception();
        }
    }
    return falhas;
}

} // namespace qv
