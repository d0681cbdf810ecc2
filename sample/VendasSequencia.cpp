/*
 * Implements Sequencia. proxima hands out keys from a block of 500 reserved through reservaChaves,
 * and fetches a new block once the current one is used up. ajusta sets the column's serial
 * sequence to the table's current maximum key.
 */
#include "sample/VendasSequencia.h"

#include "sample/Apoio.h"

#include "db/Connection.h"
#include "db/Identificador.h"

#include <utility>

namespace qv::sample::vendas {

Sequencia::Sequencia(db::Connection& c, QString tabela, QString coluna)
    : c_(c), tabela_(std::move(tabela)), coluna_(std::move(coluna)) {}

qint64 Sequencia::proxima() {
    if (pos_ == chaves_.size()) {
        chaves_ = reservaChaves(c_, tabela_, coluna_, 500);
        pos_ = 0;
    }
    return chaves_[pos_++];
}

void Sequencia::ajusta() {
    // The where clause leaves the sequence untouched when the table is empty.
    c_.executa(QStringLiteral("select setval(pg_get_serial_sequence(:t, :c), m, true) "
                              "from (select max(%1) as m from %2) x where m is not null")
                   .arg(db::citaIdentificador(coluna_), db::citaIdentificador(tabela_)),
               {{QStringLiteral("t"), tabela_}, {QStringLiteral("c"), coluna_}});
}

} // namespace qv::sample::vendas
