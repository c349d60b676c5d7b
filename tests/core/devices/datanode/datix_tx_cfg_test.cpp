// The radio transmit setting of a data object: reading and writing its three configuration
// bytes, the message type it makes, its texts, the editor's actions and the template text.
#include "core/devices/datanode/datix_tx_cfg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/datanode/datix_setup_state.h"
#include "core/devices/datanode/datix_test_lists.h"
#include "core/devices/datanode/datix_tx_msg_text.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// The numbers follow the order in which SetUp adds the records, so a change to that list has to be
// repeated here: the second type, 28, becomes variable 2, which is kUint.
constexpr int kFloat = 1, kUint = 2, kText = 3, kInt = 4;  // variable numbers of the fixture

class DatixTxCfg : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        state.IsFw0112 = true;
        state.Caps.MaxTxMsg = 3;
        state.Caps.MaxVar = 8;
        for (int type : {31, 28, 5, 30}) {
            TDatixVariable v = TDatixVariable::New(type);
            v.Name = "v" + std::to_string(type);
            EXPECT_TRUE(DatixEncodeVariable(v, *TTOLKCfgRecord::AddRec(state.CfgRec, kDatixRecVariable, 1000)));
        }
        TTOLKCfgRecord* tx = TTOLKCfgRecord::AddRec(state.CfgRec, kDatixRecTxMsg, 1000);
        tx->WriteString("T=%d", 0);
        tx->Note = "temp";
        for (TDatixObjCfg& b : state.NastaveniDATA) b.Length = 8;
    }

    // Block 1 with byte 1, 6 and 7.
    void Block(uint8_t b1, uint8_t b6, uint8_t b7, int index = 1) {
        TDatixObjCfg& b = state.NastaveniDATA[static_cast<size_t>(index)];
        b.SetByte(1, b1);
        b.SetByte(6, b6);
        b.SetByte(7, b7);
    }

    static std::string T(const std::string& key) { return LngText(nullptr, key); }

    TDatixSetupState state;
};

}  // namespace

// The type depends on the on bits in byte 1, the source in byte 6 and the selection in the top two
// bits of byte 7, where 0x40 is 1, 0x80 is 2 and 0xC0 is 3.
TEST_F(DatixTxCfg, MessageTypeOfTheStoredSetting) {
    struct Case {
        const char* what;
        uint8_t b1, b6, b7;
        int32_t msgType;
        const char* typeKey;  // the not advanced type text, null: transmission off
    };
    // Selections 0 and 1 trade places between FLOAT and the integer types: selection 1 gives type
    // 5 for FLOAT but 6 for UINT32 and INT32. In byte 6 a set top bit marks a template, so 129 is
    // template 1 and 128 names none.
    const Case cases[] = {
        {"bit 7 clear reads as off", 0x10, kFloat, 0x40, -1, nullptr},
        {"FLOAT, selection 1", 0x90, kFloat, 0x40, 5, "DATIX/ObjData/Config/TxMsgTypeAV0"},
        {"FLOAT, selection 0", 0x90, kFloat, 0x00, 6, "DATIX/ObjData/Config/TxMsgTypeAV1"},
        {"UINT32, selection 1", 0x90, kUint, 0x40, 6, "DATIX/ObjData/Config/TxMsgTypeAV1"},
        {"UINT32, selection 0", 0x90, kUint, 0x00, 5, "DATIX/ObjData/Config/TxMsgTypeAV0"},
        {"INT32, selection 1", 0x9C, kInt, 0x47, 6, "DATIX/ObjData/Config/TxMsgTypeAV1"},
        {"text, selection 2", 0x90, kText, 0x80, 14, "DATIX/ObjData/Config/TxMsgTypeVARX"},
        {"text, selection 0", 0x90, kText, 0x00, 9, "DATIX/ObjData/Config/TxMsgTypeDATA"},
        {"number, selection 3", 0x90, kUint, 0xC0, 14, "DATIX/ObjData/Config/TxMsgTypeVAR0"},
        {"template, selection 0", 0x90, 129, 0x00, 9, "DATIX/ObjData/Config/TxMsgTypeDATA"},
        {"template, selection 1", 0x90, 129, 0x40, 14, "DATIX/ObjData/Config/TxMsgTypeVAR0"},
        {"template 0", 0x90, 128, 0x00, -1, nullptr},
        {"no source", 0x90, 0, 0x00, -1, nullptr},
        {"variable not defined", 0x90, 7, 0x00, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block(c.b1, c.b6, c.b7);
        TDATIXTXCFG cfg(state, 1);
        EXPECT_EQ(cfg.txIndex, 1);
        // Byte 1 goes on top, byte 7 into bits 8 to 15 and byte 6 lowest; the mask 0x9C keeps only
        // the transmit bits of byte 1. In the INT32 case 0x9C, 4 and 0x47 become 0x9C004704.
        EXPECT_EQ(cfg.txSetup, (uint32_t{c.b1 & 0x9Cu} << 24) | (uint32_t{c.b7} << 8) | c.b6);
        EXPECT_EQ(cfg.MsgType(), c.msgType);
        if (c.typeKey) {
            EXPECT_EQ(cfg.GetMsgTypeString(-1, false), T(c.typeKey));
            EXPECT_EQ(cfg.GetMsgTypeString(-1, true), T(std::string(c.typeKey) + "adv"));
            EXPECT_EQ(cfg.txHint, T(std::string(c.typeKey) + "adv"));
        } else {
            // The last three cases have both on bits set in byte 1, yet without a usable source
            // they read the same as transmission switched off.
            EXPECT_EQ(cfg.txMsgType, T("Base/Config/TxDisabled"));
            EXPECT_EQ(cfg.txHint, "");
            EXPECT_EQ(cfg.GetMsgTypeString(-1, true), "");
        }
    }
}

TEST_F(DatixTxCfg, TextsOfVariableAndTemplateSources) {
    // 0x9C switches on transmission, acknowledge and repeat; 0x47 is selection 1 with spacing
    // index 7, which is 1 min. Without fast repeat the repeat interval is ten times the spacing,
    // hence 10 min.
    Block(0x9C, kInt, 0x47);
    TDATIXTXCFG cfg(state, 1);
    EXPECT_EQ(cfg.varLabel, T("DATIX/ObjData/Config/TxVarNo"));
    EXPECT_EQ(cfg.varName, "4 - v30 (" + T("ObjData/Variables/VarType30") + ")");
    EXPECT_EQ(cfg.varType, 30);
    EXPECT_EQ(cfg.txMsgType, T("DATIX/ObjData/Config/TxVarAs") + " " + T("DATIX/ObjData/Config/TxMsgTypeAV1"));
    const std::string param = "Send at most every 1 min, repeat every 10 min. " + T("Base/Config/Ack");
    EXPECT_EQ(cfg.txParam, param) << "repeat on, fast repeat off, spacing 7";
    EXPECT_EQ(cfg.GetConfigString(),
              cfg.txMsgType + "\r\n - " + T("DATIX/ObjData/Config/TxMsgTypeAV1adv") + "\r\n" + param);

    // The first argument holds the new bits, the second the bits being replaced. 0x2000 is fast
    // repeat, which makes the repeat interval equal to the spacing, and 0x1000 is cut.
    cfg.SetTxSetup(0x3000, 0x3000);  // fast repeat and cut
    EXPECT_EQ(cfg.txParam, "Send at most every 1 min, repeat every 1 min. " + T("Base/Config/Ack") + ". " +
                               T("DATIX/ObjData/Config/TxDataCut"));
    // The fast repeat bit is still set, but without repeat it has no effect and the text gives the
    // spacing alone.
    cfg.SetTxSetup(0, 0x0C000000);  // no repeat, no acknowledge
    EXPECT_EQ(cfg.txParam, StrReplace(T("Base/Config/TxSpacing"), "%", "1 min", false) + ". " +
                               T("DATIX/ObjData/Config/TxDataCut"));

    // The selection is still 1, which for template 1 means VAR0 instead of AV1.
    cfg.SetValID(129);
    EXPECT_EQ(cfg.varLabel, T("DATIX/ObjData/Config/TxMsgNo"));
    EXPECT_EQ(cfg.varName, "1 - temp [T=%d]");
    EXPECT_EQ(cfg.varType, TDATIXTXCFG::kTemplateVarType);
    EXPECT_EQ(cfg.txMsgType, T("DATIX/ObjData/Config/TxMsgAs") + " " + T("DATIX/ObjData/Config/TxMsgTypeVAR0"));

    // The hint and the parameters are now empty, and the dash before the hint goes with it, so
    // only the two line breaks remain.
    cfg.SetTxSetup(0, 0x10000000);  // off: only the disabled text, no parameters
    EXPECT_EQ(cfg.GetConfigString(), T("Base/Config/TxDisabled") + "\r\n\r\n");
}

// The index comes from a four-bit field: 0 to 15 have texts and the values tried outside give "?".
// The flag asks for ten times the spacing, so index 3 is 20 s without it and 200 s, shown as 3:20,
// with it.
TEST_F(DatixTxCfg, SpacingTexts) {
    EXPECT_EQ(DatixTxTimeString(0, false), "< 5s");
    EXPECT_EQ(DatixTxTimeString(0, true), "< 50 s");
    EXPECT_EQ(DatixTxTimeString(12, true), " 1 h");
    EXPECT_EQ(DatixTxTimeString(15, false), "10 min");
    EXPECT_EQ(DatixTxTimeString(15, true), "100 min");
    EXPECT_EQ(DatixTxTimeString(16, false), "?");
    EXPECT_EQ(DatixTxTimeString(-1, false), "?");
    Block(0x90, kUint, 0x03);
    TDATIXTXCFG cfg(state, 1);
    EXPECT_EQ(cfg.GetTxTimeString(-1, false), "20 s") << "a negative index is the setting's own";
    EXPECT_EQ(cfg.GetTxTimeString(-1, true), " 3:20");
}

// Byte 1 also holds bits that are not part of this setting, so a save must merge through the mask
// 0x9C and raise ChangeObjDATA only when a byte really differs.
TEST_F(DatixTxCfg, SavingWritesOnlyItsOwnBitsAndOnlyChanges) {
    Block(0x67, kUint, 0x00);  // bits 0, 1, 2, 5, 6: repeat on, transmission off
    TDATIXTXCFG cfg(state, 1);
    cfg.SaveToConfig();
    EXPECT_FALSE(state.ChangeObjDATA) << "nothing changed";

    // The source is already variable 2, so the button keeps it and sets bits 7 and 4; the repeat
    // bit from 0x67 survives.
    cfg.edClick(TDATIXTXCFG::tagVarButton);  // on
    cfg.edClick(TDATIXTXCFG::tagAck);
    cfg.edClick(TDATIXTXCFG::tagSpacing, 9);
    cfg.edClick(TDATIXTXCFG::tagSel1);
    cfg.SaveToConfig();
    const TDatixObjCfg& b = state.NastaveniDATA[1];
    EXPECT_EQ(b.Byte(1), 0x63 | 0x9C) << "bits 0, 1, 5, 6 kept";
    EXPECT_EQ(b.Byte(6), kUint);
    // Selection 1 contributes 0x40 and the spacing index fills the low four bits.
    EXPECT_EQ(b.Byte(7), 0x49);
    EXPECT_TRUE(state.ChangeObjDATA);
    EXPECT_EQ(state.NastaveniDATA[2].Byte(1), 0) << "other blocks untouched";

    cfg.edClick(TDATIXTXCFG::tagRepeat);
    cfg.edClick(TDATIXTXCFG::tagAck);
    cfg.edClick(TDATIXTXCFG::tagVarButton);  // off: bit 4 only
    cfg.SaveToConfig();
    // The clicks take repeat 0x04, acknowledge 0x08 and transmission 0x10 away from 0xFF, leaving
    // 0xE3. Bit 7 stays set although nothing is transmitted.
    EXPECT_EQ(b.Byte(1), 0xE3);
}

TEST_F(DatixTxCfg, LoadingAnotherBlockStartsAfreshAndRefreshesTheTexts) {
    Block(0x90, kUint, 0x00, 1);
    Block(0x00, 0x00, 0x00, 2);
    TDATIXTXCFG cfg(state, 1);
    EXPECT_EQ(cfg.MsgType(), 5);
    // Loading has to replace the whole setup and rebuild the texts, or variable 2 of block 1 would
    // still be shown.
    cfg.LoadFromConfig(2);
    EXPECT_EQ(cfg.txIndex, 2);
    EXPECT_EQ(cfg.txSetup, 0u);
    EXPECT_EQ(cfg.varName, T("ObjData/Config/TxSourceNone")) << "the first block's source is not shown";
    EXPECT_EQ(cfg.txMsgType, T("Base/Config/TxDisabled"));
    EXPECT_EQ(cfg.txParam, "");

    TDATIXTXCFG fresh(state, 2);
    EXPECT_EQ(fresh.varLabel, T("DATIX/ObjData/Config/TxVarNo")) << "a block of zeros has its texts too";
    // Index -1 stands for no block, so saving has nothing to write and leaves the change flag
    // alone.
    TDATIXTXCFG none(state, -1);
    EXPECT_EQ(none.txIndex, -1);
    none.SaveToConfig();
    EXPECT_FALSE(state.ChangeObjDATA);
}

TEST_F(DatixTxCfg, EditorActions) {
    struct Case {
        const char* what;
        bool fw0112;
        uint8_t b1, b6, b7;
        int32_t tag, value;
        uint32_t expected;
    };
    // Each expected word reads as byte 1, zero, byte 7, source. The template button on variable 2
    // with 0x05 picks template 1 and selection 3 but keeps spacing 5, giving 0xC5 and 0x81; older
    // firmware gets selection 0 instead. A source of the button's own kind is kept, and if it is
    // already transmitting only bit 4 is cleared, as in 0x9C to 0x8C. Tenfold toggles fast repeat
    // and, when setting it, also sets repeat. The slider is clamped to 0 to 15.
    const Case cases[] = {
        {"template button from no source", true, 0x00, 0, 0x00, 31, 0, 0x9000C081},
        {"template button on a template", true, 0x00, 0x83, 0x40, 31, 0, 0x90004083},
        {"template button on a variable", true, 0x90, kUint, 0x05, 31, 0, 0x9000C581},
        {"template button transmitting a template", true, 0x9C, 0x83, 0x40, 31, 0, 0x8C004083},
        {"older firmware, no source", false, 0x00, 0, 0x80, 31, 0, 0x90000081},
        {"older firmware, on a template", false, 0x00, 0x83, 0x80, 31, 0, 0x90000083},
        {"variable button from no source", true, 0x00, 0, 0xC3, 30, 0, 0x90000301},
        {"variable button from a template", true, 0x90, 0x83, 0x40, 30, 0, 0x90000001},
        {"variable button on a variable", true, 0x10, kText, 0x80, 30, 0, 0x90008003},
        {"variable button transmitting", true, 0x94, kText, 0x80, 30, 0, 0x84008003},
        {"variable list", true, 0x90, kText, 0x00, 32, 4, 0x90000004},
        {"template list", true, 0x90, 0x81, 0x00, 33, 0x83, 0x90000083},
        {"selection 2", true, 0x90, kText, 0x40, 43, 0, 0x90008003},
        {"acknowledge", true, 0x90, kText, 0x00, 61, 0, 0x98000003},
        {"repeat on clears fast repeat", true, 0x90, kText, 0x20, 62, 0, 0x94000003},
        {"repeat off clears fast repeat", true, 0x94, kText, 0x20, 62, 0, 0x90000003},
        {"tenfold switched on: fast repeat cleared", true, 0x90, kText, 0x20, 63, 0, 0x90000003},
        {"tenfold switched off: fast repeat and repeat set", true, 0x90, kText, 0x00, 63, 0, 0x94002003},
        {"slider", true, 0x90, kText, 0x03, 66, 9, 0x90000903},
        {"slider past the end", true, 0x90, kText, 0x03, 66, 99, 0x90000F03},
        {"slider below 0", true, 0x90, kText, 0x03, 66, -4, 0x90000003},
        {"cut", true, 0x90, kText, 0x00, 68, 0, 0x90001003},
        {"unknown tag", true, 0x90, kText, 0x00, 50, 7, 0x90000003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.IsFw0112 = c.fw0112;
        Block(c.b1, c.b6, c.b7);
        TDATIXTXCFG cfg(state, 1);
        cfg.edClick(c.tag, c.value);
        EXPECT_EQ(cfg.txSetup, c.expected) << std::hex << cfg.txSetup;
    }
}

TEST_F(DatixTxCfg, EditorButtonsOffered) {
    struct Case {
        const char* what;
        bool fw0112, develop;
        uint8_t b6, b7;
        bool sel1, sel2, sel3, cut;
    };
    // A number variable is offered selections 1 and 3, a text variable only 3 plus the cut button,
    // and developer mode adds the others. Older firmware hides 1 to 3 even in developer mode,
    // except for a selection already stored: 0x80 is selection 2, so that button stays visible.
    const Case cases[] = {
        {"number variable", true, false, kUint, 0x00, true, false, true, false},
        {"text variable", true, false, kText, 0x00, false, false, true, true},
        {"developer mode", true, true, kText, 0x00, true, true, true, true},
        {"older firmware", false, true, kUint, 0x00, false, false, false, false},
        {"older firmware, active selections", false, false, kText, 0x80, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.IsFw0112 = c.fw0112;
        Block(0x90, c.b6, c.b7);
        TDATIXTXCFG cfg(state, 1);
        EXPECT_TRUE(cfg.SelectionButtonVisible(0, c.develop));
        EXPECT_EQ(cfg.SelectionButtonVisible(1, c.develop), c.sel1);
        EXPECT_EQ(cfg.SelectionButtonVisible(2, c.develop), c.sel2);
        EXPECT_EQ(cfg.SelectionButtonVisible(3, c.develop), c.sel3);
        EXPECT_EQ(cfg.CutButtonVisible(), c.cut);
    }
}

// The second argument is the capacity, the third the template number. A number above the capacity,
// 4 of 3 or 1 of 0, comes back bare; within it, an undefined template gives the unknown text, and
// so does a null list.
TEST_F(DatixTxCfg, TemplateTexts) {
    const TTOLKCfgRecord* list = state.CfgRec.get();
    EXPECT_EQ(TxMsgText(list, 3, -1), " Input new value");
    // "No template" reads as the test page's first message item does, not as another section's key.
    const TTOLKElement node;
    EXPECT_EQ(TxMsgText(list, 3, 0), "0 - " + DatixTestMessages(node, 3, true, false).at(0).text);
    EXPECT_NE(TxMsgText(list, 3, 0), "0 - " + T("DATIX/ObjData/Control/MsgSendIndexNone"));
    EXPECT_EQ(TxMsgText(list, 3, 1), "1 - temp [T=%d]");
    EXPECT_EQ(TxMsgText(list, 3, 2), "2 - " + T("ObjData/Control/MsgUnknownIndex"));
    EXPECT_EQ(TxMsgText(list, 3, 4), "4") << "beyond the capacity";
    EXPECT_EQ(TxMsgText(list, 0, 1), "1");
    EXPECT_EQ(TxMsgText(nullptr, 3, 1), "1 - " + T("ObjData/Control/MsgUnknownIndex"));
}

}  // namespace VORNA_UNITY_ID
