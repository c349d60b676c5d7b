// The data node's test page against the simulated node on the air behind the transceiver
// simulator (a pseudo-terminal), with the real message layer and session kernel on the manual
// clock; the page's state timer is ticked every 200 ms of that clock.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/devices/datanode/datix_sim_node.h"
#include "tests/core/radio/session_object_serve.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/model/hex_texts.h"
#include "gui/common/combo_data.h"
#include "gui/devices/datanode/datix_setup_form.h"
#include "gui/devices/datanode/datix_test_page.h"
#include "tests/core/devices/datanode/datix_setup_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

std::string Hex(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

bool Has(const std::vector<std::string>& items, const std::string& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

class DatixTestPageOnline : public ::testing::Test {
protected:
    SessionRig t;
    SimDeviceObjects objects;
    SimDatix datix;
    std::unique_ptr<TTOLKElementDatix> node;
    std::unique_ptr<TDatixSetupForm> form;
    TDatixTestPage* page = nullptr;

    void SetUp() override {
        LoadEnglishWith("");
        Ctx().appModeFlags.DbgFcnEn = 1;  // the all-values list is a developer's
        node = DatixSimNode(t, objects, datix);
        ASSERT_TRUE(t.Open());
        form = std::make_unique<TDatixSetupForm>(nullptr, *node, true, TDatixSetupForm::kTestStartIndex);
        form->StateTimer->stop();  // the test ticks it on the manual clock
        page = form->TestPage;
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(form->PageControl->currentWidget(), page);
        // The start page reads the relays; then the buttons are enabled.
        ASSERT_TRUE(Serve([&] { return page->RelayReadBtn->isEnabled() && t.Idle(); }));
    }

    template <typename Pred>
    bool Serve(Pred done, int limitMs = 60000) {
        return ServeWithStateTimer(t, *node, TDatixSetupForm::kStateTimerMs, [&] { form->StateTimerTick(); }, done,
                                   limitMs);
    }
    // Types the text key by key into the emptied field, then lets the typing pause run out.
    void Type(QLineEdit* edit, const char* text) {
        edit->clear();
        QTest::keyClicks(edit, text);
        QTimer* pause = page->Fields().PauseTimer();
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->isActive());
        pause->stop();
        ASSERT_TRUE(QMetaObject::invokeMethod(pause, "timeout"));
    }
    // Waits until the buttons are enabled again (the session ended) and clicks.
    bool Click(QPushButton* button) {
        if (!Serve([&] { return button->isEnabled(); })) return false;
        button->click();
        return true;
    }
};

TEST_F(DatixTestPageOnline, AWriteIsReadBackAndShownWithItsHex) {
    ComboSelectData(page->ValueIndexCombo, 1);  // INT32 "setpoint"
    EXPECT_EQ(page->TypeLabel->text().toStdString(), "INT32 (signed 32-bit)");
    Type(page->NewValueEdit, "-2");
    EXPECT_EQ(page->HexLabel->text().toStdString(), "FF FF FF FE");
    ASSERT_TRUE(Click(page->WriteBtn));
    EXPECT_EQ(page->ValueAllList->item(0, 1)->text().toStdString(), "?");
    ASSERT_TRUE(Serve([&] { return page->ReadValueEdit->text() == "-2" && !page->Control.ReadValueState; }));
    EXPECT_EQ(page->HexLabel->text().toStdString(), "FF FF FF FE");
    EXPECT_TRUE(page->ValueAllList->item(0, 1)->text().contains("-2; HEX: FF FF FF FE"));
    EXPECT_TRUE(Has(datix.log, "write 1 FF FF FF FE"));
    EXPECT_EQ(datix.variables[0].value, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}));
    // The value came from a read after the write, not from the write's own answer.
    const std::vector<std::string> payloads = ObjectPayloads(t);
    const auto write = std::find(payloads.begin(), payloads.end(), "000A1E00FFFFFF01FFFFFFFE");
    ASSERT_NE(write, payloads.end());
    EXPECT_NE(std::find(write, payloads.end(), "0002FE01"), payloads.end());

    // A text variable of 8 characters: "HI" is sent as its two bytes; the node pads with zeros.
    ComboSelectData(page->ValueIndexCombo, 2);
    Type(page->NewValueEdit, "HI");
    ASSERT_TRUE(Click(page->WriteBtn));
    ASSERT_TRUE(Serve([&] { return page->ReadValueEdit->text() == "HI!!!!!!"; }));
    EXPECT_TRUE(Has(datix.log, "write 2 48 49"));
}

TEST_F(DatixTestPageOnline, AValueTheTypeCannotHoldIsSaidOnceAndTheNearestIsWrittenNext) {
    ComboSelectData(page->ValueIndexCombo, 5);  // MSGID
    Type(page->NewValueEdit, "300");
    EXPECT_EQ(page->HexLabel->text().toStdString(), "00 00 00 FF");
    const size_t before = TestCtx().messages->shown.size();
    ASSERT_TRUE(Click(page->WriteBtn));
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 1);
    EXPECT_EQ(TestCtx().messages->shown.back().text,
              "New value: \"300\" is outside what this field holds (0 to 255): it keeps 255.");
    EXPECT_EQ(page->NewValueEdit->text().toStdString(), "255") << "the field shows what was said";
    EXPECT_TRUE(page->Control.DataObject()->CMD.empty());
    EXPECT_FALSE(page->Control.ReadValueState);
    // Said once: the next press writes the value the field holds.
    ASSERT_TRUE(Click(page->WriteBtn));
    EXPECT_EQ(TestCtx().messages->shown.size(), before + 1);
    EXPECT_TRUE(page->Control.ReadValueState);
    EXPECT_EQ(Hex(page->Control.DataObject()->CMD), "0A 1D 00 FF FF FF 05 00 00 00 FF");

    // A text that is no number keeps the variable from being written until it is mended.
    ASSERT_TRUE(Serve([&] { return !page->Control.ReadValueState && t.Idle(); }));
    Type(page->NewValueEdit, "abc");
    ASSERT_TRUE(Click(page->WriteBtn));
    ASSERT_EQ(TestCtx().messages->shown.size(), before + 2);
    EXPECT_EQ(TestCtx().messages->shown.back().text.rfind("New value: \"abc\" is not a number", 0), 0u);
    EXPECT_TRUE(page->Control.DataObject()->CMD.empty());
    EXPECT_EQ(page->NewValueEdit->text().toStdString(), "abc");
}

TEST_F(DatixTestPageOnline, ReadAllStopsAtTheFirstVariableWithoutType) {
    ASSERT_EQ(page->ValueAllList->rowCount(), 8);
    EXPECT_TRUE(page->ValueAllList->item(5, 0)->text().startsWith("(6)"));
    ASSERT_TRUE(Click(page->ReadAllBtn));
    ASSERT_TRUE(Serve([&] { return page->Control.ReadAllTag == 0 && t.Idle(); }, 120000));
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(page->ValueAllList->item(row, 1)->text().contains("; HEX: ")) << row;
    EXPECT_TRUE(page->ValueAllList->item(2, 1)->text().contains("22.500; HEX: 41 B4 00 00"));
    for (int row = 5; row < 8; ++row) EXPECT_TRUE(page->ValueAllList->item(row, 1)->text().isEmpty()) << row;
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "0002FE05"), payloads.end());
    EXPECT_EQ(std::find(payloads.begin(), payloads.end(), "0002FE06"), payloads.end());
    EXPECT_FALSE(page->ReadAllStopBtn->isVisible());
}

TEST_F(DatixTestPageOnline, RelaysSwitchAndShowTheirState) {
    EXPECT_EQ(page->Relay1Shape->property("shapeColour").toString().toStdString(), "#00ff00");
    EXPECT_TRUE(page->Relay2OnBtn->isVisibleTo(page)) << "the node has a second relay";
    ASSERT_TRUE(Click(page->Relay1OnBtn));
    ASSERT_TRUE(Serve([&] { return page->Relay1Shape->property("shapeColour") == "#ff0000"; }));
    EXPECT_EQ(page->Relay1Shape->text().toStdString(), "Relay on");
    EXPECT_EQ(objects.objects[4].state[0] & 1, 1);
    EXPECT_EQ(objects.objects[5].state[0] & 1, 0);
}

TEST_F(DatixTestPageOnline, TemplatesFramesAndStatistics) {
    // Template 1 ("PING\r\n") as configured; the statistics show from the 12-byte state.
    ASSERT_EQ(ComboSelectedData(page->MsgIndexCombo), 1);
    EXPECT_TRUE(page->DelayCombo->isVisibleTo(page));
    ASSERT_TRUE(Click(page->SendBtn));
    ASSERT_TRUE(Serve([&] { return page->StatValues[0]->text() == "6 bytes"; }));
    EXPECT_TRUE(page->StatGroup->isVisibleTo(page));
    EXPECT_EQ(page->StatCaptions[0]->text().toStdString(), "Bytes sent");
    EXPECT_TRUE(page->StatValues[2]->text().startsWith("1 ("));
    EXPECT_EQ(page->StatValues[4]->text().toStdString(), "-");
    EXPECT_TRUE(Has(datix.log, "template 1 255 255 255"));

    // A frame typed in hex, sent as data: the node's frame reply shows as text and hex.
    ComboSelectData(page->MsgIndexCombo, 2001);
    EXPECT_FALSE(page->DelayCombo->isVisibleTo(page));
    Type(page->FrameEdit, "41 0D");
    EXPECT_EQ(page->FrameHexLabel->text().toStdString(), "41 0D");
    ASSERT_TRUE(Click(page->SendBtn));
    ASSERT_TRUE(Serve([&] { return page->ReplyLabel->text().startsWith("Frame: "); }));
    EXPECT_EQ(page->ReplyLabel->text().toStdString(), "Frame: \"A\\r\"\r\n41 0D");
    EXPECT_TRUE(Has(datix.log, "frame 00 41 0D"));

    ASSERT_TRUE(Click(page->ResetCounterBtn));
    ASSERT_TRUE(Serve([&] { return page->StatValues[0]->text() == "0 bytes"; }));
    EXPECT_TRUE(Has(datix.log, "reset"));

    // Nothing of the filled page is cut off, in the normal and in the advanced view.
    form->show();
    CheckPicture(*form, "datix_test_page.png");
    form->SetAdvanced(true);
    page->UpdateTestPage();
    CheckPicture(*form, "datix_test_page_advanced.png");
}

// What Write and Send make of a typed new value or frame: the hex label shows what was taken once
// typing pauses, the text under the cursor stays as typed, and the button says a text that was
// not taken as typed naming its field: an unreadable one at every press and nothing is sent, a
// kept one once, and the next press sends what the field now shows.
TEST_F(DatixTestPageOnline, TheNewValueAndTheFrameAreTakenAsTypedKeptOrRefused) {
    constexpr int32_t kNewValue = 0;  // the new value of variable 1 (INT32), else a frame item
    const std::string nineteen = "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53";
    const struct Case {
        int32_t item;
        const char* typed;
        const char* hex;
        const char* said;  // empty: taken as typed
        const char* after;
    } cases[] = {
        {kNewValue, "-2", "FF FF FF FE", "", "-2"},
        {kNewValue, "99999999999", "7F FF FF FF",
         "New value: \"99999999999\" is outside what this field holds (-2147483648 to 2147483647): it keeps 2147483647.",
         "2147483647"},
        {kNewValue, "abc", "", "New value: \"abc\" is not a number.", "abc"},
        {2001, "41 0d", "41 0D", "", "41 0d"},
        {2001, "41 0D 5", "41 0D",
         "Frame typed in hexadecimal: \"41 0D 5\" ends in a hex digit without its pair, which is no byte: it keeps \"41 0D\".",
         "41 0D"},
        {2001, "41 G", "", "Frame typed in hexadecimal: \"41 G\" is no frame in hexadecimal.", "41 G"},
        {2000, "ABCDEFGHIJKLMNOPQRSTU", nineteen.c_str(),
         "Frame typed as text: \"ABCDEFGHIJKLMNOPQRSTU\" makes 21 bytes, more than the 19 this field sends: it keeps "
         "\"ABCDEFGHIJKLMNOPQRS\".",
         "ABCDEFGHIJKLMNOPQRS"},
    };
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ComboSelectData(page->ValueIndexCombo, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool frame = c.item != kNewValue;
        if (frame) ComboSelectData(page->MsgIndexCombo, c.item);
        QLineEdit* edit = frame ? page->FrameEdit : page->NewValueEdit;
        QLabel* label = frame ? page->FrameHexLabel : page->HexLabel;
        QPushButton* button = frame ? page->SendBtn : page->WriteBtn;
        ASSERT_TRUE(Serve([&] { return button->isEnabled() && t.Idle() && !page->Control.ReadValueState; }));
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll();
        Type(edit, c.typed);
        EXPECT_EQ(label->text().toStdString(), c.hex);
        EXPECT_EQ(edit->text().toStdString(), c.typed) << "the text under the cursor stays as typed";

        const std::vector<uint8_t>& cmd = page->Control.DataObject()->CMD;
        TestCtx().messages->shown.clear();
        button->click();
        const bool said = *c.said != 0;
        ASSERT_EQ(TestCtx().messages->shown.size(), said ? 1u : 0u);
        if (said) {
            EXPECT_EQ(TestCtx().messages->shown[0].text.rfind(c.said, 0), 0u) << TestCtx().messages->shown[0].text;
            EXPECT_TRUE(cmd.empty()) << "nothing is sent with a word to say";
            EXPECT_EQ(edit->text().toStdString(), c.after);
            button->click();
        }
        const bool unreadable = said && *c.hex == 0;
        EXPECT_EQ(TestCtx().messages->shown.size(), unreadable ? 2u : said ? 1u : 0u) << "a kept value is said once";
        if (unreadable) {
            EXPECT_TRUE(cmd.empty());
        } else {
            EXPECT_TRUE(Hex(cmd).ends_with(c.hex)) << Hex(cmd);
        }
        EXPECT_EQ(edit->text().toStdString(), c.after);
    }
}

// A frame typed for one item is read anew when an item of the other form is chosen: hex digits
// and a text give other bytes, and a text that is no hex is said at Send.
TEST(DatixTestPageTyped, AFrameIsReadAgainForAnItemOfTheOtherForm) {
    LoadEnglishWith("");
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, TDatixSetupForm::kTestStartIndex);
    form.StateTimer->stop();
    TDatixTestPage* page = form.TestPage;
    page->UpdateTestPage();
    ComboSelectData(page->MsgIndexCombo, 2001);
    QTest::keyClicks(page->FrameEdit, "41 0D");
    page->Fields().TakeAll();
    page->UpdateTestPage();
    EXPECT_EQ(page->FrameHexLabel->text().toStdString(), "41 0D");
    ComboSelectData(page->MsgIndexCombo, 2000);
    EXPECT_EQ(page->FrameHexLabel->text().toStdString(), "34 31 20 30 44");
    EXPECT_EQ(page->FrameEdit->accessibleName().toStdString(), "Frame typed as text");
    ComboSelectData(page->MsgIndexCombo, 2004);  // a text too: nothing to read again
    EXPECT_EQ(page->FrameHexLabel->text().toStdString(), "34 31 20 30 44");

    page->FrameEdit->clear();
    QTest::keyClicks(page->FrameEdit, "Hi");
    page->Fields().TakeAll();
    ComboSelectData(page->MsgIndexCombo, 2001);
    EXPECT_TRUE(page->FrameHexLabel->text().isEmpty()) << "\"Hi\" is no frame in hex";
    page->SendBtn->setEnabled(true);
    TestCtx().messages->shown.clear();
    page->SendBtn->click();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text.rfind("Frame typed in hexadecimal: \"Hi\" is no frame", 0), 0u)
        << TestCtx().messages->shown[0].text;
}

TEST(DatixTestPageOffline, CommandButtonsDoNothingAndAShortRelayStateIsUnknown) {
    LoadEnglishWith("");
    auto node = DatixSetupNode();
    TDatixSetupForm form(nullptr, *node, false, 0);
    form.SetAdvanced(true);
    TDatixTestPage* page = form.TestPage;
    ASSERT_NE(page, nullptr);
    TTOLKObject* relay = page->Control.Relay(1);
    ASSERT_NE(relay, nullptr);
    relay->MemStateState = 8;
    relay->MemState = {0x01};
    page->UpdateTestPage();
    EXPECT_EQ(page->Relay1Shape->text().toStdString(), "?");
    EXPECT_EQ(page->Relay1Shape->property("shapeColour").toString().toStdString(), "#808080");
    relay->MemState = {0x01, 0x00};
    page->UpdateTestPage();
    EXPECT_EQ(page->Relay1Shape->text().toStdString(), "Relay on");

    // Offline the buttons stay disabled; forced on, they still queue nothing.
    EXPECT_FALSE(page->WriteBtn->isEnabled());
    ComboSelectData(page->ValueIndexCombo, 1);
    QTest::keyClicks(page->NewValueEdit, "a");
    for (QPushButton* b : page->findChildren<QPushButton*>()) {
        b->setEnabled(true);
        b->click();
    }
    for (const TTOLKObject* o = node->Objects.get(); o; o = o->Next()) {
        EXPECT_TRUE(o->CMD.empty()) << o->Index;
        EXPECT_NE(o->MemStateState, 64) << o->Index;
    }
    EXPECT_EQ(page->Control.ReadAllTag, 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
