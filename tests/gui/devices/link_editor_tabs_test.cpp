// The link editors' tabs and their OK over a link as it stood. A tab that hides the fields of the
// page left first takes what was typed there: a value kept at the nearest the field holds is said
// once, naming the field, while the field still shows it, and a text that is no value keeps the
// page; the value said is the one the field shows and OK stores, whichever road it went. An OK
// that leaves a link as it stood marks nothing to be written. The relay's timer that OK turns into
// the default one shows and says that default.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/element_rpulse.h"
#include "core/devices/actors/element_valve.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"
#include "gui/common/field_caption.h"
#include "gui/devices/actors/dimm1_sens_form.h"
#include "gui/devices/actors/dimm_sens_form.h"
#include "gui/devices/actors/relay_sens_form.h"
#include "gui/devices/actors/rpulse_sens_form.h"
#include "gui/devices/actors/shutter_sens_form.h"
#include "gui/devices/actors/valve_sens_form.h"
#include "gui/devices/datanode/datix_sens_form.h"
#include "gui/devices/lightreg/luvo2_regli_sens_form.h"
#include "gui/devices/lightreg/luvo2_sens_form.h"
#include "gui/devices/lightreg/luvo_regli_sens_form.h"
#include "gui/devices/lightreg/luvo_sens_form.h"
#include "gui/devices/transmitters/dyad_sens_pair_form.h"
#include "tests/core/devices/actors/dimm2_link_fixture.h"
#include "tests/core/devices/datanode/datix_sens_fixture.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/devices/transmitters/dyad_fixture.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/devices/link_editor_fixture.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// The devices other fixtures build, reached without their tests.
struct DimmerOf : Dimm2LinkTest {
    using Dimm2LinkTest::Dimmer;
};
struct DatixNodeOf : DatixSensTest {
    using DatixSensTest::Node;
};

std::unique_ptr<TTOLKElement> Actor(int32_t id, int32_t classType, std::vector<std::vector<uint8_t>> channels,
                                    std::vector<uint8_t> config = {}) {
    ActorDeviceSpec spec;
    spec.id = id;
    spec.classType = classType;
    spec.channels = std::move(channels);
    spec.config = std::move(config);
    switch (classType) {
    case ectRelay8: return MakeActorDevice<TTOLKElementRelay8>(spec);
    case ectRoll6: return MakeActorDevice<TTOLKElementRoll6>(spec);
    case ectValve: return MakeActorDevice<TTOLKElementValve>(spec);
    case ectRPulse: return MakeActorDevice<TTOLKElementRPulse>(spec);
    default: return MakeActorDevice<TTOLKElementDimm1>(spec);
    }
}

std::unique_ptr<TTOLKElement> Shutter() {
    return Actor(0x3C0000, ectRoll6, std::vector<std::vector<uint8_t>>(2, {0x02, 0xA0, 0x00, 0x02, 0x00, 0xB4, 0x06,
                                                                          0x05, 0x10, 0x20}));
}

std::unique_ptr<TTOLKElement> Relay(int32_t id) {
    return Actor(id, ectRelay8, std::vector<std::vector<uint8_t>>(4, {0x01, 0x80}));
}

// A link of the device's channel `channel` from the button, its bytes from 7 on as given.
TTOLKTxRec* LinkOf(TTOLKElement& device, TTOLKObject* button, const Bytes& bytes7on = {}, int channel = 0) {
    TTOLKTxRec* record = device.NewSens(device.ObjectOfIndex(channel), button);
    if (record) std::copy(bytes7on.begin(), bytes7on.end(), record->Data() + 7);
    return record;
}

Bytes BytesOf(const TTOLKTxRec& record) { return {record.Data(), record.Data() + 16}; }

std::string Time(double seconds, int decimals) { return SecondsToTimeText(seconds, decimals, false); }

class LinkEditorTabsTest : public LinkEditorFixture {
protected:
    static void Show(TLinkEditorForm& form) {
        form.show();
        form.ActionIconsTimer->stop();
        QApplication::setActiveWindow(&form);
    }
    // Types into the edit as a user does: focused, its text selected, the keys pressed.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void ClickTab(QTabBar* bar, int index) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

// Every value typed on a tab and kept at the nearest its field holds: the other tab is refused
// once while it is said, naming the field, the field showing the value kept; the next click goes
// over, and back on the tab OK stores what the field shows without another word.
TEST_F(LinkEditorTabsTest, AValueKeptOnATabIsSaidOnceBeforeTheOtherTabHidesIt) {
    const Bytes byTime = {0x01, 0x31, 0x05, 0x00, 0x00, 0x0E, 0x10, 0x00};            // Jal, 180 s
    const Bytes byPosition = {0x01, 0x31, 0x07, 0x00, 0x00, 100, 100, 50, 50};  // Jal, to 50 % and 25 %
    struct Row {
        const char* field;  // the edit's object name
        const Bytes& record;
        const char* typed;
        std::string shown;
        int first;  // the bytes OK stores from here on
        Bytes stored;
    };
    const Row rows[] = {
        {"ParamEdit0", byTime, "99999999", Time(65535 * 0.05, 2), 12, {0xFF, 0xFF}},
        {"ParamEdit1", byTime, "99999999", Time(255 * 0.05, 2), 14, {0xFF}},
        {"ParamEdit0", byTime, "-5", Time(0.05, 2), 12, {0x00, 0x01}},
        {"ParamEdit3", byPosition, "150", "100.0", 12, {0xC8}},
        {"ParamEdit6", byPosition, "-5", "0.0", 15, {0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " \"" + row.typed + "\"");
        TestCtx().messages->shown.clear();
        auto shutter = Shutter();
        TTOLKTxRec* record = LinkOf(*shutter, button, row.record);
        ASSERT_NE(record, nullptr);
        TRollSensForm form(*shutter, *record, button);
        Show(form);
        QTabBar* bar = form.ParamTabControl;
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(bar->count(), 2);
        const int start = bar->currentIndex();
        const int other = 1 - start;
        auto* field = form.findChild<QLineEdit*>(row.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        const std::string caption = FieldCaption(*field).toStdString();
        ASSERT_FALSE(caption.empty());

        Type(field, row.typed);
        ClickTab(bar, other);
        ASSERT_EQ(Said(), 1u) << "the tab first says the value kept";
        EXPECT_NE(LastSaid().find(caption), std::string::npos) << LastSaid();
        EXPECT_NE(LastSaid().find(std::string("\"") + row.typed + "\""), std::string::npos) << LastSaid();
        EXPECT_NE(LastSaid().find(row.shown), std::string::npos) << LastSaid();
        EXPECT_EQ(bar->currentIndex(), start) << "the page stays while its field is said";
        EXPECT_TRUE(field->isVisible());
        EXPECT_EQ(field->text().toStdString(), row.shown);

        ClickTab(bar, other);
        EXPECT_EQ(bar->currentIndex(), other) << "said once: the next click goes over";
        EXPECT_FALSE(field->isVisible());
        ClickTab(bar, start);
        EXPECT_EQ(bar->currentIndex(), start);
        EXPECT_EQ(field->text().toStdString(), row.shown);
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Said(), 1u) << "said once: " << LastSaid();
        EXPECT_EQ(Bytes(record->Data() + row.first, record->Data() + row.first + row.stored.size()), row.stored);
    }
}

// A time typed beyond the travel time and a delay that is no time, then the position tab: the
// delay is said first and the page stays; mended, the travel time kept is said; the position tab,
// back and OK store the time said. OK without the tabs says and stores the same time.
TEST_F(LinkEditorTabsTest, ATravelTimeKeptIsSaidAndStoredAlikeWithOrWithoutATabVisit) {
    const std::string kept = Time(65535 * 0.05, 2);
    for (const bool tabVisit : {true, false}) {
        SCOPED_TRACE(tabVisit ? "with the tab visit" : "without it");
        TestCtx().messages->shown.clear();
        auto shutter = Shutter();
        // Open by time.
        TTOLKTxRec* record = LinkOf(*shutter, button, {0x01, 0x38, 0x05, 0x00, 0x00, 0x0E, 0x10, 0x00});
        ASSERT_NE(record, nullptr);
        TRollSensForm form(*shutter, *record, button);
        Show(form);
        QTabBar* bar = form.ParamTabControl;
        ASSERT_EQ(bar->count(), 2);
        QLineEdit* travel = form.Controls(TRollSensModel::TParam::Time).Edit;
        QLineEdit* delay = form.Controls(TRollSensModel::TParam::Delay).Edit;
        const std::string travelCaption = FieldCaption(*travel).toStdString();

        Type(travel, "99999999");
        Type(delay, "abc");
        if (tabVisit) {
            ClickTab(bar, 1);
            ASSERT_EQ(Said(), 1u);
            const std::string delaySaid = FieldCaption(*delay).toStdString() + ": \"abc\"";
            EXPECT_NE(LastSaid().find(delaySaid), std::string::npos) << LastSaid();
            EXPECT_EQ(bar->currentIndex(), 0);
            Type(delay, "1");
            ClickTab(bar, 1);
            ASSERT_EQ(Said(), 2u);
            EXPECT_EQ(bar->currentIndex(), 0);
            ClickTab(bar, 1);
            ASSERT_EQ(bar->currentIndex(), 1);
            ClickTab(bar, 0);
            ASSERT_EQ(bar->currentIndex(), 0);
        } else {
            form.OKButton->click();
            ASSERT_EQ(Said(), 1u);
            Type(delay, "1");
            form.OKButton->click();
            ASSERT_EQ(Said(), 2u);
        }
        EXPECT_NE(LastSaid().find(travelCaption + ": \"99999999\""), std::string::npos) << LastSaid();
        EXPECT_NE(LastSaid().find("it keeps " + kept), std::string::npos) << LastSaid();
        EXPECT_EQ(LastSaid().find("\n"), std::string::npos) << "only the travel time is said: " << LastSaid();
        EXPECT_EQ(travel->text().toStdString(), kept);
        form.OKButton->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Said(), 2u);
        EXPECT_EQ(Bytes(record->Data() + 8, record->Data() + 14), (Bytes{0x38, 0x05, 0x00, 0x14, 0xFF, 0xFF}));
    }
}

// Every link editor: OK once writes the link as the dialog holds it; opened again over the link
// as it stood, OK changes no byte and marks nothing to be written. Only the shutter's editor has
// tabs (a guard: an editor that grows them belongs in the tests above).
TEST_F(LinkEditorTabsTest, AnOkOverALinkAsItStoodMarksNothing) {
    using TMakeForm = std::function<std::unique_ptr<TLinkEditorForm>(TTOLKElement&, TTOLKTxRec&, TTOLKObject*)>;
    const auto form = []<class Form>() -> TMakeForm {
        return [](TTOLKElement& device, TTOLKTxRec& record, TTOLKObject* sens) {
            return std::make_unique<Form>(device, record, sens);
        };
    };
    struct Editor {
        const char* name;
        std::function<std::unique_ptr<TTOLKElement>()> device;
        int channel;
        Bytes bytes7on;
        TMakeForm make;
        bool tabs;
    };
    const Editor editors[] = {
        {"relay", [] { return Relay(0x220000); }, 0, {0x01, 0x26, 0x00, 0x02, 0x58, 0x00, 0x32},
         form.operator()<TRelaySensForm>(), false},
        {"first-generation dimmer",
         [] { return Actor(0x380021, ectDimm1, {{0x04, 0x80, 0x00, 0x34, 0x00, 0x01, 0x2C}}); }, 0,
         {0x01, 0x48, 120, 0x00, 0x00, 0x00, 0x07, 0x08, 0x00}, form.operator()<TDimmSensForm>(), false},
        {"second-generation dimmer", [] { return std::unique_ptr<TTOLKElement>(DimmerOf::Dimmer()); }, 0, {},
         [](TTOLKElement& device, TTOLKTxRec& record, TTOLKObject* sens) -> std::unique_ptr<TLinkEditorForm> {
             return std::make_unique<TDimmSens2Form>(device, record, sens, false, true);
         },
         false},
        {"valve", [] { return Actor(0x480021, ectValve, {{0x02, 0x80, 0x00, 0x00, 20, 180}}); }, 0,
         {0x01, 0x58, 150, 0, 0x00, 0x17, 0x70, 0x00, 0x32}, form.operator()<TValveSensForm>(), false},
        {"pulse relay",
         [] {
             ActorDeviceSpec spec;
             spec.id = 0x2C0000;
             spec.classType = ectRPulse;
             spec.channels = {{0x01, 0x80, 10, 5}, {0x01, 0x80, 20, 5}};
             spec.config = {0x00, 0x00, 0x64};
             return std::unique_ptr<TTOLKElement>(MakeActorDevice<TTOLKElementRPulse>(spec));
         },
         0, {}, form.operator()<TRPulseSensForm>(), false},
        {"shutter by time", Shutter, 0, {0x01, 0x31, 0x05, 0x00, 0x14, 0x0E, 0x10, 0x20},
         form.operator()<TRollSensForm>(), true},
        {"shutter by position", Shutter, 0, {0x03, 0x3B, 0x27, 0x00, 0x00, 100, 100, 50, 50},
         form.operator()<TRollSensForm>(), true},
        {"first-generation PIR", [] { return std::unique_ptr<TTOLKElement>(MakeLuvoDevice()); }, 0, {},
         form.operator()<TLuvoSensForm>(), false},
        {"first-generation regulator", [] { return std::unique_ptr<TTOLKElement>(MakeLuvoDevice()); }, 2, {},
         form.operator()<TLuvoRegliSensForm>(), false},
        {"PIR", [] { return std::unique_ptr<TTOLKElement>(MakeLuvo2Device(0x9E2000, {19}, 520)); }, 0, {},
         form.operator()<TLuvo2SensForm>(), false},
        {"regulator", [] { return std::unique_ptr<TTOLKElement>(MakeLuvo2Device(0x9E2000, {20})); }, 2, {},
         form.operator()<TLuvo2RegliSensForm>(), false},
        {"data node", [] { return std::unique_ptr<TTOLKElement>(DatixNodeOf::Node()); }, 0, {},
         form.operator()<TDatixSensForm>(), false},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.name);
        TestCtx().messages->shown.clear();
        std::unique_ptr<TTOLKElement> device = e.device();
        TTOLKTxRec* record = LinkOf(*device, button, e.bytes7on, e.channel);
        ASSERT_NE(record, nullptr);
        {
            std::unique_ptr<TLinkEditorForm> first = e.make(*device, *record, button);
            Show(*first);
            EXPECT_EQ(!first->findChildren<QTabBar*>().isEmpty(), e.tabs);
            // A new link that has no action yet takes the first one offered.
            if (!first->OKButton->isEnabled())
                for (QRadioButton* item : first->findChild<QWidget*>("ActionGroup")->findChildren<QRadioButton*>())
                    if (item->isEnabled() && !first->OKButton->isEnabled()) item->click();
            ASSERT_TRUE(first->OKButton->isEnabled());
            first->OKButton->click();
            ASSERT_EQ(first->result(), QDialog::Accepted) << LastSaid();
            EXPECT_EQ(record->State, trsEDIT) << "a new link confirmed is one to write";
        }
        // As the device holds it once written and read again.
        record->State = trsREAD;
        const Bytes stood = BytesOf(*record);
        std::unique_ptr<TLinkEditorForm> again = e.make(*device, *record, button);
        Show(*again);
        again->OKButton->click();
        EXPECT_EQ(again->result(), QDialog::Accepted) << LastSaid();
        EXPECT_EQ(Said(), 0u) << LastSaid();
        EXPECT_EQ(BytesOf(*record), stood);
        EXPECT_EQ(record->State, trsREAD) << "nothing changed: nothing to write";

        // A change is one to write.
        std::unique_ptr<TLinkEditorForm> changed = e.make(*device, *record, button);
        Show(*changed);
        changed->EnableBox->click();
        changed->OKButton->click();
        EXPECT_EQ(changed->result(), QDialog::Accepted) << LastSaid();
        EXPECT_NE(BytesOf(*record), stood);
        EXPECT_EQ(record->State, trsEDIT);
    }
}

// The pair editor of the two-in-two-out devices writes both records of a pair: an OK over a pair
// as it stood marks neither.
class DyadPairOkTest : public DyadTest {};

TEST_F(DyadPairOkTest, AnOkOverAPairAsItStoodMarksNeitherRecord) {
    TTOLKElementDyad* a = AddDyad(0x840100);
    TTOLKElementDyad* b = AddDyad(0x840200);
    TTOLKTxRec* dest = b->NewSens(b->ObjectOfIndex(2), a->ObjectOfIndex(0));
    ASSERT_NE(dest, nullptr);
    const auto ok = [&] {
        TDyadSensPairForm form(nullptr, *b, *dest, *a->ObjectOfIndex(0));
        form.show();
        form.OKButton->click();
        return form.result();
    };
    ASSERT_EQ(ok(), QDialog::Accepted);
    TTOLKTxRec* source = a->FirstTxRec();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->State, trsEDIT);
    EXPECT_EQ(dest->State, trsEDIT);

    source->State = trsREAD;
    dest->State = trsREAD;
    a->ZmenaZobrazeni = false;
    b->ZmenaZobrazeni = false;
    const std::vector<uint8_t> sourceBytes = Bytes(source), destBytes = Bytes(dest);
    ASSERT_EQ(ok(), QDialog::Accepted);
    EXPECT_EQ(Bytes(source), sourceBytes);
    EXPECT_EQ(Bytes(dest), destBytes);
    EXPECT_EQ(source->State, trsREAD);
    EXPECT_EQ(dest->State, trsREAD);
    EXPECT_FALSE(a->ZmenaZobrazeni || b->ZmenaZobrazeni);
}

// The timed relay actions store the default timer for a zero one: a zero typed shows that
// default, is said once as it, and OK stores it; an action whose zero timer stays holds a zero.
TEST_F(LinkEditorTabsTest, ARelayTimerOfZeroIsTheDefaultTimerShownSaidAndStored) {
    const std::string tenMinutes = Time(600, 1);
    struct Row {
        const char* name;
        int32_t id;
        Bytes bytes7on;
        const char* typed;
        std::string shown;  // empty: taken as typed, nothing said
        Bytes timer;        // bytes 9-11 stored
    };
    const Row rows[] = {
        {"TIMER", 0x220000, {0x01, 0x26, 0x00, 0x02, 0x58, 0x00, 0x32}, "0", tenMinutes, {0x00, 0x17, 0x70}},
        {"TIMER/OFF", 0x220000, {0x01, 0x27, 0x00, 0x02, 0x58, 0x00, 0x00}, "-5", tenMinutes, {0x00, 0x17, 0x70}},
        {"TIMER+OFF", 0x220000, {0x01, 0x28, 0x00, 0x02, 0x58, 0x00, 0x00}, "0.05", tenMinutes, {0x00, 0x17, 0x70}},
        {"TIMER, a tenth", 0x220000, {0x01, 0x26, 0x00, 0x02, 0x58, 0x00, 0x00}, "0.1", "", {0x00, 0x00, 0x01}},
        {"(ON/ON+OFF)", 0xBC0000, {0x01, 0x2E, 0x00, 0x02, 0x58, 0x00, 0x00}, "0", "", {0x00, 0x00, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestCtx().messages->shown.clear();
        auto relay = Relay(row.id);
        TTOLKTxRec* record = LinkOf(*relay, button, row.bytes7on);
        ASSERT_NE(record, nullptr);
        TRelaySensForm form(*relay, *record, button);
        Show(form);
        ASSERT_TRUE(form.TimeEdit->isEnabled());
        Type(form.TimeEdit, row.typed);
        form.OKButton->click();
        if (!row.shown.empty()) {
            ASSERT_EQ(Said(), 1u);
            EXPECT_EQ(LastSaid(), FieldCaption(*form.TimeEdit).toStdString() + ": \"" + row.typed +
                                      "\" is no timer this action runs; it runs its default timer instead: it keeps " +
                                      row.shown + ".");
            EXPECT_EQ(form.TimeEdit->text().toStdString(), row.shown);
            EXPECT_TRUE(form.isVisible());
            form.OKButton->click();
        }
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(Said(), row.shown.empty() ? 0u : 1u) << LastSaid();
        EXPECT_EQ(Bytes(record->Data() + 9, record->Data() + 12), row.timer);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
