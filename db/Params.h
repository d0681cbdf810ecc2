#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace qv::db {

// Values for the `:name` placeholders of a statement. Names compare without
// regard to case; values are always bound, never spliced into the SQL text.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> valores);

    Params& define(const QString& nome, const QVariant& valor);
    bool contem(const QString& nome) const;
    QVariant valor(const QString& nome) const;
    bool vazio() const { return valores_.empty(); }

private:
    std::vector<std::pair<QString, QVariant>> valores_;
};

} // namespace qv::db
