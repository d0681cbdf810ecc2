#pragma once

#include <QDateTime>

namespace qv {

// Where "now" comes from, so that log entries and time stamps can be checked
// against a fixed time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime agora() const = 0;
};

// The machine's local time.
class RelogioSistema final : public Clock {
public:
    QDateTime agora() const override;
};

} // namespace qv
