// Texts of the DALI application controller: command addresses, link-table records, DALI
// channels, the channel colours, channel status and the AC state image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_state_text.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Compares the controller's texts and colours with fixed expectations, mostly through tables of
// input, form number and result. Static functions are fed raw values; the channel texts need a
// device whose link table, active-channel bits and channel names are set before the model is built
// on it. PutWord writes table records low byte first, the order in which the link table holds
// them. The debug flag sits in the shared program context and changes some texts, so the fixture
// clears it around each test.
void PutWord(std::vector<uint8_t>& m, size_t at, uint16_t w) {
    m[at] = static_cast<uint8_t>(w);
    m[at + 1] = static_cast<uint8_t>(w >> 8);
}

class DaliACTexts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().appModeFlags.DbgFcnEn = 0;
    }
    // Needed because LinkTableRecords switches the flag on and may stop early at an ASSERT; tests
    // outside this fixture would otherwise inherit it.
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }
};

// A list packs up to four addresses, lowest byte first, with 0xFF for an empty place. Bytes below
// 0x80 are short addresses and 0x80 to 0x9E are groups, both doubled: 0x0E is A7, and 0x84 is G2,
// since (0x84 - 0x80) / 2 = 2.
TEST_F(DaliACTexts, CommandAddressLists) {
    struct Case {
        uint32_t list;
        int32_t mode;
        const char* text;
    };
    // Kept in a named string because the table stores its c_str(); a temporary would leave that
    // pointer dangling.
    const std::string group2 = LngText(nullptr, "Dimm/Config/D2Group") + " 2";
    for (const Case& k : std::vector<Case>{
             {0xFFFFFF84, 3, "DALI group G2"},
             {0xFFFFFF84, 1, "G2"},
             {0xFFFFFF84, 0, "G2"},
             {0xFFFFFF84, 2, group2.c_str()},
             {0xFFFFFF0E, 3, "DALI short address A7"},
             {0xFFFFFF0E, 2, "Short address A7"},
             {0xFFFF0E84, 1, "G2"},
             {0xFFFF0E84, 3, "DALI address: G2,A7"},
             {0xFFFF0E84, 2, "G2,A7"},
             {0x9E7E0E84, 0, "G2,A7,A63,G15"},
             {0xFFFFFFA2, 3, "DALI address: 0xA2"},  // beyond the groups: no long form
             {0xFFFFFFFF, 3, ""},
             {0xFFFF0E85, 3, ""},  // an odd first byte means none
         }) {
        // The list is printed in hex on failure, as its bytes can be read off that way.
        EXPECT_EQ(TDALIAC::CmdAddrToStr(k.list, k.mode), k.text) << std::hex << k.list << " form " << k.mode;
    }
    EXPECT_EQ(TDALIAC::GroupToStr(16), "");
    EXPECT_EQ(TDALIAC::GroupToStr(-1), "");
    // The second argument acts as two bits: 1 adds parentheses and 2 a leading blank, so 3 gives
    // both.
    EXPECT_EQ(TDALIAC::GetColorOrDAPCString(true, 3), " (TEMP.)");
    EXPECT_EQ(TDALIAC::GetColorOrDAPCString(false, 1), "(POWER)");
    EXPECT_EQ(TDALIAC::GetColorOrDAPCString(false, 2), " POWER");
    EXPECT_EQ(TDALIAC::GetColorOrDAPCString(true, 0), "TEMP.");
}

// In a record 0x80 prints K, 0x40 prints L, and 0x20 means the low bits are a channel number.
// Without 0x20 an odd low byte names a group: 0x85 is G2. The high byte holds another controller's
// address: in 0x05A3, 0x05 >> 1 gives A2 and the low bits give #3.
TEST_F(DaliACTexts, LinkTableRecords) {
    struct Case {
        uint32_t record;
        int32_t tmpl;
        const char* text;
    };
    for (const Case& k : std::vector<Case>{
             {0x0000, 50, "0000 "},
             {0x00C5, 50, "00C5 [K][L][Group G2]"},
             {0x05A3, 50, "05A3 [K][-][M A2/#3]"},
             {0x00A1, 150, "00A1 [K][-][Local #1]"},
             {0x0080, 50, "0080 [K][-][-]"},
             {0x0044, 50, "0044 [-][L][-]"},
             {0x05A3, 5, " << AC(A2): #3"},
             {0x00A7, 5, " << AC7: ?"},
             {0x00A1, 105, ""},  // a local channel that exists: nothing to add
             {0x0085, 5, " << Group G2"},
             {0x0080, 5, " << ?"},
             {0x0005, 5, ""},  // not valid
             {0x0085, 7, ""},
         }) {
        EXPECT_EQ(TDALIAC::GetCGConfigString(k.record, k.tmpl), k.text) << std::hex << k.record << " " << k.tmpl;
    }
    // With debugging on, form 5 shows the raw word and its flags in place of the short text. A
    // record without 0x80 stays empty even then.
    Ctx().appModeFlags.DbgFcnEn = 1;
    ASSERT_TRUE(DbgFcnOn());
    EXPECT_EQ(TDALIAC::GetCGConfigString(0x0085, 5), " << 0x0085 [K][-][Group G2]");
    EXPECT_EQ(TDALIAC::GetCGConfigString(0x0005, 5), "");
}

// Channel numbers outside the palette, such as 8 and -2, share one neutral colour. -1 stands
// apart: it asks for the button face, so its RGB values are not compared.
TEST_F(DaliACTexts, ChannelColours) {
    EXPECT_EQ(TDALIAC::GrGetDimmChColor(0), (TDaliChColor{166, 202, 240, false}));
    EXPECT_EQ(TDALIAC::GrGetDimmChColor(5), (TDaliChColor{255, 192, 255, false}));
    EXPECT_EQ(TDALIAC::GrGetDimmChColor(8), (TDaliChColor{168, 192, 192, false}));
    EXPECT_EQ(TDALIAC::GrGetDimmChColor(-2), (TDaliChColor{168, 192, 192, false}));
    EXPECT_TRUE(TDALIAC::GrGetDimmChColor(-1).buttonFace);
}

// Channel 0 (active) serves G2 and A7, channel 1 (inactive) G5.
struct AssignedDevice {
    // Bit 0 of configuration byte 6 makes channel 0 active and leaves channel 1 inactive, which is
    // what the two halves of the template table depend on.
    AssignedDevice() {
        std::vector<uint8_t> acCfg(16, 0);
        acCfg[6] = 0x01;
        e = MakeDaliDevice(DaliDeviceSpec().AcCfg(acCfg));
        // Both tables fit without a gap: 16 group records run from 16 to 48, and 64 address
        // records from 48 to 176.
        std::vector<uint8_t> m = Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}});
        // The record's place is the group number and its value the channel, so G2 is written at 16
        // + 2 * 2 = 20.
        PutWord(m, 16 + 2 * 2, 0x00A0);
        PutWord(m, 16 + 2 * 5, 0x00A1);
        PutWord(m, 48 + 2 * 7, 0x00A0);
        SetMem6(*e, m);
        e->NastavNazev(0, "Hall");
        e->NastavNazev(1, "Stairs");
        ac = std::make_unique<TDALIAC>(e.get());
    }
    std::unique_ptr<TTOLKElement> e;
    std::unique_ptr<TDALIAC> ac;
};

// Each template is a different cut of the chain from address over channel to name. Both 0 and 0xA0
// select channel 0. For the inactive channel just templates 1 and 3 still give a text.
TEST_F(DaliACTexts, AssignedChannelTemplates) {
    AssignedDevice d;
    TDALIAC& ac = *d.ac;
    ASSERT_EQ(ac.GetDimmAppCh(0, 1), 0x80u);
    // Groups are collected before short addresses: 0x84 (G2) fills the lowest byte and 0x0E (A7)
    // the next. That is why templates 2 and 6, which show a single address, show G2.
    ASSERT_EQ(ac.GetAssignedCmdAddr(0, 0xA0, false), 0xFFFF0E84u);
    struct Case {
        int32_t localID;
        int32_t tmpl;
        const char* text;
    };
    for (const Case& k : std::vector<Case>{
             {0, 1, "G2,A7"},
             {0xA0, 2, "G2 << AC0: Hall"},
             {0, 3, "Hall"},
             {0, 4, "AC0 <- Hall"},
             {0xA0, 5, "AC0: Hall"},
             {0, 6, "G2 <- AC0 <- Hall"},
             {1, 1, "(Group 5)"},  // inactive: in parentheses
             {1, 2, ""},
             {0xA1, 3, "Stairs"},
             {1, 4, ""},
             {1, 5, ""},
             {1, 6, ""},
             {0, 7, ""},
             {9, 3, ""},     // no such channel
             {0xA9, 3, ""},
             {0x40, 3, ""},  // not a local ID
         }) {
        EXPECT_EQ(ac.GetAssignedDDString(k.localID, k.tmpl), k.text) << std::hex << k.localID << " " << k.tmpl;
    }
    // The name lookup wants 0x80 plus the channel index; 0x7F lies just below that range.
    EXPECT_EQ(ac.GetDimmAppChName(0x81), "Stairs");
    EXPECT_EQ(ac.GetDimmAppChName(0x7F), "");
    EXPECT_EQ(ac.GetDimmAppChName(0x8E), "");  // no such object
    EXPECT_EQ(ac.GetDAbyAppCh(0, 3), "DALI address: G2,A7");
    EXPECT_EQ(ac.GetDAbyAppCh(0x80, 1), "G2");
    // Here the inactive channel's group comes without the parentheses that template 1 puts around
    // it.
    EXPECT_EQ(ac.GetDAbyAppCh(1, 2), "Group 5");
    EXPECT_EQ(ac.GetDAbyAppCh(7, 2), "");
}

// The table fits a reading by the low four bits alone: 0x51 counts as 1, and 0xFB as 0x0B, next to
// 0x08-0x0A in the driver group.
TEST_F(DaliACTexts, ChannelStatus) {
    struct Case {
        uint8_t status;
        const char* key;
    };
    for (const Case& k : std::vector<Case>{{0x00, "Dimm/State/StatusOK"},
                                           {0x51, "Dimm/State/StatusRun"},
                                           {0x02, "Dimm/State/StatusErrD22"},
                                           {0x03, "Dimm/State/StatusErrD23"},
                                           {0x06, "Dimm/State/StatusErrD2Locked"},
                                           {0x04, "Dimm/State/StatusErrD2Driver"},
                                           {0x05, "Dimm/State/StatusErrD2Driver"},
                                           {0x08, "Dimm/State/StatusErrD2Driver"},
                                           {0x09, "Dimm/State/StatusErrD2Driver"},
                                           {0x0A, "Dimm/State/StatusErrD2Driver"},
                                           {0xFB, "Dimm/State/StatusErrD2Driver"},
                                           {0x0C, "Dimm/State/StatusErr"},
                                           {0x0F, "Dimm/State/StatusErr"}}) {
        const std::string text = DimmChStatusText(k.status, nullptr);
        EXPECT_EQ(text, LngText(nullptr, k.key)) << int(k.status);
        // Both sides of the comparison above come from the same language table, so a key missing
        // there could pass it; this looks for the placeholder text.
        EXPECT_EQ(text.find("???"), std::string::npos) << k.key;
    }
}

// The second argument is a set of bits, each adding a part of the text; 95 is everything but 32
// and 128. Examples from the bytes: 0x0B >> 1 gives A5, and the low bits of 0xC3 give NoI:3.
TEST_F(DaliACTexts, ControllerStateImage) {
    auto e = MakeDaliDevice();
    TTOLKObject* obj = ACObject(*e);
    ASSERT_TRUE(obj);
    obj->MemState = {0x2F, 0x00, 0x05, 0x12, 0x0B, 0xC3, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};
    EXPECT_EQ(DaliAcStateStr(obj, 95),
              "DaliAc.State[]:\r\n"
              " 2F 00 05 12 0B C3 01 00 00 00 00 00 00 80\r\n"
              "[DaliOn][DaliReady][DaliPwr][Overload] Quiescent"
              "Drv:5,xx; DSA:0x12\r\n"
              "DevSA:0x0B(A5) [ACPresent] [ACActive]NoI:3\r\n"
              "CGERR: A0, A63, \r\n");
    // Bytes 6 to 13 form one 64-bit number, lowest byte first: 0x01 in byte 6 is A0, and 0x80 in
    // byte 13 is A63.
    EXPECT_EQ(DaliAcStateStr(obj, 128), "CGERR=0x8000000000000001");
    const std::string lines = DaliAcStateStr(obj, 32);
    // 34 characters cover the first line of 27, its line break and the next "CGERR", so a missing
    // break would be noticed.
    EXPECT_EQ(lines.substr(0, 34), "CGERR0-7>> 1,0,0,0,0,0,0,0,\r\nCGERR");
    EXPECT_NE(lines.find("CGERR56-63>> 0,0,0,0,0,0,0,1,\r\n"), std::string::npos);

    obj->MemState[0] = 0xD0;  // bit 4: only the bus state
    obj->MemState[1] = 0x3C;
    EXPECT_EQ(DaliAcStateStr(obj, 4 | 8 | 16 | 64), " bAState,Initialise, AState=0x3C");
    // Four bytes are too few to decode, so even with all bits set just the heading is left.
    obj->MemState.resize(4);
    EXPECT_EQ(DaliAcStateStr(obj, 0xFF), "DaliAc.State[]:\r\n");
    // 0xFE leaves out bit 1, the heading, which is the one part that needs no valid controller
    // state; the null object below still gets it.
    EXPECT_EQ(DaliAcStateStr(e->ObjectOfIndex(0), 0xFE), "");  // not the controller
    EXPECT_EQ(DaliAcStateStr(nullptr, 1), "DaliAc.State[]:\r\n");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
