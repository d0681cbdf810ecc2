#include "import/estoque/ArredondaABNT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv::test {
namespace {

struct CasoArredonda {
    double x;
    double esperado;
};

std::ostream& operator<<(std::ostream& o, const CasoArredonda& c) {
    return o << c.x << " -> " << c.esperado;
}

class ArredondaABNTTest : public ::testing::TestWithParam<CasoArredonda> {};

TEST_P(ArredondaABNTTest, QuatroCasas) {
    const CasoArredonda c = GetParam();
    EXPECT_DOUBLE_EQ(ArredondaABNT(c.x), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArredondaABNTTest,
                         ::testing::Values(
                             // Above and below half of the last kept place.
                             CasoArredonda{1.23456, 1.2346}, CasoArredonda{1.23454, 1.2345},
                             CasoArredonda{1.234551, 1.2346}, CasoArredonda{1.234549, 1.2345},
                             // Exactly half: to the even neighbour, whatever binary noise says
                             // (1.00005 is held as 1.0000499999...).
                             CasoArredonda{1.00005, 1.0}, CasoArredonda{1.00015, 1.0002},
                             CasoArredonda{1.00025, 1.0002}, CasoArredonda{1.00035, 1.0004},
                             CasoArredonda{2.675, 2.675}, CasoArredonda{0.00005, 0.0},
                             CasoArredonda{0.00015, 0.0002}, CasoArredonda{9.99995, 10.0},
                             // Within the tolerance of a half, and just beyond it.
                             CasoArredonda{1.0000500000001, 1.0}, CasoArredonda{1.00005001, 1.0001},
                             // The maximum-quantity check's values.
                             CasoArredonda{10.0, 10.0}, CasoArredonda{10.00004, 10.0},
                             CasoArredonda{10.0002, 10.0002},
                             // Sign kept, the rule applied to the magnitude.
                             CasoArredonda{-1.23456, -1.2346}, CasoArredonda{-1.00015, -1.0002},
                             CasoArredonda{-1.00005, -1.0},
                             // Products of quantities as the stock check makes them.
                             CasoArredonda{0.1 * 3, 0.3}, CasoArredonda{0.25 * 4, 1.0},
                             CasoArredonda{0.3333 * 3, 0.9999}, CasoArredonda{0.0, 0.0},
                             CasoArredonda{1234.56785, 1234.5678}));

TEST(ArredondaABNTEspeciais, NaoNumeroEInfinitosVoltamComoSao) {
    EXPECT_TRUE(std::isnan(ArredondaABNT(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(ArredondaABNT(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(ArredondaABNT(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
}

TEST(ArredondaABNTEspeciais, OutrasCasas) {
    EXPECT_DOUBLE_EQ(ArredondaABNT(2.345, 2), 2.34);
    EXPECT_DOUBLE_EQ(ArredondaABNT(2.355, 2), 2.36);
    EXPECT_DOUBLE_EQ(ArredondaABNT(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(ArredondaABNT(3.5, 0), 4.0);
}

} // namespace
} // namespace qv::test
