/*
 * Integer spin box that parses its own text in the C locale and widens equal bounds to the full
 * int range.
 */
#include "SpinEdit.h"

#include <QLocale>

#include <limits>

namespace
{
constexpr int Unbounded = std::numeric_limits<int>::min();
}

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    // ASCII digits whatever the user's language, as every other number text.
    setLocale(QLocale::c());
    SetBounds(0, 0);
}

int TSpinEdit::Value() const
{
    bool ok = false;
    const int v = locale().toInt(cleanText(), &ok);
    if (ok)
        return v;
    // Text that does not parse reads as the minimum, or as 0 when the minimum is the unbounded
    // sentinel.
    return minimum() == Unbounded ? 0 : minimum();
}

void TSpinEdit::SetBounds(int minValue, int maxValue)
{
    if (minValue == maxValue)
        setRange(Unbounded, std::numeric_limits<int>::max());
    else
        setRange(minValue, maxValue);
}
