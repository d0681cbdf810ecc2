/*
 * Builds a property's size attributes and the numeric mask drawn from them.
 */
#include "persistence/FormatField.h"

#include <algorithm>

namespace qv {

FormatField::FormatField(std::initializer_list<int> aRange) {
    // An empty list leaves both sizes at 0; one element sets both to it.
    if (aRange.size() > 0) {
        MinSize = *aRange.begin();
        MaxSize = *(aRange.end() - 1);
    }
}

QString FormatField::GetNumericMask() const {
    // Negative counts become 0: size 2, precision 3 gives ".000".
    return QString(std::max(MaxSize - Precision, 0), QLatin1Char('0')) + QLatin1Char('.') +
           QString(std::max(Precision, 0), QLatin1Char('0'));
}

} // namespace qv
