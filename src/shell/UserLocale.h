#pragma once
// The user's number conventions as the windows and ulkctl apply them, so both
// write the same bytes for the same data in every locale.
#include <QLocale>
#include <QString>

namespace ulk
{

// The user's decimal separator as one byte (',' or '.'), from the default
// locale: the system's, read from LC_ALL / LC_NUMERIC / LANG.
char UserDecimalSeparator();

// Fixed notation with `decimals` decimals for a number control: ASCII digits,
// no group separator, the user's decimal separator; read back by any parser
// that takes ',' or '.'. Magnitudes from 1e15 on come in scientific notation
// with 14 decimals.
QString UserNumberText(double value, int decimals);

// The locale of the chosen language (ENU, PLK, RUS) for texts such as dates
// and month names; numbers keep the user's separator above.
QLocale UiLocale();

// Puts the C library's number conventions back to "C" after the application
// object took the user's: the standard library helpers read and write numbers
// with '.' (the user's separator is applied only where a text asks for it),
// so "1.5" must not be read as 1 nor printed as "1,5" under a comma locale.
void UseCNumbersInTheCLibrary();

} // namespace ulk
