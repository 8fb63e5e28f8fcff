/*
 * Holds the battery table's rows and decides when an answer fills one. Row 1 starts empty and is
 * filled by the first qualifying answer; each later qualifying answer appends a row. The
 * constructor leaves the remembered status and state at 0, so a first answer with status 0 and
 * state 0 fills no row.
 */
#include "BattTable.h"

#include "TextHelpers.h"

namespace ulk::diag
{

const char *const kBattHeads[kBattColumns] = {
    QT_TRANSLATE_NOOP("TBattDbgTab", "Time"),      QT_TRANSLATE_NOOP("TBattDbgTab", "Sec"),
    QT_TRANSLATE_NOOP("TBattDbgTab", "Ch state"),  QT_TRANSLATE_NOOP("TBattDbgTab", "Flags"),
    QT_TRANSLATE_NOOP("TBattDbgTab", "Real cap"),  QT_TRANSLATE_NOOP("TBattDbgTab", "Cap"),
    QT_TRANSLATE_NOOP("TBattDbgTab", "Aver curr"), QT_TRANSLATE_NOOP("TBattDbgTab", "Curr"),
    QT_TRANSLATE_NOOP("TBattDbgTab", "Volt"),      QT_TRANSLATE_NOOP("TBattDbgTab", "WTime")};

TBattTable::TBattTable(const TBattRow &heads) : FRows{heads, TBattRow{}} {}

void TBattTable::Reset(const TBattRow &heads)
{
    FOldStatus = -1;
    FOldState = -1;
    FSecTime = 0;
    FAddRequest = false;
    FRows.assign({heads, TBattRow{}});
}

// The Sec column shows how many answers came before this one: the first answer reads "0", because
// the counter rises only after the row is built. Currents get 3 decimals and voltage 2.
bool TBattTable::OnAnswer(const TBattDbgInfo &info, const std::string &timeText, const std::string &stateName)
{
    bool filled = false;
    if (info.Status != FOldStatus || info.State != FOldState || FAddRequest) {
        FAddRequest = false;
        FOldStatus = info.Status;
        FOldState = info.State;
        // Row 1 is still empty only until the first row is filled, so this test appends from the
        // second filled row on.
        if (!FRows[1][0].empty())
            FRows.emplace_back();
        FRows.back() = TBattRow{timeText,
                                std::to_string(FSecTime),
                                stateName,
                                FlagLetters(info.Status),
                                std::to_string(info.RealCap),
                                std::to_string(info.Cap),
                                FloatToStrDot(info.AverCurr, 3),
                                FloatToStrDot(info.Curr, 3),
                                FloatToStrDot(info.Volt, 2),
                                WorkTimeText(info.WorkTime)};
        filled = true;
    }
    ++FSecTime;
    return filled;
}

} // namespace ulk::diag
