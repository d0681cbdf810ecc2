#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace qv {

// Fixed-point money with four decimals, kept as a count of ten-thousandths so
// that sums and the text form are exact.
class Moeda {
public:
    static constexpr qint64 kEscala = 10000;

    constexpr Moeda() = default;
    static constexpr Moeda daEscala(qint64 dezMilesimos) {
        Moeda m;
        m.valor_ = dezMilesimos;
        return m;
    }
    // Rounded to four decimals, halves to even; nothing when out of range or
    // not finite.
    static std::optional<Moeda> deDouble(double valor);
    // A decimal number with '.' ("-12.3456", "1e3"); digits beyond the fourth
    // decimal are rounded. Nothing when the text is not such a number.
    static std::optional<Moeda> deTexto(QStringView texto);

    constexpr qint64 escala() const { return valor_; }
    double paraDouble() const { return static_cast<double>(valor_) / kEscala; }
    // Shortest exact decimal with '.': "12.5", "-0.0001", "300".
    QString texto() const;

    friend constexpr auto operator<=>(Moeda, Moeda) = default;

private:
    qint64 valor_ = 0;
};

} // namespace qv
