#pragma once

#include <QString>

namespace qv {

// Property attribute: the result-column alias written after " as ".
struct AliasCampo {
    explicit AliasCampo(const QString& aAlias) : Alias(aAlias) {}
    QString Alias;
};

} // namespace qv
