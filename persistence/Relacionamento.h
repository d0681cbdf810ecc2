#pragma once

#include <QString>

namespace qv {

// Class attributes: join clause text appended after the table, per dialect.
struct RelacionamentoPg {
    explicit RelacionamentoPg(const QString& aJoin) : Join(aJoin) {}
    QString Join;
};

struct RelacionamentoMy {
    explicit RelacionamentoMy(const QString& aJoin) : Join(aJoin) {}
    QString Join;
};

} // namespace qv
