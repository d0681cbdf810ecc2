/*
 * Runs a database transaction given as a callback, repeating it after a short random pause while
 * the server refuses it for another writer, and decides which failures reach the connection's
 * error event. SemEvento clears that event for the whole loop and puts it back on the way out, so
 * only relata, at the point of giving up, calls it.
 */
#include "import/TentativaEmLote.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <thread>

namespace qv {

namespace {

class SemEvento {
public:
    explicit SemEvento(db::Connection& c) : conexao_(c), tratador_(c.tratadorErro()) {
        c.defineTratadorErro({});
    }
    ~SemEvento() { conexao_.defineTratadorErro(tratador_); }
    SemEvento(const SemEvento&) = delete;
    SemEvento& operator=(const SemEvento&) = delete;
    void relata(const db::DbError& e) const {
        if (tratador_) tratador_(e);
    }

private:
    db::Connection& conexao_;
    db::Connection::TratadorErro tratador_;
};

// Growing, and drawn at random within its bound, so two writers that met
// once do not meet again at the same instant.
void pausa(int vez) {
    // The bound in milliseconds is 5, 10, 20, 40 and so on after each refusal, and it stays at 200
    // from vez 6 (which would give 320) onward.
    const int teto = std::min(5 << vez, 200);
    std::this_thread::sleep_for(
        std::chrono::milliseconds(QRandomGenerator::global()->bounded(1, teto + 1)));
}

// The refusal given up on reaches the event only when `relataRecusa`.
void repete(db::Connection& conexao, int& repeticoes, const std::function<void()>& tentativa,
            bool relataRecusa) {
    const SemEvento semEvento(conexao);
    for (int vez = 0;; ++vez) {
        try {
            tentativa();
            return;
        } catch (const db::SqlError& e) {
            // With vez counting from 0, the transaction runs at most nine times, eight of them
            // repetitions. Any other SqlError is raised the first time it occurs.
            if (!recusaPorConcorrencia(e) || vez >= kRepeticoesConcorrencia) {
                if (relataRecusa) semEvento.relata(e);
                throw;
            }
        } catch (const db::DbError& e) {
            semEvento.relata(e);
            throw;
        }
        ++repeticoes;
        pausa(vez);
    }
}

} // namespace

bool recusaPorConcorrencia(const db::DbError& erro) {
    return erro.sqlState() == QLatin1String("40P01") || erro.sqlState() == QLatin1String("40001");
}

bool tentativaEmLote(db::Connection& conexao, int& repeticoes,
                     const std::function<void()>& tentativa) {
    try {
        repete(conexao, repeticoes, tentativa, false);
        return true;
    } catch (const db::SqlError&) {
        return false;
    }
}

void repeteSeConcorrente(db::Connection& conexao, int& repeticoes,
                         const std::function<void()>& transacao) {
    repete(conexao, repeticoes, transacao, true);
}

} // namespace qv
