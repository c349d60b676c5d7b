// Every number the regulator pages and the light curves show carries the program's decimal
// separator, also those of the fixed lists: none keeps a comma of its own beside the points of the
// rest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/program_context.h"
#include "core/setup/curve_values.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

TLuvo2RegliCaps SecondLayout() {
    TLuvo2RegliCaps caps;
    caps.Regli2Used = true;
    caps.NewLayout = true;
    caps.PocetRegli = 2;
    caps.VerzeSlave = 90;
    return caps;
}

struct ShownText {
    const char* what;
    std::function<std::string()> text;
    const char* withPoint;  // as shown with '.' as the separator; with ',' every '.' is a comma
};

}  // namespace

TEST(RegliDecimalSeparator, EveryTextTakesTheProgramsSeparator) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    const std::vector<ShownText> texts = {
        {"hysteresis 2.5 %", [] { return RegliHysteresisItems(SecondLayout()).back().text; }, "2.5 %"},
        {"step period 0.5 s", [] { return RegliStepItems().back().text; }, "0.5 s"},
        {"maximum level 36.5 %", [] { return RegliMaxLevelItems().back().text; }, "36.5 %"},
        {"first layout hysteresis", [] { return LuvoHysteresisItems(true).front(); }, "2.5"},
        {"first layout step", [] { return LuvoStepItems().front(); }, "0.5"},
        {"level 1", [] { return LevelToPercentText(1); }, "0.5 %"},
        {"percent text of 1", [] { return LngPercentText(1, 0); }, "1.0 %"},
        {"light curve output 2", [] { return CurveLevelText(2); }, "1.0 %"},
        {"curve editor output", [] { return CurveNumberText(32.5); }, "32.5"},
        {"light factor", [] { return LightFactorText(1); }, "1.000 x"},
    };
    for (const char separator : {'.', ','}) {
        Ctx().decimalSeparator = separator;
        for (const ShownText& t : texts) {
            std::string expected = t.withPoint;
            for (char& c : expected)
                if (c == '.') c = separator;
            EXPECT_EQ(t.text(), expected) << t.what << " with '" << separator << "'";
        }
    }
}

}  // namespace VORNA_UNITY_ID
