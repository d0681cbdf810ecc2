#pragma once

namespace qv {

// x rounded to `casas` decimal places by the rule of ABNT NBR 5891, sign
// kept: a discarded part above half of the last kept unit rounds up, below
// half rounds down, and exactly half (within 0.00001 of the first discarded
// digit's unit) rounds to the even neighbour. The scaled value is first
// rounded half away from zero to 9 decimal places, so that binary noise
// (1.00005 held as 1.0000499999...) does not decide. Not-a-number and the
// infinities come back as they are.
double ArredondaABNT(double x, int casas = 4);

} // namespace qv
