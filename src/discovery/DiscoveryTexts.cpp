/*
 * Formats device numbers, cradle charge states and the unopenable-cradle hint for the discovery
 * list.
 */
#include "DiscoveryTexts.h"

#include "Catalogue.h"

#include <QCoreApplication>

namespace ulk
{

QString DeviceNumText(std::uint16_t deviceNum)
{
    // Zero-padded to six digits: 65535 gives "065.535" and 7 gives "000.007".
    const QString digits = QStringLiteral("%1").arg(deviceNum, 6, 10, QLatin1Char('0'));
    return digits.left(3) + QLatin1Char('.') + digits.mid(3);
}

QString CradleStateText(std::uint8_t flags)
{
    if (!(flags & cradle::StateReported))
        return {};
    // A failed charge takes precedence over charging when both flags are set.
    if (flags & cradle::ChargeFailed)
        return QCoreApplication::translate("TFindForm", "Charge fail");
    if (flags & cradle::Charging)
        return QCoreApplication::translate("TFindForm", "Charge");
    return {};
}

QString UnopenableText(const QString &path, const QString &reason)
{
    // The arguments fill %1 with the path, %2 with the reason and %3 with the rules file name, in
    // that order.
    return QCoreApplication::translate("TFindForm",
                                       "The cradle %1 cannot be opened (%2). Install the udev rules file %3 "
                                       "and plug the cradle in again.")
        .arg(path, reason, QLatin1String(kCradleRulesFile));
}

} // namespace ulk
