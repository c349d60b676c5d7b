/*
 * Checks how an openHAB item is turned into text lines and read back. The tag chooses between two
 * forms: OHI holds the fields separated by tabs for the configuration, and OHILINE holds one line
 * of an items file, with bindings written out and unusable items commented out. Encoding is
 * compared with exact texts, and decoding is checked for the fields it sets, the result it returns
 * and what it leaves alone when a line is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/devices/gateways/sbcgate_openhab_item.h"

namespace VORNA_UNITY_ID {

namespace {

// The two numbers are the PID to read and the PID to write, 0 meaning none. A name or action of
// "*" asks the encoder to make one from them.
TOPENHABITEM Item(bool enabled, uint16_t rd, uint16_t wr, const char* type, const char* name, const char* text = "",
                  const char* icon = "", const char* groups = "", const char* actions = "") {
    TOPENHABITEM item;
    item.Config(enabled, rd, wr, type, name, text, icon, groups, actions);
    return item;
}

TEST(SbcgateOpenhabItemTest, ItemsFileLines) {
    // A made name takes the read PID, or the write PID if there is no other, and ends in R, W or
    // RW: 30001 and 30002 give PID30001RW. A disabled item, or one lacking its type or name, is
    // put between comment marks, so the line stays in the file without effect.
    const struct {
        const char* what;
        TOPENHABITEM item;
        const char* expected;
    } cases[] = {
        {"plain item", Item(true, 0, 0, "Number", "Temp", "Teplota [%.1f °C]", "temperature", "gAll", "mqtt=x"),
         "Number  Temp       \"Teplota [%.1f °C]\"  <temperature>  (gAll)  {mqtt=x}"},
        {"disabled item", Item(false, 20000, 0, "Number", "Temp", "T"), "/*Number  Temp       \"T\"*/"},
        {"no item type", Item(true, 0, 0, "", "Temp"), "/*  Temp*/"},
        {"no name", Item(true, 0, 0, "Switch", ""), "/*Switch  */"},
        {"read binding", Item(true, 20000, 0, "Number", "*", "", "", "", "*"),
         "Number  PID20000R  {exec=\"<[/etc/bexgate/qzcmd@@-bRrP@@20000:10000:]\"}"},
        {"switch reads and writes", Item(true, 30001, 30002, "Switch", "*", "", "", "", "*"),
         "Switch  PID30001RW  {exec=\"<[/etc/bexgate/qzcmd@@-bRrP@@30001:10000:], "
         ">[ON:/etc/bexgate/qzcmd@@-bWwP@@30002@@-V@@1:10000:], "
         ">[OFF:/etc/bexgate/qzcmd@@-bWwP@@30002@@-V@@0:10000:]\"}"},
        {"write-only switch", Item(true, 0, 30002, "Switch", "*", "", "", "", "*"),
         "Switch  PID30002W  {exec=\", >[ON:/etc/bexgate/qzcmd@@-bWwP@@30002@@-V@@1:10000:], "
         ">[OFF:/etc/bexgate/qzcmd@@-bWwP@@30002@@-V@@0:10000:]\"}"},
        {"write-only dimmer carries no binding", Item(true, 0, 20002, "Dimmer", "*", "", "", "", "*"),
         "Dimmer  PID20002W"},
        {"named item keeps its name", Item(true, 30001, 30002, "Switch", "Light", "", "", "", "*"),
         "Switch  Light  {exec=\"<[/etc/bexgate/qzcmd@@-bRrP@@30001:10000:], "
         ">[ON:/etc/bexgate/qzcmd@@-bWwP@@30002@@-V@@1:10000:], "
         ">[OFF:/etc/bexgate/qzcmd@@-bWwP@@30002@@-V@@0:10000:]\"}"},
        {"no PIDs", Item(true, 0, 0, "Group", "*"), "Group  Groupx"},
        {"line break in a text", Item(true, 0, 0, "String", "S", "a\nb"), "String  S       \"a b\""},
    };
    for (const auto& c : cases) {
        std::string line = "old";
        // The result is -1 for this tag even though the line is written, so it is no sign of
        // failure here; the old content is replaced, not appended to.
        EXPECT_EQ(c.item.EncodeTSVLine(line, "OHILINE"), -1) << c.what;
        EXPECT_EQ(line, std::string("OHILINE\t") + c.expected) << c.what;
    }
}

TEST(SbcgateOpenhabItemTest, ConfigurationLineRoundTrip) {
    const TOPENHABITEM item =
        Item(true, 20000, 20001, "Dimmer", "RF123456t2c", "Vystup č.1 [%d %%]", "slider", "", "*");
    std::string line;
    // The result counts the fields, tag included. The empty groups field keeps its tab, so the
    // actions stay in the tenth place, and "*" is stored as it is instead of being written out.
    EXPECT_EQ(item.EncodeTSVLine(line, "OHI"), 10);
    EXPECT_EQ(line, "OHI\t1\t20000\t20001\tDimmer\tRF123456t2c\tVystup č.1 [%d %%]\tslider\t\t*");

    TOPENHABITEM read;
    EXPECT_EQ(read.DecodeTSVLine(line), 20000);
    std::string again;
    read.EncodeTSVLine(again, "OHI");
    EXPECT_EQ(again, line);

    // A tag the item does not know gives -1 as well, but here the line is emptied.
    EXPECT_EQ(item.EncodeTSVLine(line, "OHSM"), -1);
    EXPECT_EQ(line, "");
}

TEST(SbcgateOpenhabItemTest, ConfigurationLineDecodingRefusesBadLines) {
    // The tag must match in case and the second field must be 0 or 1. A refused line leaves the
    // item as it was, which the kept name and PID show.
    for (const char* bad : {"", "OHI", "OHI\t2", "OHI\t-1", "OHI\tx", "OHI\t\t1", "PID\t1\t1", "ohi\t1"}) {
        TOPENHABITEM item = Item(true, 5, 6, "Number", "keep");
        EXPECT_EQ(item.DecodeTSVLine(bad), -1) << bad;
        EXPECT_EQ(item.Name, "keep") << bad;
        EXPECT_EQ(item.PIDRD, 5) << bad;
    }
    TOPENHABITEM item;
    // The result is the read PID, so 0 is a line accepted without one, unlike the -1 of a refusal.
    // 99999 does not fit and becomes 0, while 0x10 is read as hexadecimal 16.
    EXPECT_EQ(item.DecodeTSVLine("OHI\t0\t99999\t0x10"), 0) << "no PID beyond 16 bits";
    EXPECT_FALSE(item.Enabled);
    EXPECT_EQ(item.PIDWR, 16);
    EXPECT_EQ(item.ItemType, "//") << "a line without item type";
    EXPECT_EQ(item.Name, "");
}

TEST(SbcgateOpenhabItemTest, ItemsFileLinesAreReadBack) {
    const struct {
        const char* what;
        const char* line;
        // One less than the number of parts found: type, name and icon give 2 although the text is
        // missing, a type alone gives 0, and nothing at all gives -1.
        int32_t parts;
        bool enabled;
        const char* type;
        const char* name;
        const char* text;
        const char* icon;
        const char* groups;
        const char* actions;
    } cases[] = {
        {"all parts", "OHILINE\tNumber  Temp       \"Teplota [%.1f °C]\"  <temperature>  (gA,gB)  {exec=\"<[x:1:]\"}",
         5, true, "Number", "Temp", "Teplota [%.1f °C]", "temperature", "gA,gB", "exec=\"<[x:1:]\""},
        {"comment", "OHILINE\t/*Switch  S1  <light>*/", 2, false, "Switch", "S1", "", "light", "", ""},
        {"line comment", "OHILINE\t// Contact\tC  (g)", 2, false, "Contact", "C", "", "", "g", ""},
        {"type only", "OHILINE\tGroup", 0, true, "Group", "", "", "", "", ""},
        {"empty", "OHILINE\t", -1, true, "", "", "", "", "", ""},
        {"no tab", "OHILINE", -1, true, "", "", "", "", "", ""},
        {"unclosed text", "OHILINE\tString S \"never closed", 2, true, "String", "S", "never closed", "", "", ""},
        {"unclosed comment", "OHILINE\t/*Number N", 1, false, "Number", "N", "", "", "", ""},
        {"stray word ends the item", "OHILINE\tNumber N stray <icon>", 1, true, "Number", "N", "", "", "", ""},
    };
    for (const auto& c : cases) {
        // Every field starts with a value no case expects, so a part missing from the line must be
        // cleared to pass. Even the lines that return -1 reset the item and leave it enabled.
        TOPENHABITEM item = Item(false, 7, 8, "old", "old", "old", "old", "old", "old");
        EXPECT_EQ(item.DecodeTSVLine(c.line), c.parts) << c.what;
        EXPECT_EQ(item.Enabled, c.enabled) << c.what;
        EXPECT_EQ(item.ItemType, c.type) << c.what;
        EXPECT_EQ(item.Name, c.name) << c.what;
        EXPECT_EQ(item.Text, c.text) << c.what;
        EXPECT_EQ(item.Icon, c.icon) << c.what;
        EXPECT_EQ(item.Groups, c.groups) << c.what;
        EXPECT_EQ(item.Actions, c.actions) << c.what;
        // An items file line has no PID fields of its own, so the PIDs stay as they were.
        EXPECT_EQ(item.PIDRD, 7) << c.what;
    }

    // Only the first 1000 characters of the item are read.
    TOPENHABITEM item;
    // The limit counts from after the tab: "Number " takes 7 characters, which leaves 993 of the
    // name's 995. The quoted text lies beyond the limit, so the result is 1.
    const std::string name(995, 'n');
    EXPECT_EQ(item.DecodeTSVLine("OHILINE\tNumber " + name + " \"text\""), 1);
    EXPECT_EQ(item.Name, name.substr(0, 993));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
