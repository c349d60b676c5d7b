// The single-board gateway's setup dialog opened from a small project and worked as an
// installer works it: channels picked, data points edited, both files exported.
#include "gui/devices/gateways/sbcgate_setup_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/element_sbcgate.h"
#include "core/model/app_mode_flags.h"
#include "core/devices/gateways/sbcgate_tsv.h"
#include "core/model/element_class_type.h"
#include "core/model/element_list.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "gui/devices/gateways/gateway_dialogs.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A project device whose channels report the message and object types the test gives
// (message type -1: the channel transmits nothing).
class ProjectDevice : public TTOLKElement {
public:
    // The object count goes into ObjNum before CheckObjectCount, which leaves one object per
    // channel pair for the loop to dress. Each object's Index is used directly as a position in
    // channels_, so the two counts have to agree. Object IDs follow from the device ID: channel 1
    // of 0x3A1230 gets 0x3A1230 + 0x10 + 1 = 0x3A1241.
    ProjectDevice(int32_t id, std::string label, std::vector<std::pair<int32_t, int32_t>> channels)
        : label_(std::move(label)), channels_(std::move(channels)) {
        ID = id;
        Platny = true;
        ArrayIdent = laReal;
        IDNum = 16;
        ObjNum = static_cast<uint8_t>(channels_.size());
        CheckObjectCount(true, true, false);
        for (TTOLKObject* o = Objects.get(); o; o = o->Next()) {
            o->ObjType = channels_[static_cast<size_t>(o->Index)].second;
            o->ID = (id & 0xFFFFFF) + 0x10 + o->Index;
        }
    }
    // Answers from the channel table, the first number of a pair being the message and the second
    // the object type. A null object or an index outside the table gives -1, the same answer as a
    // channel that transmits nothing.
    int32_t DejTyp(const TTOLKObject* k, bool objType) override {
        if (!k || k->Index < 0 || k->Index >= static_cast<int32_t>(channels_.size())) return -1;
        const auto& [msg, type] = channels_[static_cast<size_t>(k->Index)];
        return objType ? type : msg;
    }
    // The label number selects the kind of name: -1 gives the device's own label, 63 a fixed type
    // name, and the rest a channel name such as "Room ch0". The expected list texts below are put
    // together from these three, for instance "Relay (Sensor)" from -1 and 63.
    std::string Nazev(int32_t LabelID, bool, bool, bool) override {
        if (LabelID == -1) return label_;
        if (LabelID == 63) return "Sensor";
        return label_ + " ch" + std::to_string(LabelID);
    }

private:
    std::string label_;
    std::vector<std::pair<int32_t, int32_t>> channels_;
};

// The last six hex digits of these IDs come back in the expected texts with the channel index in
// front, so changing one means changing the strings too: channel 2 of 0x3A2000 is listed as
// "23A2000".
constexpr int32_t kGatewayID = 0xE01230;
constexpr int32_t kRoomID = 0x3A1230;   // a temperature sensor and a contact
constexpr int32_t kWallID = 0x3A2000;   // a button pad
constexpr int32_t kLampID = 0x3A3000;   // a dimmer
constexpr int32_t kRelayID = 0xBC0001;  // takes the gateway's destination message

class SbcgateSetupFormTest : public testing::Test {
protected:
    // Builds the project that the tests share. Lamp is added before Wall, yet the expected lists
    // show Room, Wall, Lamp, so they follow ascending device IDs and not the order of adding. The
    // ASSERTs end only SetUp itself, which makes the framework skip the test body.
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().workFolder = tmp / "work";
        std::filesystem::create_directories(Ctx().workFolder);
        Ctx().appModeFlags.DbgFcnEn = 2;
        RegisterGatewayDialogs(Ctx().settingsDialogs);
        // The device services reach the project through this raw pointer, so it is set before a
        // dialog can open and taken back in TearDown.
        InstallFakeDeviceServices().project = &project;

        auto gateway = MakeGateway<TTOLKElementSbcgate>(kGatewayID, 3);
        gateway->ElementClassType = ectSbcgate;
        gateway->NastavNazev(-1, "Roof gateway");
        // Cleared after the naming, so that a later true can only come from what the dialog did.
        gateway->ZmenaZobrazeni = false;
        gate = static_cast<TTOLKElementSbcgate*>(project.Add(std::move(gateway)));
        // The third channel reports message -1: the object exists, but the dialog must not offer
        // it.
        room = project.Add(std::make_unique<ProjectDevice>(
            kRoomID, "Room", std::vector<std::pair<int32_t, int32_t>>{{6, 80}, {2, 5}, {-1, 0}}));
        auto* relay = project.Add(std::make_unique<ProjectDevice>(
            kRelayID, "Relay", std::vector<std::pair<int32_t, int32_t>>{{-1, 1}, {13, 1}}));
        // The transmit memory is filled and given its length before a record is asked of it. The
        // ASSERT that follows matters because the next lines write through the returned pointer.
        // Relay is the one device given a record for the gateway, and the one name expected in
        // DestList.
        relay->MemTx.Mem.assign(64, 0xFF);
        relay->MemTx.Length = 64;
        TTOLKTxRec* rec = relay->NewTxRec(16, kGatewayID);
        ASSERT_NE(rec, nullptr);
        rec->Data()[3] = 0x0D;
        rec->Data()[8] = 0;
        rec->State = 2;
        auto hidden = std::make_unique<ProjectDevice>(0x3A9000, "Stored away",
                                                      std::vector<std::pair<int32_t, int32_t>>{{6, 80}});
        // Replaces the laReal set by the constructor. The channel has the same message and type as
        // Room's first one, so its absence from the offered channels can be due only to the device
        // being in no list.
        hidden->ArrayIdent = 0;  // in no list of the project
        project.Add(std::move(hidden));
        project.Add(std::make_unique<ProjectDevice>(kLampID, "Lamp",
                                                    std::vector<std::pair<int32_t, int32_t>>{{4, 3}}));
        wall = project.Add(std::make_unique<ProjectDevice>(
            kWallID, "Wall", std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {15, 4}, {0, 4}}));
    }
    // Runs before the fixture's members are destroyed, so the services never hold a pointer to a
    // project that is gone.
    void TearDown() override { InstallFakeDeviceServices().project = nullptr; }

    // Opens the dialog through the element's settings, as the main window does, and works it.
    int32_t Open(std::function<void(TSbcgateSetupForm&)> work) {
        // The work has to be registered first, because Nastaveni returns only once the dialog has
        // closed. Its return value is the dialog's result, which is how the tests see mrOk or
        // mrCancel.
        WhenTheDialogOpens<TSbcgateSetupForm>(std::move(work));
        return gate->Nastaveni(false, 0);
    }
    static std::vector<std::string> Texts(const QListWidget* list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
        return texts;
    }
    static std::vector<std::string> Texts(const QComboBox* combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }
    // Entering this page fills chAddCombo, so a test calls this before its first Add; until then
    // the combo is empty and Add finds no entry.
    static void ShowChannels(TSbcgateSetupForm& form) { form.PageControl1->setCurrentWidget(form.tsZ9ch); }
    // Picks an entry by its exact text and presses the add button. A failed ASSERT leaves only
    // this helper, and the calling lambda carries on, so further failures after the first may be
    // mere consequences.
    static void Add(TSbcgateSetupForm& form, const std::string& entry, bool shift = false) {
        // Replaces the keyboard query on each call, so a shift from an earlier Add doesn't linger.
        // The flag is captured by value because the function stays in the form after this helper
        // returns.
        form.ShiftKeyDown = [shift] { return shift; };
        const int index = form.chAddCombo->findText(QString::fromStdString(entry));
        ASSERT_GE(index, 0) << entry;
        form.chAddCombo->setCurrentIndex(index);
        ASSERT_TRUE(form.chAddButton->isEnabled());
        form.chAddButton->click();
    }
    // Stands in for the mouse moving onto a page. sendEvent delivers at once and doesn't take
    // ownership, which is why the event can live on the stack.
    static void Enter(QWidget* page) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(page, &enter);
    }
    // Returns the file's whole content; the tests compare it as one string, so the byte order mark
    // and the line ends count as much as the text.
    static std::string Fixture(const std::string& name) {
        return *ReadWholeFile(SourceDir() + "/tests/gui/devices/gateways/fixtures/" + name);
    }
    std::string Work(const std::string& name) const { return (std::filesystem::path(Ctx().workFolder) / name).string(); }
    // Counts every message shown so far, over all openings of the dialog in a test, and not just
    // those of the current one.
    size_t MessageCount() const { return TestCtx().messages->shown.size(); }

    TempFolder tmp;
    TTOLKElements project;
    // Borrowed pointers: the project took over the devices in SetUp, and each pointer is good only
    // while its device remains there.
    TTOLKElementSbcgate* gate = nullptr;
    TTOLKElement* room = nullptr;
    TTOLKElement* wall = nullptr;
};

// Works through the three ways of adding in turn: a single channel, a device header for what is
// left of that device, and a header with shift for everything from there to the end of the list.
// Each step starts from the state the one before it left.
TEST_F(SbcgateSetupFormTest, AHeaderAddsTheDevicesRemainingChannelsAndShiftGoesOnToTheEnd) {
    EXPECT_EQ(Open([&](TSbcgateSetupForm& form) {
        EXPECT_EQ(form.windowTitle().toStdString(), gate->Nazev(63, false, false, false) + " ( ID: E01230 )");
        EXPECT_EQ(form.LabelEdit0->text(), "Roof gateway");
        EXPECT_FALSE(form.RightPanel->isVisible());
        EXPECT_TRUE(form.AdvanceBitBtn->isVisible());
        EXPECT_EQ(form.PageControl1->currentWidget(), form.tsUvod);
        EXPECT_EQ(form.PageControl1->tabText(3).toStdString(), LngText(nullptr, "Sbcgate/Config/ChannelSheet"));
        for (int i = 0; i < form.PageControl1->count(); ++i)
            EXPECT_FALSE(form.PageControl1->tabText(i).contains("???")) << i;
        // Channels that transmit, of devices in a list, the gateway itself left out.
        EXPECT_EQ(Texts(form.ListenCheckList),
                  (std::vector<std::string>{"<Room> All", "- Room ch0[#50]", "- Room ch1[#05]", "<Wall> All",
                                            "- Wall ch0[#04]", "- Wall ch2[#04]", "<Lamp> All", "- Lamp ch0[#03]"}));
        EXPECT_EQ(Texts(form.DestList), std::vector<std::string>{"Relay (Sensor)"});
        EXPECT_EQ(form.chAddCombo->count(), 0) << "filled when the channel page is entered";

        ShowChannels(form);
        EXPECT_EQ(form.chAddCombo->count(), 8);
        Add(form, "- Room ch1[#05]");  // one channel alone
        // The leading 1 is the channel index, put in front of the device's six digits 3A1230.
        EXPECT_EQ(Texts(form.chViewList), std::vector<std::string>{"13A1230 Room ch1"});
        Add(form, "<Room> All");       // the rest of the device
        // The view keeps the order of adding, so ch1 stays ahead of ch0, and the header doesn't
        // add ch1 a second time.
        EXPECT_EQ(Texts(form.chViewList), (std::vector<std::string>{"13A1230 Room ch1", "03A1230 Room ch0"}));
        EXPECT_EQ(Texts(form.chAddCombo), (std::vector<std::string>{"<Wall> All", "- Wall ch0[#04]", "- Wall ch2[#04]",
                                                                    "<Lamp> All", "- Lamp ch0[#03]"}))
            << "added channels leave the add list, a device without channels its header";

        // With shift the addition starts at the Wall header and runs on through Lamp: two Wall
        // channels and one of Lamp join the two already there, five in all, and nothing is left to
        // offer.
        Add(form, "<Wall> All", true);
        EXPECT_EQ(Texts(form.chViewList),
                  (std::vector<std::string>{"13A1230 Room ch1", "03A1230 Room ch0", "03A2000 Wall ch0",
                                            "23A2000 Wall ch2", "03A3000 Lamp ch0"}));
        EXPECT_EQ(form.chAddCombo->count(), 0);
        EXPECT_FALSE(form.chAddButton->isEnabled());
        CheckPicture(form, "sbcgate_setup_form_channels.png");
        EXPECT_EQ(MessageCount(), 0u);
        // The click closes the dialog from inside the work, and only then does Open return the
        // mrOk that the outer check compares.
        form.OKButton->click();
    }), mrOk);
}

// The channel page is entered while Wall is still in the project, so the combo goes on offering
// channels whose device is then taken away. Removing the device first would leave no Wall entry to
// pick.
TEST_F(SbcgateSetupFormTest, AChannelWhoseObjectWasRemovedIsReportedAndTheOthersAreAdded) {
    Open([&](TSbcgateSetupForm& form) {
        ShowChannels(form);
        // ArrayClear with acInvalid takes out devices that are no longer marked valid, so the mark
        // is dropped first. The wall pointer isn't used after that call.
        wall->Platny = false;
        project.ArrayClear(project.FirstElement(), acInvalid);  // the wall pad leaves the project
        Add(form, "<Wall> All", true);
        // An ASSERT, because the next lines index the first two messages. Each missing channel is
        // reported by itself: the index is added to the 0x40 byte in front of the device ID,
        // giving 0x403A2000 for channel 0 and 0x423A2000 for channel 2.
        ASSERT_EQ(MessageCount(), 2u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, "Kanal 0x403A2000 nebyl v projektu nalezen!");
        EXPECT_EQ(TestCtx().messages->shown[1].text, "Kanal 0x423A2000 nebyl v projektu nalezen!");
        // Two misses don't end the shift run; Lamp comes after them and is still added.
        EXPECT_EQ(Texts(form.chViewList), std::vector<std::string>{"03A3000 Lamp ch0"});
        EXPECT_EQ(Texts(form.chAddCombo), (std::vector<std::string>{"<Room> All", "- Room ch0[#50]", "- Room ch1[#05]",
                                                                    "<Wall> All", "- Wall ch0[#04]", "- Wall ch2[#04]"}))
            << "the missing channels stay offered";
    });
}

TEST_F(SbcgateSetupFormTest, ATemperatureChannelExportsItsLinesAndItsItem) {
    Open([&](TSbcgateSetupForm& form) {
        ShowChannels(form);
        Add(form, "- Room ch0[#50]");
        // Selecting the channel fills both the preview line and the slot list that the checks
        // below read.
        form.chViewList->setCurrentRow(0);
        const std::string z9ch = form.chTSVLabel->text().toStdString();
        EXPECT_EQ(z9ch.substr(0, 5), "z9ch\t");
        EXPECT_EQ(TSVGetField(z9ch, 1, "", '\t'), "90");
        // Field 0 is the kind, field 1 the code and fields 2 to 5 the four words, so the slots
        // begin at field 6 and slot 5 is field 11.
        EXPECT_EQ(TSVGetIntField(z9ch, 6 + 5, -1, '\t'), 1) << "slot 5 after the kind, the code and four words";
        ASSERT_EQ(form.chSelPIDsList->count(), 6);
        // Slot 2 holds a data point and shows its number, name and unit, while slot 3 shows a bare
        // 0 because nothing is in it. Later steps use these two rows as the filled and the empty
        // case.
        EXPECT_EQ(form.chSelPIDsList->item(2)->text().toStdString(), "[2] (20000) / Teplota ____ °C");
        EXPECT_EQ(form.chSelPIDsList->item(3)->text(), "[3] (0)");
        EXPECT_FALSE(form.chSelPIDGroup->isVisibleTo(&form));

        ASSERT_TRUE(form.ExportConfig(""));
        EXPECT_EQ(*ReadWholeFile(Work("bexgate.config")), Fixture("sbcgate_temperature.config"));
        EXPECT_EQ(*ReadWholeFile(Work("default.items")), Fixture("sbcgate_temperature.items"));

        // The item switched off in the advanced view goes into the items file as a comment.
        form.AdvanceBitBtn->click();
        EXPECT_TRUE(form.RightPanel->isVisible());
        EXPECT_FALSE(form.AdvanceBitBtn->isVisible());
        form.chSelPIDsList->setCurrentRow(2);
        EXPECT_TRUE(form.chSelPIDGroup->isVisible());
        EXPECT_EQ(form.chSelPIDGroup->title().toStdString(), "PID20000 [2]Teplota");
        EXPECT_EQ(form.chSelPIDTypeCombo->currentText(), "2 - Float");
        EXPECT_EQ(form.chTSVLabel->text().left(4), "PID\t");
        // The preview changes from the PID line to the OHI lines when the page gets its enter
        // event, so the event is sent explicitly after the tab switch.
        form.PageControl2->setCurrentWidget(form.tsChSelPIDOHI);
        Enter(form.tsChSelPIDOHI);
        EXPECT_TRUE(form.chTSVLabel->text().startsWith("OHI\t"));
        EXPECT_TRUE(form.chTSVLabel->text().contains("\nOHILINE\t"));
        EXPECT_EQ(form.chSelPIDOHITextEdit->text().toStdString(), "Teplota [%.1f °C]");
        CheckPicture(form, "sbcgate_setup_form_advanced.png");
        form.chSelPIDOHIEnabledBox->setChecked(false);
        // The unticked box is written to the item with this button before the second export, whose
        // output is then compared with the enabled form.
        form.chSelPIDOHIWriteButton->click();
        ASSERT_TRUE(form.ExportConfig(""));
        const std::string items = *ReadWholeFile(Work("default.items"));
        const std::string enabled = Fixture("sbcgate_temperature.items");
        EXPECT_EQ(items.substr(0, 5), "\xEF\xBB\xBF/*");
        EXPECT_EQ(items.substr(items.size() - 4), "*/\r\n");
        // The fixture's body is cut out by dropping the 3 bytes of the byte order mark in front
        // and the 2 bytes of the final line end, 5 in total. It must appear unchanged inside the
        // comment, so switching an item off loses none of its text.
        EXPECT_NE(items.find(enabled.substr(3, enabled.size() - 5)), std::string::npos) << items;
    });
}

TEST_F(SbcgateSetupFormTest, TheSlotViewShowsAndTakesTheMasks) {
    Open([&](TSbcgateSetupForm& form) {
        ShowChannels(form);
        Add(form, "- Room ch0[#50]");
        form.AdvanceBitBtn->click();
        form.chViewList->setCurrentRow(0);
        form.chSelPIDsList->setCurrentRow(3);  // a slot without a point
        EXPECT_TRUE(form.chSelPIDGroup->isVisible());
        EXPECT_FALSE(form.PageControl2->isEnabled());
        // With an empty slot selected there is no point behind the group, and the click has to
        // pass without effect.
        form.chSelPIDWriteButton->click();  // nothing to write to

        form.chSelPIDsList->setCurrentRow(2);
        TSBCGATEPID* point = form.SelectedPoint;
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(form.chSelPIDOwnerCombo->currentText(), "0x0003 (a)Z9CH");
        EXPECT_EQ(form.chSelPIDOwnerLabel->text(), "3");
        // Each letter covers two neighbouring bits: a is 0x0003, b 0x000C, c 0x0030 and so on up
        // to h with 0xC000. An owner has to be one whole pair; 5 has one bit in a and one in b, so
        // it is shown as invalid. A change mask may name several, and 0xFFFF lists all eight.
        const struct {
            uint16_t owner, change;
            const char* ownerText;
            const char* changeText;
        } cases[] = {
            {5, 0x000C, "0x0005 (?) Invalid owner!!!", "0x000C b,"},
            {0xC000, 0xFFFF, "0xC000 (h)", "0xFFFF a,b,c,d,e,f,g,h,"},
        };
        for (const auto& c : cases) {
            point->OwnerMask = c.owner;
            point->ChangeMask = c.change;
            // The row is already current and selecting it again would signal nothing, so the
            // handler is called directly to reload the controls from the altered point.
            form.chSelPIDsListClick();
            EXPECT_EQ(form.chSelPIDOwnerCombo->currentText().toStdString(), c.ownerText);
            EXPECT_EQ(form.chSelPIDChangeMaskCombo->currentText().toStdString(), c.changeText);
            EXPECT_EQ(form.chSelPIDChangeMaskLabel->text().toStdString(), std::to_string(c.change));
        }

        // Written back: a chosen owner entry, a typed change mask, the names.
        form.chSelPIDOwnerCombo->setCurrentIndex(2);
        // Only the number at the start of the typed text counts: 0x0030 is stored and "Drv c" is
        // ignored.
        form.chSelPIDChangeMaskCombo->setEditText("0x0030 Drv c");
        form.chSelPIDPostFixEdit->setText("K");
        form.chSelPIDRWCombo->setCurrentText("RW");
        form.chSelPIDWriteButton->click();
        EXPECT_EQ(point->OwnerMask, 0x000C);
        EXPECT_EQ(point->ChangeMask, 0x0030);
        EXPECT_EQ(point->PostFixName, "K");
        EXPECT_EQ(point->RW, "RW");
        EXPECT_EQ(form.chSelPIDGroup->title().toStdString(), "PID20000 [2]Teplota");
        // Refills the slot list, which is where the new unit K becomes visible. The refill is
        // followed by selecting row 2 again, so that the next write has a point to go to.
        form.chViewListClick();
        EXPECT_EQ(form.chSelPIDsList->item(2)->text().toStdString(), "[2] (20000) / Teplota ____ K");
        form.chSelPIDsList->setCurrentRow(2);
        // A typed text that is no number keeps the mask.
        form.chSelPIDOwnerCombo->setEditText("none at all");
        form.chSelPIDWriteButton->click();
        EXPECT_EQ(point->OwnerMask, 0x000C);

        // Log page: the entries and their lines.
        form.chSelPIDLogBox->setChecked(true);
        form.chSelPIDQzXmlEnabledBox->setChecked(true);
        form.chSelPIDQzXmlTypeCombo->setCurrentText("TEMP");
        form.chSelPIDQzXmlNameEdit->setText("Room");
        // The log page has a write button of its own; the ticks and texts above reach the point
        // through this one and not through chSelPIDWriteButton.
        form.chSelPIDsetBtn->click();
        EXPECT_TRUE(point->LogEnabled);
        EXPECT_TRUE(point->QzXml.Enabled);
        EXPECT_EQ(point->QzXml.EType, "TEMP");
        Enter(form.tsChSelPIDQzXml);
        EXPECT_TRUE(form.chTSVLabel->text().startsWith("z9logd\t"));
        EXPECT_TRUE(form.chTSVLabel->text().contains("\nqzxmle\t"));
        ASSERT_TRUE(form.ExportConfig(""));
        const std::string config = *ReadWholeFile(Work("bexgate.config"));
        // The line end in the search text makes sure that the entry starts a line of its own in
        // the file.
        EXPECT_NE(config.find("\r\nz9logd\t"), std::string::npos);
        EXPECT_NE(config.find("\r\nqzxmle\t"), std::string::npos);
    });
}

TEST_F(SbcgateSetupFormTest, ItemsAndSitemapAreShownOnly) {
    Open([&](TSbcgateSetupForm& form) {
        form.AdvanceBitBtn->click();
        EXPECT_EQ(Texts(form.OHSiteMapList),
                  (std::vector<std::string>{"[0] sitemap bexgate \"\"", "-[1] Frame  \"Bexgate - test\""}));
        std::string asked;
        // Replaces the input prompt, which would otherwise wait for a user. It records the
        // caption, the prompt and the proposed value, then supplies a name and returns true as if
        // confirmed.
        form.InputQuery = [&asked](const std::string& caption, const std::string& prompt, std::string& value) {
            asked = caption + "|" + prompt + "|" + value;
            value = "kitchen";
            return true;
        };
        form.OHItemAddCombo->setCurrentIndex(5);
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
        // handler is called by hand.
        form.OHItemAddComboChange();
        EXPECT_EQ(asked, "Add OpenHAB Item|Input name of new Item:|d");
        EXPECT_EQ(Texts(form.OHItemList), std::vector<std::string>{"Dimmer kitchen ()"});
        EXPECT_EQ(form.OHItemAddCombo->currentIndex(), 0);
        ASSERT_TRUE(form.ExportConfig(""));
        EXPECT_EQ(*ReadWholeFile(Work("default.items")), "\xEF\xBB\xBF") << "free items are not exported";
    });
}

TEST_F(SbcgateSetupFormTest, OkStoresTheLabelOnlyAndEveryOpeningStartsEmpty) {
    // Label 0 belongs to the first object and -1 to the device. The old value is kept here to show
    // that the dialog's edit changes only the latter.
    const std::string name = gate->Nazev(0, false, false, false);
    EXPECT_EQ(Open([&](TSbcgateSetupForm& form) {
        ShowChannels(form);
        Add(form, "<Room> All");
        form.LabelEdit0->clear();
        QTest::keyClicks(form.LabelEdit0, "Attic gateway");
        form.OKButton->click();
    }), mrOk);
    EXPECT_EQ(gate->Nazev(-1, false, false, false), "Attic gateway");
    EXPECT_EQ(gate->Nazev(0, false, false, false), name) << "the object's label stays";
    EXPECT_TRUE(gate->ZmenaZobrazeni);
    // Channels were added before OK, yet no object may have received a sub-channel: they live in
    // the form alone and go when it closes.
    for (TTOLKObject* o = gate->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->SubChannel, nullptr);

    gate->ZmenaZobrazeni = false;
    EXPECT_EQ(Open([&](TSbcgateSetupForm& form) {
        EXPECT_EQ(form.chViewList->count(), 0);
        EXPECT_EQ(form.z9Channels.Count(), 0);
        EXPECT_EQ(form.PIDs.Count(), 0);
        ShowChannels(form);
        // All eight entries are offered again, Room's included, though Room was added in the
        // previous opening.
        EXPECT_EQ(form.chAddCombo->count(), 8);
        form.OKButton->click();  // the label unchanged
    }), mrOk);
    EXPECT_EQ(gate->Nazev(-1, false, false, false), "Attic gateway");
}

// The label edit holds what the name slot keeps, and OK stores it whole; without a slot OK says
// why and keeps the dialog open with what was typed.
TEST_F(SbcgateSetupFormTest, TheLabelIsStoredWholeOrOkSaysWhyNot) {
    EXPECT_EQ(Open([&](TSbcgateSetupForm& form) {
        form.LabelEdit0->clear();
        // One character more than is kept: the edit takes 31, so the final "g" is dropped while
        // typing and OK has nothing left to shorten.
        QTest::keyClicks(form.LabelEdit0, "Roof gateway above the west wing");  // 32 characters
        EXPECT_EQ(form.LabelEdit0->text(), "Roof gateway above the west win");
        form.OKButton->click();
    }), mrOk);
    EXPECT_EQ(gate->Nazev(-1, false, false, false), "Roof gateway above the west win");

    // Takes away the memory behind the device's name. The dialog then opens with an empty label,
    // which is why the next typing needs no clear first.
    gate->MemOBJName.Mem.clear();
    gate->MemOBJName.Length = 0;
    EXPECT_EQ(Open([&](TSbcgateSetupForm& form) {
        QTest::keyClicks(form.LabelEdit0, "Attic gateway");
        form.OKButton->click();
        ASSERT_EQ(MessageCount(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, "Label: " + LngText(nullptr, "Config/LabelNoNameMemory")) << "said with its field";
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.LabelEdit0->text(), "Attic gateway");
        // OK has left the dialog open, so it must be closed in another way, and Open returns
        // mrCancel.
        form.CancelButton->click();
    }), mrCancel);
}

TEST_F(SbcgateSetupFormTest, AnExportThatCannotWriteIsReportedAndLeavesNoHalfFile) {
    // A folder of the same name makes opening the file for writing fail without touching access
    // rights.
    std::filesystem::create_directories(Work("bexgate.config"));  // a folder where the file goes
    Open([&](TSbcgateSetupForm& form) {
        ShowChannels(form);
        Add(form, "<Room> All");
        form.TSVExportButton->click();
        ASSERT_EQ(MessageCount(), 1u);
        EXPECT_NE(TestCtx().messages->shown[0].text.find("bexgate.config"), std::string::npos);
        EXPECT_EQ(TestCtx().messages->shown[0].icon, MessageIcon::Error);
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
        // A direct call shows the failure in the return value; the button before it showed it as a
        // message.
        EXPECT_FALSE(form.ExportConfig(""));
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(Ctx().workFolder))
            files.push_back(entry.path().filename().string());
        // After two failed attempts the folder is still the only entry: no temporary file stays
        // behind, and default.items isn't written when the config fails.
        EXPECT_EQ(files, std::vector<std::string>{"bexgate.config"});
        EXPECT_TRUE(std::filesystem::is_directory(Work("bexgate.config")));
    });
}

}  // namespace

}  // namespace VORNA_UNITY_ID
