// The service rows every regulator family shows alike: the PIR grid from the PIR state (bits,
// trimmers, time to off by layout, the diagnostic word), the light state's rows, the correction
// shares and the off-time texts.
#include "core/devices/lightreg/regli_service_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/lightreg/light_corr.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Rows are counted from 1 here, while the vectors in the tests count from 0. at() throws for a
// missing row, so a shortened grid fails the test instead of reading past the end.
std::string Value(const Bytes& state, size_t row, TPirServiceEnv env = {}) {
    return PirServiceRows(state, env).at(row - 1).Value;
}

TEST(RegliServiceRowsTest, PirBitsAndTrimmersFromTheState) {
    // Bytes 0 and 1 hold the flag bits, bytes 2 to 4 the three trimmers and byte 5 the time to
    // off.
    const Bytes s = {0x88, 0xD5, 64, 200, 7, 0};
    const std::vector<TServiceRow> rows = PirServiceRows(s, {});
    // Has to stop the test on a mismatch, because the loop below indexes rows by the expected
    // list.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPirServiceRows));
    const std::vector<std::pair<std::string, std::string>> want = {
        {"PIR - BPIR", "1"},           {"PIR - PIR_S", "1"},
        {"PIR - PIR_S0,1,2", "1,0,1"},  {"PIR - PIR_OV", "0"},
        {"PIR - EPIR0,1,2", "1,0,1"},   {"PIR - NOSEN", "1"},
        {"PIR - Trimer TIME", "64  (0-127)"}, {"PIR - Trimer Light", "200  (0-255)"},
        {"PIR - Trimer MODE", "7  (0-255)"},  {"PIR - Time to OFF", "0 ==> OFF "},
    };
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(rows[i].Name, want[i].first);
        EXPECT_EQ(rows[i].Value, want[i].second) << rows[i].Name;
    }
}

TEST(RegliServiceRowsTest, TimeToOffByLayout) {
    TPirServiceEnv seconds;
    seconds.SecondsLayout = true;
    // In the seconds layout byte 5 is the number of seconds itself. 255 means more than 254, and 0
    // is OFF in this layout as well as in the table layout.
    EXPECT_EQ(Value({0, 0, 0, 0, 0, 30}, 10, seconds), "30 ==> 30 s");
    EXPECT_EQ(Value({0, 0, 0, 0, 0, 255}, 10, seconds), "255 ==> > 254 s");
    EXPECT_EQ(Value({0, 0, 0, 0, 0, 0}, 10, seconds), "0 ==> OFF ");
    // A time-table code: not its own number of seconds.
    const std::string coded = Value({0, 0, 0, 0, 0, 100}, 10);
    // Only the frame of the text is checked: it starts with the raw code, ends in seconds, and the
    // number between is not the code itself.
    EXPECT_EQ(coded.rfind("100 ==> ", 0), 0u) << coded;
    EXPECT_NE(coded, "100 ==> 100 s");
    EXPECT_EQ(coded.substr(coded.size() - 2), " s");
    EXPECT_EQ(Value({0, 0, 0, 0, 0}, 10, seconds), "?");
}

TEST(RegliServiceRowsTest, ShortStatesShowQuestionMarks) {
    const std::vector<TServiceRow> rows = PirServiceRows({0x80}, {});
    EXPECT_EQ(rows[0].Value, "1");
    // One byte is enough for the first row. Row index 1 is left out of the check; from index 2 on
    // the rows need later bytes and must show "?" rather than a zero.
    for (size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(rows[i].Value, "?") << rows[i].Name;
}

TEST(RegliServiceRowsTest, DiagnosticWordRows) {
    TPirServiceEnv env;
    env.SecondsLayout = true;
    env.Diagnostics = true;
    struct Case {
        Bytes Word;  // bytes 6-9, little-endian
        std::string Ident, Led, DiagTx, KindName, Kind;
    };
    // Byte 6 is split: 0x31 has 3 in its upper half and kind 1 below, shown as 30 because that
    // kind counts in tens, while the other kinds show the plain number. Bit 3, set in 0x58, gives
    // "aktivni". Bytes 8 and 9 make a number, 0x012C being 300, and only 0xFFFF is shown as
    // ">65000".
    const std::vector<Case> cases = {
        {{0x31, 12, 0x2C, 0x01}, "12", "300", "-", "PirInitMaxTime [s]", "30"},
        {{0x58, 0, 0xFF, 0xFF}, "0", ">65000", "aktivni", "OnUpDown [vzorky]", "5"},
        {{0x02, 1, 0xFE, 0xFF}, "1", "65534", "-", "xx2", "0"},
        {{0x73, 0, 0, 0}, "0", "0", "-", "xx3", "7"},
    };
    for (const Case& c : cases) {
        Bytes s = {0, 0, 0, 0, 0, 5};
        s.insert(s.end(), c.Word.begin(), c.Word.end());
        const std::vector<TServiceRow> rows = PirServiceRows(s, env);
        EXPECT_EQ(rows[10].Value, c.Ident);
        EXPECT_EQ(rows[11].Value, c.Led);
        EXPECT_EQ(rows[12].Value, c.DiagTx);
        EXPECT_EQ(rows[13].Name, c.KindName);
        EXPECT_EQ(rows[13].Value, c.Kind);
    }
    // Without the diagnostic word (other device or firmware) the rows say nothing is known.
    const Bytes s = {0, 0, 0, 0, 0, 5, 0x31, 12, 0x2C, 0x01};
    EXPECT_EQ(PirServiceRows(s, {}).at(10).Value, "?");
    // The flag alone is not enough: with only the first byte of the word present, a row that needs
    // a later byte still shows "?".
    EXPECT_EQ(PirServiceRows({0, 0, 0, 0, 0, 5, 0x31}, env).at(11).Value, "?");
}

TEST(RegliServiceRowsTest, LightStateRows) {
    // One byte feeds both texts: the upper half names the sensors from bit 7 down to bit 4, the
    // lower half is the state in decimal and hex. S0 comes last and has no comma, so 0x20 alone
    // leaves "S1," with one.
    EXPECT_EQ(LightSensorsRowText(0xF5), "NOSEN! S2,S1,S0");
    EXPECT_EQ(LightSensorsRowText(0x20), "S1,");
    EXPECT_EQ(LightSensorsRowText(0x00), "");
    EXPECT_EQ(LightCStateRowText(0xF5), "5 0x5");
    EXPECT_EQ(LightCStateRowText(0x0C), "12 0xC");
}

TEST(RegliServiceRowsTest, LightCorrRowsPickTheShares) {
    TLIGHTCORRREC corr{};
    // Every share gets its own index as value, so a row that picks a wrong one can be told apart.
    // The expected texts come from LightCorrText, which means the choice and order of the shares
    // are tested, not the number format.
    for (size_t i = 0; i < corr.LightSingle.size(); ++i) corr.LightSingle[i] = static_cast<float>(i);
    const std::vector<TServiceRow> rows = LightCorrServiceRows(corr);
    ASSERT_EQ(rows.size(), 5u);
    const int32_t indexes[] = {7, 8, 14, 9, 15};
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].Value, LightCorrText(corr, indexes[r], true));
    EXPECT_EQ(rows[0].Name, "KKP: LSm * CORR3");
    EXPECT_EQ(rows[4].Name, "KKBP/ActLigth [%]");
}

TEST(RegliServiceRowsTest, OffTimeSteps) {
    // A step is half a second, so 31 gives 15,5 s, with a decimal comma. Steps 2 to 31 have a
    // text; 1 and 32, just outside, give an empty one.
    EXPECT_EQ(PirOffTimeStepText(2), "1,0 s");
    EXPECT_EQ(PirOffTimeStepText(3), "1,5 s");
    EXPECT_EQ(PirOffTimeStepText(31), "15,5 s");
    EXPECT_EQ(PirOffTimeStepText(1), "");
    EXPECT_EQ(PirOffTimeStepText(32), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
