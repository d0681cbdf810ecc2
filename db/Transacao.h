#pragma once

namespace qv::db {

class Connection;

// One transaction on a connection: begins when made, commits only through
// confirma, and rolls back when it goes out of scope unconfirmed (an
// exception on the way out, an early return). While it is open the
// connection never reopens by itself: a drop raises ConnectionError.
class Transacao {
public:
    explicit Transacao(Connection& conexao);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void confirma();

private:
    Connection& conexao_;
    bool aberta_ = false;
};

} // namespace qv::db
