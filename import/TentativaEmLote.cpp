#include "import/TentativaEmLote.h"

#include "db/Connection.h"
#include "db/DbError.h"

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
    const db::Connection::TratadorErro& tratador() const { return tratador_; }

private:
    db::Connection& conexao_;
    db::Connection::TratadorErro tratador_;
};

} // namespace

bool tentativaEmLote(db::Connection& conexao, const std::function<void()>& tentativa) {
    SemEvento semEvento(conexao);
    try {
        tentativa();
        return true;
    } catch (const db::SqlError&) {
        return false;
    } catch (const db::DbError& e) {
        if (semEvento.tratador()) semEvento.tratador()(e);
        throw;
    }
}

} // namespace qv
