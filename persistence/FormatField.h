#pragma once

#include <QString>

#include <initializer_list>

namespace qv {

// Property attribute: size and precision, a mask, or a size range.
struct FormatField {
    FormatField(int aSize, int aPrecision) : MaxSize(aSize), Precision(aPrecision) {}
    explicit FormatField(const QString& aMask) : Mask(aMask) {}
    // MinSize is the first element, MaxSize the last.
    FormatField(std::initializer_list<int> aRange);

    // As many zeros as MaxSize - Precision, ".", as many as Precision: 000.00
    // for size 5 and precision 2.
    QString GetNumericMask() const;

    int MaxSize = 0;
    int MinSize = 0;
    int Precision = 0;
    QString Mask;
};

} // namespace qv
