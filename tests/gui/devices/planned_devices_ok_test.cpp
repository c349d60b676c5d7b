// A device planned with Project -> Add a virtual device starts with values its setup's fields
// hold: for each device type the dialog offers, the setup of a freshly planned device shows no
// value marked refused or out of its band and no list showing a value none of its items names;
// OK without an edit says nothing and changes nothing (no byte, no state, no project notice); and
// each field given back the text it shows is taken without a word.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/init_element.h"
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

// The rows Add a virtual device offers, of the classes with a setup: one of each device type (and
// preset) it lists with the values a planned device starts with.
std::vector<TTOLKInitElement*> OnePlannedRowOfEachType() {
    std::set<std::string> types;
    std::vector<TTOLKInitElement*> rows;
    for (TTOLKInitElement* row : OfferedVirtualRows(TVirtualDeviceOffer{}))
        if (Ctx().settingsDialogs.Has(row->ElementClassType) &&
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

// Classes whose planned device opens no setup, and why.
const std::map<int32_t, std::string> kOpensNoSetup = {
    {ectTAnalog, "its setup asks for each channel's state, which only a device read from the air has"},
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
        if (kOpensNoSetup.count(row->ElementClassType)) {
            EXPECT_FALSE(opened.Shown) << type << " opens its setup now: " << kOpensNoSetup.at(row->ElementClassType)
                                       << " no longer holds";
            continue;
        }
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
        if (kOpensNoSetup.count(row->ElementClassType)) continue;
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

}  // namespace

}  // namespace VORNA_UNITY_ID
