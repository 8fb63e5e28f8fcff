/*
 * Fills one coefficient table of the preset state with a built-in set of default values, chosen by
 * an enumerator. Each set names the table it fills and lists its rows as text. ApplyDefaultSet
 * writes the four fixed rows first and then the set's rows, replacing whatever the table held.
 */
#include "PresetState.h"

#include <array>

namespace ulk
{

namespace
{

// A built-in set: the coefficient table it fills and its rows after the fixed ones, kept as text.
struct DefaultSet {
    TPresetCoefTable Table;
    std::vector<const char *> Rows; // from dT on; rows 0 to 4 are fixed
};

// Every set begins TarOfs "0", TarAmp "1", InitOfs "0", InitAmp "1".
const std::array<const char *, 4> kFixedRows{"0", "1", "0", "1"};

const DefaultSet &SetOf(TDefaultCoefSet s)
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The O2 sets have 15 rows, which makes 19 with the fixed ones.
    static const DefaultSet o2_4oxv{pcO2,
                                    {"0.77703732252121", "-0.23121652007103", "0.0144705157727003",
                                     "-1.0582739378151E-6", "3.63133030589768E-11", "1.04209804534912",
                                     "-0.00235551921650767", "1.10931923700264E-5", "0", "14", "180", "4",
                                     "3", "1.6", "0"}};
    static const DefaultSet o2_a3{pcO2,
                                  {"0.77703732252121", "-0.5771", "0.016", "0", "0", "1.096", "-0.004",
                                   "4.0E-5", "0", "14", "180", "4", "3", "1.6", "0"}};
    static const DefaultSet o2_s4ox{pcO2,
                                    {"0.77703732252121", "-0.37", "0.0152", "-1E-6", "0", "1.05", "-0.00312",
                                     "0.000022", "0", "14", "20", "4", "3", "1.6", "0"}};
    // The CO and H2S sets have 10 rows, which makes 14 with the fixed ones.
    static const DefaultSet co_coaf{pcCO,
                                    {"4.40000009536743", "-808.231994628906", "1.58167004585266",
                                     "1.07820999622345", "-0.00484191998839378", "4.09585009037983E-5", "0",
                                     "1.00637996196747", "-0.0145153002813458", "-0.00174914998933673"}};
    static const DefaultSet co_zm4co{pcCO,
                                     {"6.5", "-988.039001464844", "1.93808996677399", "1.07820999622345",
                                      "-0.00484191998839378", "4.09585009037983E-5", "0", "1.00637996196747",
                                      "-0.0145153002813458", "-0.00174914998933673"}};
    static const DefaultSet co_zm4dt{pcCO,
                                     {"6.5", "-1210", "2.31", "1.268", "-0.02171", "0.0005492", "-5.62E-6",
                                      "3.111", "-0.2282", "0.005304"}};
    static const DefaultSet h2s_zm4dt{pcH2S,
                                      {"5.4", "-97.2", "0.19", "1.123", "-0.008903", "0.000169",
                                       "-0.000002197", "-0.3486", "0.01061", "0.0001326"}};
    // H2S_ZM4DT breaks out to the return after the switch, and that return also serves any value
    // not listed.
    switch (s) {
    case TDefaultCoefSet::O2_4OXV:
        return o2_4oxv;
    case TDefaultCoefSet::O2_O2A3:
        return o2_a3;
    case TDefaultCoefSet::O2_S4OX:
        return o2_s4ox;
    case TDefaultCoefSet::CO_COAF:
        return co_coaf;
    case TDefaultCoefSet::CO_ZM4CO:
        return co_zm4co;
    case TDefaultCoefSet::CO_ZM4DT:
        return co_zm4dt;
    case TDefaultCoefSet::H2S_ZM4DT:
        break;
    }
    return h2s_zm4dt;
}

} // namespace

void TPresetState::ApplyDefaultSet(TDefaultCoefSet s)
{
    const DefaultSet &set = SetOf(s);
    // The table is picked by the set's gas, not by the caller.
    std::vector<QString> &rows = Coef(set.Table);
    // The table is replaced, not merged: earlier rows are dropped, and the new length is 4 plus
    // the set's rows, e.g. 4 + 15 = 19 for an O2 set.
    rows.clear();
    for (const char *t : kFixedRows)
        rows.push_back(QLatin1String(t));
    for (const char *t : set.Rows)
        rows.push_back(QLatin1String(t));
}

} // namespace ulk
