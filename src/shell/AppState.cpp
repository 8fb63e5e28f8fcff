/*
 * Holds the process-wide start-up state: the SoftStatus global and one lazily created TAppOptions,
 * plus the parser that derives options from the command-line parameters.
 */
#include "AppState.h"

TSoftStatus SoftStatus;

TAppOptions &AppOptions()
{
    static TAppOptions options;
    return options;
}

TAppOptions ParseCommandLine(const QStringList &parameters)
{
    TAppOptions o;
    // Without "/manufacturing", opManufact stays true and only the letters after "/MODE:" switch
    // gas views on; for example, "/MODE:ce" shows CO and H2S only. With "/manufacturing", every
    // view is switched on below, whatever /MODE gave.
    o.opManufact = true;
    o.opShowCH4 = o.opShowCO2 = o.opShowCO = o.opShowO2 = o.opShowH2S = false;
    for (const QString &p : parameters) {
        if (p == QLatin1String("/manufacturing")) {
            o.opManufact = false;
            continue;
        }
        if (p.size() >= 7 && p.startsWith(QLatin1String("/MODE:"), Qt::CaseSensitive)) {
            o.opShowCH4 = false;
            for (qsizetype i = 6; i < p.size(); ++i) {
                switch (p.at(i).unicode()) {
                case 'a':
                    o.opShowCH4 = true;
                    break;
                case 'b':
                    o.opShowCO2 = true;
                    break;
                case 'c':
                    o.opShowCO = true;
                    break;
                case 'd':
                    o.opShowO2 = true;
                    break;
                case 'e':
                    o.opShowH2S = true;
                    break;
                default:
                    break;
                }
            }
        }
    }
    if (!o.opManufact)
        o.opShowCH4 = o.opShowCO2 = o.opShowCO = o.opShowO2 = o.opShowH2S = true;
    return o;
}
