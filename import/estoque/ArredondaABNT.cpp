#include "import/estoque/ArredondaABNT.h"

#include <cmath>

namespace qv {

namespace {

// Half away from zero to 9 decimal places; beyond 1e9 a double has no such
// places left to clean.
double limpaRuido(double v) {
    if (v >= 1e9) return v;
    return std::round(v * 1e9) / 1e9;
}

} // namespace

double ArredondaABNT(double x, int casas) {
    if (!std::isfinite(x)) return x;
    const double escala = std::pow(10.0, casas);
    const double v = limpaRuido(std::fabs(x) * escala);
    double inteira = std::floor(v);
    const double descartada = v - inteira; // in units of the last kept place
    // 0.00001 of the first discarded digit's unit (a tenth of the kept unit).
    constexpr double kTolerancia = 0.00001 * 0.1;
    if (descartada > 0.5 + kTolerancia)
        inteira += 1;
    else if (descartada >= 0.5 - kTolerancia && std::fmod(inteira, 2.0) != 0.0)
        inteira += 1;
    const double r = inteira / escala;
    return x < 0 ? -r : r;
}

} // namespace qv
