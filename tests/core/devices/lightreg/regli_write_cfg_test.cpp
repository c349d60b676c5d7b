// The configuration values a regulator link may write: the names of the keys, the parameter list
// a device's version offers, the value lists by value type and the "<" jumps to rounder values.
#include "core/devices/lightreg/regli_write_cfg_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

class RegliWriteCfgTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Version 2 with R29 and three objects is the common ground, and a test passes only what it
    // varies. Firmware 300 lies below 304, where the name of mode 3 changes.
    static TRegliWriteCfgContext Context(int32_t version = 2, bool r29 = true, int32_t objects = 3) {
        TRegliWriteCfgContext ctx;
        ctx.SpecialVersion = version;
        ctx.Regli29Used = r29;
        ctx.ObjectCount = objects;
        ctx.FWVer = 300;
        return ctx;
    }
    static std::vector<std::string> Texts(const TRegliWriteCfgValues& v) {
        std::vector<std::string> out;
        for (const ComboListItem& item : v.Items) out.push_back(item.text);
        return out;
    }
    // The pointer reaches into the items of v, so it holds no longer than v does. A code missing
    // from the list gives null, which the level test uses to prove an absence.
    static const ComboListItem* Find(const TRegliWriteCfgValues& v, int data) {
        for (const ComboListItem& item : v.Items)
            if (item.data == data) return &item;
        return nullptr;
    }
    // The plain items with a sub-type, in list order.
    static std::vector<ComboListItem> Plain(const TRegliWriteCfgValues& v, uint32_t subType) {
        // The sub-type is bits 12-14 of the data. IsPlain is asked as well because a transmitter
        // item can carry a sub-type too: 0x20002C00 would otherwise count among the seconds,
        // 0x2000.
        std::vector<ComboListItem> out;
        for (const ComboListItem& item : v.Items)
            if (TRegliWriteCfgValues::IsPlain(item.data) && (item.data & 0x7000) == static_cast<int>(subType))
                out.push_back(item);
        return out;
    }
};

TEST_F(RegliWriteCfgTest, KeysAreNamedByTheirTable) {
    // A key without a name of its own is shown by its two parts, bits 16-21 and the low byte:
    // 0x20040008 gives 04 and 08, 0x303F00FF gives 3F and FF. 0x10C10C00 loses the bits 0x00C00C00
    // and is named as 0x10010000. Automatic setup covers 0x20040007 but not 0x20040008.
    const std::pair<uint32_t, const char*> names[] = {
        {0x20090000, "Min. level [%]"},
        {0x10120000, "Normal level (curve)"},
        {0x10070000, "Low level 2 [lx]"},
        {0x10260000, "Normal level 2 [%]"},
        {0x20040000, "Automatic setup"},
        {0x20040007, "Automatic setup"},
        {0x200E0000, "Dimm time"},
        {0, "-"},
        // Bits outside the key (measured, apply, sub-type, transmitter) do not change the name.
        {0x10C10C00, "Initial level [%]"},
        {0x20040008, "0x0408"},
        {0x20090001, "0x0901"},
        {0x10050000, "0x0500"},
        {0x303F00FF, "0x3FFF"},
    };
    for (auto [key, name] : names) EXPECT_EQ(TRegliWriteCfgTable::KeyName(key), name) << std::hex << key;
}

TEST_F(RegliWriteCfgTest, ParameterListFollowsTheVersionAndKeepsAStoredKey) {
    const auto keys = [](const std::vector<ComboListItem>& items) {
        std::vector<uint32_t> out;
        for (const ComboListItem& item : items) out.push_back(static_cast<uint32_t>(item.data));
        return out;
    };
    const auto v1 = TRegliWriteCfgTable::ParameterItems(1, 0);
    const auto v2 = TRegliWriteCfgTable::ParameterItems(2, 0);
    EXPECT_EQ(v1.front().text, "-");
    // Version 1 knows the link's own levels, curves and offset; version 2 adds the limits and times.
    EXPECT_EQ(v1.size(), 1u + 13u + 1u);
    EXPECT_EQ(v2.size(), 1u + 13u + 1u + 6u);
    const std::vector<uint32_t> k2 = keys(v2);
    EXPECT_EQ(std::count(k2.begin(), k2.end(), 0x10010000u), 1) << "each key once";
    const std::vector<uint32_t> k1 = keys(v1);
    EXPECT_EQ(std::find(k1.begin(), k1.end(), 0x20090000u), k1.end());
    EXPECT_EQ(k2.back(), 0x20040007u);

    // A stored key that the version does not offer is appended as the last item, its name wrapped
    // in ?( ), so the list still holds it. Version 2 offers the same key, and its list stays at 21
    // items.
    const auto stored = TRegliWriteCfgTable::ParameterItems(1, 0x20090000);
    EXPECT_EQ(stored.back().text, "?(Min. level [%])");
    EXPECT_EQ(static_cast<uint32_t>(stored.back().data), 0x20090000u);
    EXPECT_EQ(TRegliWriteCfgTable::ParameterItems(2, 0x20090000).size(), v2.size()) << "offered: not added";
}

TEST_F(RegliWriteCfgTest, TimeValuesBySubType) {
    const TRegliWriteCfgValues v = TRegliWriteCfgValues::Build(0x200E0000, Context());
    EXPECT_EQ(v.Type, TRegliWriteCfgType::Time);
    EXPECT_FALSE(v.ApplyOffered);
    // Transmitter items first: seconds and minutes, each as the state and its two bytes.
    ASSERT_GE(v.Items.size(), 6u);
    EXPECT_NE(v.Items[0].text.find(" >> x 1 s"), std::string::npos) << v.Items[0].text;
    // The code splits into the key's 0x20000000, the sub-type 0x2000 for seconds and the
    // transmitter bits 0x0C00.
    EXPECT_EQ(v.Items[0].data, 0x20002C00);
    EXPECT_NE(v.Items[3].text.find(" >> x 1 min"), std::string::npos) << v.Items[3].text;
    EXPECT_FALSE(TRegliWriteCfgValues::IsPlain(v.Items[5].data));
    EXPECT_TRUE(TRegliWriteCfgValues::IsPlain(v.Items[6].data));

    const auto seconds = Plain(v, 0x2000);
    const auto minutes = Plain(v, 0x3000);
    const auto codes = Plain(v, 0);
    ASSERT_EQ(seconds.size(), 256u);
    ASSERT_EQ(minutes.size(), 256u);
    ASSERT_EQ(codes.size(), 256u);
    EXPECT_EQ(seconds.front().text, "Permanently");
    EXPECT_EQ(minutes.front().text, "Permanently");
    EXPECT_EQ(codes.front().text, "Permanently");
    // Each block runs from 255 down to 0, so value 30 sits at index 225.
    const auto text = [](const std::vector<ComboListItem>& list, int value) { return list[255 - value].text; };
    EXPECT_EQ(text(seconds, 30), "30 s");
    EXPECT_EQ(text(seconds, 90), "1:30");
    EXPECT_EQ(text(minutes, 2), "2:00");
    EXPECT_EQ(text(minutes, 90), "1:30:00");
    // RegliTimeText gives "1 min" for this code; these lists write 1:00, and for code 0 they write
    // "0 s" instead of "- s".
    EXPECT_EQ(text(codes, 21), "1:00") << "the time code of one minute";
    EXPECT_EQ(text(codes, 0), "0 s");
}

TEST_F(RegliWriteCfgTest, OffsetValuesWithAndWithoutTheFixedItems) {
    for (const bool r29 : {false, true}) {
        SCOPED_TRACE(r29);
        const TRegliWriteCfgValues v = TRegliWriteCfgValues::Build(0x10040000, Context(1, r29));
        const auto plain = Plain(v, 0);
        // Codes 100 to 0 for plus and 0x80 to 0x80 + 100 for minus make 2 * 101 = 202; R29 adds
        // the two fixed items at the end.
        ASSERT_EQ(plain.size(), r29 ? 204u : 202u);
        // Bit 7 is the sign and the low seven bits count half percents, so 100 reads +50.0 % and
        // 0x80 is a minus zero with an item of its own.
        EXPECT_EQ(plain[0].data, 0x10000000 | 100);
        EXPECT_EQ(plain[0].text, "+50.0 %");
        EXPECT_EQ(plain[100].text, "+0.0 %");
        EXPECT_EQ(plain[101].text, "-0.0 %");
        EXPECT_EQ(plain[101].data, 0x10000000 | 0x80);
        EXPECT_EQ(plain[201].data, 0x10000000 | 0x80 | 100);
        if (r29) {
            EXPECT_EQ(plain[202].text, "Fix: Min. level");
            EXPECT_EQ(plain[202].data & 0xFF, 254);
            EXPECT_EQ(plain[203].text, "Fix: 0.0 %");
        }
        // Version 1 has no transmitter row for the offset.
        EXPECT_TRUE(std::all_of(v.Items.begin(), v.Items.end(), [](const ComboListItem& i) {
            return TRegliWriteCfgValues::IsPlain(i.data);
        }));
    }
    const TRegliWriteCfgValues v2 = TRegliWriteCfgValues::Build(0x10040000, Context(2));
    EXPECT_NE(v2.Items[0].text.find(" >> V-100 (-50%..+50%)"), std::string::npos) << v2.Items[0].text;
}

TEST_F(RegliWriteCfgTest, CurvesOfTheRegulatorsTheDeviceHas) {
    struct Case {
        int32_t objects;
        std::vector<int> values;
    };
    // In these cases each object beyond three is a regulator: 4 gives one, 5 two, 7 four. A
    // regulator has two curves, even for normal and odd for low, and the highest regulator comes
    // first; value 6 is curve 6 / 2 + 1 = 4.
    const Case cases[] = {{4, {0, 1}}, {5, {2, 3, 0, 1}}, {7, {6, 7, 4, 5, 2, 3, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects);
        const TRegliWriteCfgValues v = TRegliWriteCfgValues::Build(0x10120000, Context(1, true, c.objects));
        std::vector<int> values;
        for (const ComboListItem& item : v.Items) values.push_back(item.data & 0xFF);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(v.Items.back().text, "Curve 1 - low");
        EXPECT_EQ(v.Items.front().text, "Curve " + std::to_string(c.values.front() / 2 + 1) + " - normal");
    }
}

TEST_F(RegliWriteCfgTest, LevelListsAndTheirSpecialItems) {
    // The half percents below are written with this separator from the program context, so it is
    // set before the lists are built.
    Ctx().decimalSeparator = ',';
    TRegliWriteCfgContext ctx = Context(2, true);
    ctx.Features = lf2FourLR;
    const TRegliWriteCfgValues level = TRegliWriteCfgValues::Build(0x10010000, ctx);
    EXPECT_TRUE(level.ApplyOffered);
    EXPECT_EQ(level.Items[0].text, "The measured value");
    EXPECT_EQ(level.Items[0].data, 0x10800000);
    EXPECT_FALSE(TRegliWriteCfgValues::IsPlain(level.Items[3].data)) << "three transmitter items";
    // Index 4 follows the measured value and the three transmitter items; 215 is 208 + 7, the
    // second output of the fourth regulator.
    EXPECT_EQ(level.Items[4].data, 0x10000000 | 215) << "outputs of four regulators lead the levels";
    EXPECT_EQ(level.Items[4 + 8].text, "100 %");
    EXPECT_EQ(level.Items.size(), 4u + 8u + 201u) << "rows of the same values give them once";

    ctx.Features = 0;
    const TRegliWriteCfgValues min = TRegliWriteCfgValues::Build(0x20090000, ctx);
    EXPECT_EQ(Find(min, 0x20000000 | 208), nullptr) << "no output items for the minimum level";
    EXPECT_EQ(TRegliWriteCfgValues::Build(0x10010000, ctx).Items.size(), 4u + 2u + 201u) << "one regulator's outputs";

    const TRegliWriteCfgValues max = TRegliWriteCfgValues::Build(0x200A0000, ctx);
    // Sub-type 0x4000 counts plain half percents: 0x47 is 71, or 35.5 %.
    ASSERT_NE(Find(max, 0x20004000 | 0x47), nullptr);
    EXPECT_EQ(Find(max, 0x20004000 | 0x47)->text, "35,5 %");
    // Without a sub-type, codes from 0x80 up are shifted by 55 half percents: 128 - 55 = 73 gives
    // 36.5 %, and 255 - 55 = 200 gives 100 %.
    EXPECT_EQ(Find(max, 0x20000000 | 0x80)->text, "36,5 %") << "codes above 127 from 73 on";
    EXPECT_EQ(Find(max, 0x20000000 | 0xFF)->text, "100 %");

    const TRegliWriteCfgValues lux = TRegliWriteCfgValues::Build(0x10020000, Context(1));
    // Version 1 has no transmitter items here, so the codes start right after the measured value:
    // 248 - 16 + 1 = 233.
    EXPECT_EQ(lux.Items.size(), 1u + 233u) << "measured value and codes 248..16";
    EXPECT_EQ(lux.Items[1].data & 0xFF, 248);
    EXPECT_EQ(lux.Items.back().data & 0xFF, 16);
    EXPECT_NE(lux.Items.back().text.find(" lx"), std::string::npos);

    ctx.FWVer = 304;
    const TRegliWriteCfgValues modes = TRegliWriteCfgValues::Build(0x20040007, ctx);
    EXPECT_EQ(modes.Items.back().text, "0: Full automatic");
    EXPECT_EQ(Find(modes, 0x20000000 | 3)->text, "3: Automatic dimm");
    ctx.FWVer = 303;
    // The list built here is a temporary that lives until the comparison ends, so the text behind
    // the pointer from Find still exists when it is read.
    EXPECT_EQ(Find(TRegliWriteCfgValues::Build(0x20040007, ctx), 0x20000000 | 3)->text, "3: Automatic dimm reserve");
}

TEST_F(RegliWriteCfgTest, TransmitterItemsNameThePanelsCondition) {
    TRegliWriteCfgContext ctx = Context(2);
    // This function gives a text only for -1, so the word Below in the items shows that the
    // builder asked for the condition by that number.
    ctx.SensText = [](int32_t n) { return n == -1 ? std::string("Below") : std::string(); };
    ctx.SensInputType = 0x100;
    const TRegliWriteCfgValues lux = TRegliWriteCfgValues::Build(0x10020000, ctx);
    EXPECT_EQ(lux.Items[1].text, "From the transmitter: Below (0-255) >> x 10 lux");
    EXPECT_EQ(lux.Items[2].text, "From the transmitter: Below - highest byte (0-255) >> x 10 lux");
    EXPECT_EQ(lux.Items[3].text, "From the transmitter: Below - lowest byte (0-255) >> x 10 lux");
    // Input type 0x0F narrows the range to 0-15, and with no SensText set the item falls back to a
    // general name.
    ctx.SensInputType = 0x0F;
    ctx.SensText = nullptr;
    EXPECT_EQ(TRegliWriteCfgValues::Build(0x10020000, ctx).Items[1].text,
              "From the transmitter: its value (0-15) >> x 10 lux")
        << "a button transmitter's state";
}

TEST_F(RegliWriteCfgTest, RounderJumps) {
    // The time list's plain codes: jump down to the next of 118, 95, 75, 65, 47 and 0.
    // The seconds, which follow the six transmitter items, jump alike.
    const TRegliWriteCfgValues times = TRegliWriteCfgValues::Build(0x200E0000, Context(2));
    ASSERT_EQ(times.Items.size(), 6u + 3u * 256u);
    // Code 255 stands at index 6 and code 118 at 143. The comparison takes the low byte only, so
    // the pair 0 to 118 fixes the value reached but not the block it lies in. A code that is
    // itself a stop moves on, as 118 goes to 95.
    const auto timeIndex = [](int code) { return 6 + 255 - code; };
    const std::pair<int, int> timeSteps[] = {{255, 118}, {119, 118}, {118, 95}, {100, 95}, {95, 75},
                                             {75, 65},   {65, 47},   {48, 47},  {47, 0},   {30, 0},
                                             {0, 118}};
    for (auto [from, to] : timeSteps)
        EXPECT_EQ(times.Items[static_cast<size_t>(times.Rounder(timeIndex(from)))].data & 0xFF, to) << from;

    const TRegliWriteCfgValues lux = TRegliWriteCfgValues::Build(0x10020000, Context(1));
    const auto luxIndex = [](int code) { return 1 + 248 - code; };
    const std::pair<int, int> luxSteps[] = {{248, 192}, {193, 192}, {192, 176}, {176, 160}, {160, 153},
                                            {153, 84},  {100, 84},  {84, 16},   {16, -1}};
    for (auto [from, to] : luxSteps) {
        const int at = lux.Rounder(luxIndex(from));
        // The -1 marks the step with no lower stop left: 16 is the last item, so the jump wraps to
        // index 0.
        if (to < 0) {
            EXPECT_EQ(at, 0) << "after the last item the first (the measured value)";
        } else {
            EXPECT_EQ(lux.Items[static_cast<size_t>(at)].data & 0xFF, to) << from;
        }
    }
    EXPECT_EQ(lux.Rounder(0), 1) << "from the measured value to the first plain item";
    EXPECT_EQ(lux.Rounder(-1), 0) << "nothing chosen";

    // Other types step on a grid of quarters from the first plain item: 201 levels after 1 item.
    const TRegliWriteCfgValues level = TRegliWriteCfgValues::Build(0x10010000, Context(1, false));
    ASSERT_EQ(level.Items.size(), 202u);
    // Stops lie 50 apart, as (201 - 1) / 4 = 50: 1, 51, 101, 151 and 201. Index 50 goes to 51, 51
    // itself goes on to 101, and the last item wraps to 0.
    const std::pair<int, int> gridSteps[] = {{0, 1}, {1, 51}, {2, 51}, {50, 51}, {51, 101}, {151, 201}, {190, 201}, {201, 0}};
    for (auto [from, to] : gridSteps) EXPECT_EQ(level.Rounder(from), to) << from;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
