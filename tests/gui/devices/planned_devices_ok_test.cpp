// A device planned with Project -> Add a virtual device starts with values its setup's fields
// hold: for each device type the dialog offers, the setup of a freshly planned device shows no
// value marked refused or out of its band and no list showing a value none of its items names;
// OK without an edit says nothing and changes nothing (no byte, no state, no project notice); and
// each field given back the text it shows is taken without a word; and the values shown first are
// the factory values of the type.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/virtual_device_rows.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Whether a user sees the widget once its page is brought forward: nothing on the way up to the
// dialog is hidden, except a page of a tab control whose tab shows.
bool ShownOnItsPage(const QWidget& w, const QDialog& dialog) {
    for (const QWidget* a = &w; a && a != &dialog; a = a->parentWidget()) {
        if (!a->isHidden()) continue;
        const auto* stack = qobject_cast<const QStackedWidget*>(a->parentWidget());
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs || !tabs->isTabVisible(tabs->indexOf(const_cast<QWidget*>(a)))) return false;
    }
    return true;
}

std::string NameOf(const QWidget& w) {
    if (!w.objectName().isEmpty()) return w.objectName().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return "label \"" + label->text().toStdString() + "\"";
    return w.metaObject()->className();
}

// A value shown red: a field whose palette marks it refused, or a value drawn in red.
bool ShownRed(const QWidget& w) {
    const bool field = qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w);
    if (field && w.palette().color(QPalette::Base) == QColor(Qt::red)) return true;
    const QString sheet = w.styleSheet().remove(' ');
    return sheet.contains("color:red") || sheet.contains("background-color:red");
}

// Whether a list shows a value none of its items names ("Value 256, not one of these").
bool ShowsUnlisted(const QComboBox& combo) {
    if (combo.currentIndex() >= 0 || combo.placeholderText().isEmpty()) return false;
    const QString pattern = QString::fromStdString(LngText(nullptr, "Light/Config/LightItemUnlisted"));
    const qsizetype mark = pattern.indexOf("%1");
    if (mark < 0) return false;
    return combo.placeholderText().startsWith(pattern.left(mark)) &&
           combo.placeholderText().endsWith(pattern.mid(mark + 2));
}

// What a user sees wrong in the opened dialog.
std::vector<std::string> ValuesNotHeld(QDialog& dialog) {
    std::vector<std::string> found;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!ShownOnItsPage(*w, dialog)) continue;
        if (ShownRed(*w)) found.push_back(NameOf(*w) + " is shown in red");
        if (const auto* combo = qobject_cast<const QComboBox*>(w); combo && ShowsUnlisted(*combo))
            found.push_back(NameOf(*w) + " shows \"" + combo->placeholderText().toStdString() + "\"");
    }
    return found;
}

// Whether a dialog is registered for the class: its own, or (the dimmers) one of the kinds its
// devices choose between.
bool OpensASetup(int32_t classType) {
    const TSettingsDialogRegistry& dialogs = Ctx().settingsDialogs;
    if (dialogs.Has(classType)) return true;
    return classType == ectDimm1 && dialogs.HasKind(classType, TTOLKElementDimm1::kSetupForm) &&
           dialogs.HasKind(classType, TTOLKElementDimm1::kSetup2Form);
}

// The rows Add a virtual device offers, of the classes with a setup: one of each device type (and
// preset) it lists with the values a planned device starts with.
std::vector<TTOLKInitElement*> OnePlannedRowOfEachType() {
    std::set<std::string> types;
    std::vector<TTOLKInitElement*> rows;
    for (TTOLKInitElement* row : OfferedVirtualRows(TVirtualDeviceOffer{}))
        if (OpensASetup(row->ElementClassType) &&
            types.insert(VirtualDeviceEntryText(*row, false) + "\n" + row->InitDataStr).second)
            rows.push_back(row);
    return rows;
}

// The row as the list names it, and its class.
std::string Shown(const TTOLKInitElement& row) {
    QString entry = QString::fromStdString(VirtualDeviceEntryText(row, false));
    entry.replace('\r', ' ');
    return TTOLKInitElement::ElementClassTypeToStr(row.ElementClassType, true) + " \"" + entry.toStdString() + "\"";
}

std::unique_ptr<TTOLKElement> Planned(const TTOLKInitElement& row) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::NewElementVirtual(row.IDbits, row.TempVarVerBuild(), -1);
    // The labels as the project tree asks for them, so that only what the dialog does counts.
    if (e)
        for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) e->Nazev(o->Index, false, false, false);
    return e;
}


// What a control shows: a list's item, a field's or label's text, a box's tick, a bar's position.
std::string ShownText(const QWidget& w) {
    if (const auto* combo = qobject_cast<const QComboBox*>(&w)) return combo->currentText().trimmed().toStdString();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w)) return spin->text().trimmed().toStdString();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&w)) return edit->text().trimmed().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return label->text().trimmed().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) {
        if (!button->isCheckable()) return button->text().trimmed().toStdString();
        return button->isChecked() ? "ticked" : "not ticked";
    }
    if (const auto* bar = qobject_cast<const QAbstractSlider*>(&w)) return std::to_string(bar->value());
    return {};
}

bool ShowsAValue(const QWidget& w) {
    if (qobject_cast<const QLineEdit*>(&w)) return !qobject_cast<const QAbstractSpinBox*>(w.parentWidget());
    return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QLabel*>(&w);
}

QRect PlaceIn(const QWidget& w, const QDialog& dialog) { return {w.mapTo(&dialog, QPoint(0, 0)), w.size()}; }

// Brings the page of the caption forward: a tab of a tab control or of a bar of tabs.
bool ShowPage(QDialog& dialog, const QString& caption) {
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && tabs->tabText(i).remove('&') == caption) {
                typed_sweep::BringForward(dialog, tabs->widget(i));
                return true;
            }
    for (QTabBar* bar : dialog.findChildren<QTabBar*>()) {
        if (qobject_cast<QTabWidget*>(bar->parentWidget()) || !bar->isVisible()) continue;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i) && bar->tabText(i).remove('&') == caption) {
                bar->setCurrentIndex(i);
                QApplication::processEvents();
                return true;
            }
    }
    return false;
}

// The control a user reads as the field: the visible one of that name, or else the value beside
// the visible label of that caption (the nearest control to its right on its line).
const QWidget* FieldShown(QDialog& dialog, const QString& field) {
    for (const QWidget* w : dialog.findChildren<QWidget*>(field))
        if (w->isVisible()) return w;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed() != field) continue;
        const QRect at = PlaceIn(*label, dialog);
        const QWidget* nearest = nullptr;
        for (const QWidget* w : dialog.findChildren<QWidget*>()) {
            if (w == label || !w->isVisible() || !ShowsAValue(*w)) continue;
            const QRect place = PlaceIn(*w, dialog);
            if (place.left() < at.right() || place.center().y() < at.top() || place.center().y() > at.bottom()) continue;
            if (!nearest || place.left() < PlaceIn(*nearest, dialog).left()) nearest = w;
        }
        return nearest;
    }
    return nullptr;
}

// One opening of the device's setup: `work` acts on the dialog, then OK is pressed.
struct TOpened {
    bool Shown = false;
    bool Closed = false;
    int32_t Result = 0;
    std::vector<std::string> Nested;  // dialogs OK opened
};
TOpened OpenAndOk(TTOLKElement& e, const std::function<void(QDialog&)>& work) {
    TOpened opened;
    typed_sweep::DialogWork dialogWork([&](QDialog& d) {
        opened.Shown = true;
        work(d);
        QPointer<QDialog> guard(&d);
        if (QPushButton* ok = typed_sweep::OkButtonOf(d); ok && ok->isEnabled()) {
            ok->setFocus(Qt::MouseFocusReason);
            ok->click();
        }
        opened.Closed = !guard || !guard->isVisible();
    });
    opened.Result = e.Nastaveni(false, -1);
    opened.Nested = dialogWork.nested;
    return opened;
}

// Each field a user can type into, on every page, given back the text it shows.
void RetypeWhatEachFieldShows(QDialog& d) {
    for (QLineEdit* edit : typed_sweep::TypedEdits(d)) {
        if (!typed_sweep::BringForward(d, edit) || !edit->isVisible() || !edit->isEnabled()) continue;
        typed_sweep::TypeInto(edit, typed_sweep::FieldText(edit));
    }
}

// A value a planned setup shows first: on the page of that caption (empty: the page the setup
// opens on), the field of that name or label caption, and its text.
struct TShownValue {
    const char* page;
    const char* field;
    const char* text;
};

// Values a planned device of the type (the row's ID bits) starts with, each a factory value of its
// class: what a new device of the type holds in its channels and memories.
const std::map<int32_t, std::vector<TShownValue>> kFactoryValues = {
    // The analog inputs as the 0-10 V preset sets them.
    {0x8C0000,
     {{"", "InputTypeCombo", "Voltage 0-10 V"},
      {"", "UnitCombo", "V"},
      {"", "TransformCombo", "None (input value)"},
      {"", "TxModeCombo", "Periodically and on change"},
      {"", "PeriodCombo", "1:00"},
      {"", "HystEdit", "0.5"},
      {"", "CmpLowEdit", "4.5"},
      {"", "CmpHighEdit", "5.5"},
      {"", "PercLowEdit", "0"},
      {"", "PercTopEdit", "10"},
      {"Input 2", "InputTypeCombo", "Voltage 0-10 V"},
      {"Input 2", "CmpHighEdit", "5.5"}}},
    // A valve output over the whole range, with a slow PWM its watchdog closes.
    {0x3D0000,
     {{"", "MinLevelLabel", "0.0 %"},
      {"", "MaxLevelLabel", "100.0 %"},
      {"", "PWMPeriodCombo", "5 min"},
      {"", "OWDTBox", "ticked"},
      {"", "OWDTRadio2", "ticked"}}},
    // The shutter channels as a new one leaves the factory.
    {0x340000,
     {{"", "PosScaleEdit", "3:00"},
      {"", "InclHystEdit", "0.1"},
      {"", "StepOnTimeEdit", "0.3"},
      {"", "StepOffTimeEdit", "0.25"},
      {"", "StepMaxEdit", "16"}}},
    {0x3C0000,
     {{"", "PosScaleEdit", "3:00"},
      {"", "InclScaleEdit", "0.05"},
      {"", "InclHystEdit", "0.10"},
      {"", "StepOnTimeEdit", "0.30"},
      {"", "StepOffTimeEdit", "0.25"},
      {"", "StepMaxEdit", "15"}}},
    {0x2C0000, {{"", "Ch1TimeEdit", "1.0"}, {"", "Ch2TimeEdit", "1.0"}}},
    // Second-layout dimmer channels over the whole range.
    {0x3A0000, {{"Channel 1", "MinCombo", "0.0 %"}, {"Channel 1", "MaxCombo", "100 %"}}},
    {0x320000, {{"Channel 4", "MinCombo", "0.0 %"}, {"Channel 4", "MaxCombo", "100 %"}}},
    // The contact inputs' analyser at its recommended times.
    {0x860000, {{"Settings", "InpCfgFOffBtn", "40 ms"}, {"Settings", "InpCfgFOnBtn", "60 ms"},
                {"Settings", "InpCfgHOffBtn", "500 ms"}, {"Settings", "InpCfgHOnBtn", "500 ms"}}},
    // The presence and light sensors: the PIR, the light sensor's corrections and the regulators.
    {0x990000,
     {{"Presence sensor", "PIR time", "1 min"},
      {"Presence sensor", "Light threshold", "400"},
      {"Light sensor", "Multiplier 3", "1.000 x"},
      {"Settings", "Profile of regulator 1", "Constant light (512 lx; 256 lx)"}}},
    {0x9E0000,
     {{"Light sensor", "Multiplier 3", "1.000 x"},
      {"Settings", "Profile of regulator 1", "Constant light (512 lx; 256 lx)"},
      {"Settings", "Profile of regulator 4", "Constant light (512 lx; 256 lx)"},
      {"Regulator [1]", "Regulator [1]", ""},
      {"Regulator [1]", "Max. level", "100 %"}}},
};

using PlannedDevicesOkTest = RegisteredDialogsTest;

// Opened and closed with OK without an edit: nothing is said, nothing shows a value its field
// refuses or its list does not name, nothing changes, the project is not told.
TEST_F(PlannedDevicesOkTest, SetupShowsHeldValuesAndOkWithoutAnEditChangesNothing) {
    RecordingWorkspacePort& project = InstallRecordingWorkspacePort();
    const std::vector<TTOLKInitElement*> rows = OnePlannedRowOfEachType();
    ASSERT_FALSE(rows.empty());
    for (const TTOLKInitElement* row : rows) {
        const std::string type = Shown(*row);
        std::unique_ptr<TTOLKElement> e = Planned(*row);
        ASSERT_TRUE(e) << type;
        const std::string before = SavedAsInProject(*e);
        TestCtx().messages->shown.clear();
        project.sent.clear();
        project.posted.clear();
        std::vector<std::string> notHeld;
        const TOpened opened = OpenAndOk(*e, [&](QDialog& d) {
            notHeld = ValuesNotHeld(d);
            typed_sweep::RunOutTimers(d);
        });
        EXPECT_TRUE(opened.Shown) << type << ": no setup opened (" << opened.Result << ")";
        for (const std::string& what : notHeld) ADD_FAILURE() << type << ": " << what;
        for (const MessageRequest& m : TestCtx().messages->shown) ADD_FAILURE() << type << " says: " << m.text;
        for (const std::string& d : opened.Nested) ADD_FAILURE() << type << ": OK opened " << d;
        EXPECT_TRUE(!opened.Shown || opened.Closed) << type << ": OK did not close the dialog";
        EXPECT_EQ(SavedAsInProject(*e), before) << type << ": OK without an edit changed the device";
        EXPECT_TRUE(project.sent.empty() && project.posted.empty()) << type << ": the project was told it changed";
    }
}

// Each field given back the text it shows, then OK: every value is one its field holds, so none
// is refused or kept at another and nothing is said.
TEST_F(PlannedDevicesOkTest, EachFieldHoldsTheValueItShows) {
    for (const TTOLKInitElement* row : OnePlannedRowOfEachType()) {
        const std::string type = Shown(*row);
        std::unique_ptr<TTOLKElement> e = Planned(*row);
        ASSERT_TRUE(e) << type;
        TestCtx().messages->shown.clear();
        const TOpened opened = OpenAndOk(*e, RetypeWhatEachFieldShows);
        EXPECT_TRUE(opened.Shown) << type << ": no setup opened (" << opened.Result << ")";
        for (const MessageRequest& m : TestCtx().messages->shown) ADD_FAILURE() << type << " says: " << m.text;
        EXPECT_TRUE(!opened.Shown || opened.Closed) << type << ": OK did not close the dialog";
    }
}

// A planned device starts at its factory values: each type of the table shows them where a user
// reads them, before anything is typed.
TEST_F(PlannedDevicesOkTest, SetupShowsTheFactoryValues) {
    std::map<int32_t, std::vector<TShownValue>> left = kFactoryValues;
    for (const TTOLKInitElement* row : OnePlannedRowOfEachType()) {
        const auto values = left.find(row->IDbits);
        if (values == left.end()) continue;
        const std::string type = Shown(*row);
        std::unique_ptr<TTOLKElement> e = Planned(*row);
        ASSERT_TRUE(e) << type;
        const TOpened opened = OpenAndOk(*e, [&](QDialog& d) {
            for (const TShownValue& value : values->second) {
                const QString page = QString::fromUtf8(value.page);
                if (!page.isEmpty() && !ShowPage(d, page)) {
                    ADD_FAILURE() << type << ": no page \"" << value.page << "\"";
                    continue;
                }
                const QWidget* field = FieldShown(d, QString::fromUtf8(value.field));
                if (!field) {
                    ADD_FAILURE() << type << ": no field \"" << value.field << "\" on page \"" << value.page << "\"";
                    continue;
                }
                EXPECT_EQ(ShownText(*field), value.text) << type << ", " << value.page << ": " << value.field;
            }
        });
        EXPECT_TRUE(opened.Shown) << type << ": no setup opened (" << opened.Result << ")";
        left.erase(values);
    }
    for (const auto& [id, values] : left) ADD_FAILURE() << "no type offered for " << std::hex << id;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
