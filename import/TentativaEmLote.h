#pragma once

#include <functional>

namespace qv {

namespace db {
class Connection;
class DbError;
} // namespace db

// The server undid the transaction because of another writer: a deadlock
// (40P01) or a serialization failure (40001). Nothing of it stayed, and the
// same transaction run again can pass.
bool recusaPorConcorrencia(const db::DbError& erro);

// How many times a transaction refused so runs again before its refusal is
// raised like any other.
constexpr int kRepeticoesConcorrencia = 8;

// Runs a batched write that the caller repeats statement by statement when
// the server refuses it. The refusal is not reported through the
// connection's error event, since the repetition reports it where it
// happens; any other database failure (a lost connection) is reported as
// always and raised. False when the server refused the batch. A batch
// refused for another writer runs again first (see repeteSeConcorrente), so
// `tentativa` must begin and end its transaction itself.
bool tentativaEmLote(db::Connection& conexao, int& repeticoes,
                     const std::function<void()>& tentativa);

// Runs `transacao`, one whole transaction on `conexao` that is undone on the
// way out of a failure, and runs it again after a short pause while the
// server refuses it for another writer, up to kRepeticoesConcorrencia
// times; each repetition adds one to `repeticoes`. The connection's error
// event hears only the failure that is raised.
void repeteSeConcorrente(db::Connection& conexao, int& repeticoes,
                         const std::function<void()>& transacao);

} // namespace qv
