#include "import/ChavesReservadas.h"

#include "db/Connection.h"
#include "db/Result.h"

#include <algorithm>

namespace qv {

namespace {
const QString kReserva = QStringLiteral(
    "select nextval(pg_get_serial_sequence(:tabela, :coluna)) from generate_series(1, :n) order by 1 desc");
constexpr int kMaiorVez = 6; // at most 64 keys at a time
} // namespace

long long chaveReservada(ChavesReservadas& reserva, db::Connection& conexao) {
    if (reserva.chaves.empty()) {
        const int n = 1 << std::min(reserva.vezes, kMaiorVez);
        const db::Result r = conexao.executa(
            kReserva, {{QStringLiteral("tabela"), reserva.tabela}, {QStringLiteral("coluna"), reserva.coluna},
                       {QStringLiteral("n"), n}});
        for (int i = 0; i < r.linhas(); ++i) reserva.chaves.push_back(r.valor(i, 0).toLongLong());
        ++reserva.vezes;
    }
    const long long chave = reserva.chaves.back();
    reserva.chaves.pop_back();
    return chave;
}

} // namespace qv
