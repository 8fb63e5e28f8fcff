#include "UserLocale.h"

#include "AppState.h"
#include "TextHelpers.h"

#include <QLocale>

#include <clocale>
#include <cmath>

namespace ulk
{

char UserDecimalSeparator()
{
    return DecimalSeparatorByte(QLocale().decimalPoint().toStdString());
}

QString UserNumberText(double value, int decimals)
{
    // The C locale gives ASCII digits and no group separator whatever the
    // user's language; only the separator is the user's.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = std::fabs(value) >= 1e15 ? c.toString(value, 'e', 14) : c.toString(value, 'f', decimals);
    text.replace(QLatin1Char('.'), QLatin1Char(UserDecimalSeparator()));
    return text;
}

void UseCNumbersInTheCLibrary()
{
    std::setlocale(LC_NUMERIC, "C");
}

QLocale UiLocale()
{
    if (SoftStatus.LanguageCode == QLatin1String("PLK"))
        return QLocale(QLocale::Polish, QLocale::Poland);
    if (SoftStatus.LanguageCode == QLatin1String("RUS"))
        return QLocale(QLocale::Russian, QLocale::Russia);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace ulk
