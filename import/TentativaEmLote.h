#pragma once

#include <functional>

namespace qv {

namespace db {
class Connection;
} // namespace db

// Runs a batched write that the caller repeats statement by statement when
// the server refuses it. The refusal is not reported through the
// connection's error event, since the repetition reports it where it
// happens; any other database failure (a lost connection) is reported as
// always and raised. False when the server refused the batch.
bool tentativaEmLote(db::Connection& conexao, const std::function<void()>& tentativa);

} // namespace qv
