#pragma once

#include <QByteArray>

#include <set>

namespace qv {

namespace db {
class Result;
}

struct RegraCadastro;

// One side of a table as compared: its rows and the checksum of their
// compared columns, in key order.
struct LadoCadastro {
    long long linhas = 0;
    QByteArray soma; // md5, hex
};

struct ComparacaoCadastro {
    LadoCadastro caixa;
    LadoCadastro central;
    long long soNoCaixa = 0;   // keys the central side lacks
    long long soNaCentral = 0; // keys the terminal lacks
    long long diferentes = 0;  // keys on both sides with other values
    long long aguardando = 0;  // keys left out: changes the next cycle sends

    bool difere() const { return caixa.linhas != central.linhas || caixa.soma != central.soma; }
};

// Compares what the terminal holds with what the export would have it hold.
// Each value is read in the class of the terminal column, as the record copy
// reads both sides, and written in one form per class: a NULL number and the
// 0 the copy writes for it are the same value, "1.50" and "1.5" too, and text
// is compared decoded, whatever each database's encoding. Keys in `pendentes`
// are left out on both sides. Raises when a value cannot be read.
ComparacaoCadastro comparaCadastro(const RegraCadastro& regra, const db::Result& terminal,
                                   const db::Result& central, const std::set<long long>& pendentes);

} // namespace qv
