// Every typed field of every setup dialog the program registers, opened offline as the tree's
// setup command opens it: letters, a number far above and one below any range typed in, and OK
// pressed. OK either keeps the dialog open on the field with a message, the device untouched, or
// the field kept what was typed (a name takes any text): a typed value never goes without a word.
#include "gui/devices/device_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/app/element_xml.h"
#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Letters, a number above any field's range and one below most.
const char* const kTexts[] = {"abc", "99999999", "-5"};
// The gateway's connection (address and unit ID) is kept with the gateway's register map, which
// only a connection reads; offline OK keeps neither, whatever is typed. Its own tests cover it.
const std::set<std::string> kKeptWithTheGatewayMap = {"ModbusIPAddressEdit", "ModbusUnitIDEdit"};

// The edits a user types a value into: not read-only, not the edit of a spin box or a list.
std::vector<QLineEdit*> TypedEdits(QDialog& dialog) {
    std::vector<QLineEdit*> edits;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        const QWidget* parent = edit->parentWidget();
        if (edit->isReadOnly() || qobject_cast<const QAbstractSpinBox*>(parent) ||
            qobject_cast<const QComboBox*>(parent))
            continue;
        edits.push_back(edit);
    }
    return edits;
}

// Brings the pages that hold the edit to the front, as a user would; whether it can be typed into
// (a page whose tab is hidden cannot be reached).
bool Reach(QDialog& dialog, QLineEdit* edit) {
    for (QWidget* w = edit; w && w != &dialog; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        if (!tabs) {
            stack->setCurrentWidget(w);
            continue;
        }
        const int tab = tabs->indexOf(w);
        if (!tabs->isTabVisible(tab)) return false;
        tabs->setCurrentIndex(tab);
    }
    QApplication::processEvents();
    return edit->isVisible() && edit->isEnabled();
}

// The dialog's OK button: by its name, or else by its caption.
QPushButton* OkButtonOf(QDialog& dialog) {
    if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKButton"))) return ok;
    const QString caption = QString::fromStdString(LngText(nullptr, "Buttons/OK"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible()) return button;
    return nullptr;
}

// The edit's name, or its label's caption, or the nearest named control that holds it and the
// edit's place there.
std::string NameOf(const QLineEdit* edit) {
    if (!edit->objectName().isEmpty()) return edit->objectName().toStdString();
    for (const QLabel* label : edit->window()->findChildren<QLabel*>())
        if (label->buddy() == edit) return "the edit of \"" + label->text().toStdString() + "\"";
    for (const QWidget* w = edit->parentWidget(); w; w = w->parentWidget()) {
        if (w->objectName().isEmpty()) continue;
        const QList<QLineEdit*> edits = w->findChildren<QLineEdit*>();
        return "edit " + std::to_string(edits.indexOf(const_cast<QLineEdit*>(edit))) + " of " + w->objectName().toStdString();
    }
    return "(unnamed)";
}

// Works the setup dialog once it is shown, and any dialog it opens, then closes what is still open.
class DialogWork {
public:
    explicit DialogWork(std::function<void(QDialog&)> work) : work_(std::move(work)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    std::vector<std::string> nested;  // dialogs the work opened, closed unanswered

private:
    void Tick() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (!done_) {
            done_ = true;
            setup_ = dialog;
            dialog->activateWindow();
            QApplication::processEvents();
            work_(*dialog);
            if (setup_ && setup_->isVisible()) setup_->reject();
            return;
        }
        if (dialog != setup_) nested.emplace_back(dialog->metaObject()->className());
        dialog->reject();
    }
    std::function<void(QDialog&)> work_;
    QPointer<QDialog> setup_;
    bool done_ = false;
    QTimer timer_;
};

// The device as the project file keeps it.
std::string Saved(TTOLKElement& element) {
    pugi::xml_document doc;
    ElementToXml(doc.append_child("Project"), element);
    std::ostringstream text;
    doc.save(text);
    return text.str();
}

// What became of one typed text.
struct TTry {
    std::string Dialog;
    std::string Edit;
    bool Typed = false;  // the edit took the keys (a validator may refuse them)
    bool StayedOpen = false;
    bool Focused = false;
    bool Said = false;
    int32_t Result = 0;
};

constexpr int kClassTypes = 64;
// Classes whose dialogs hold typed numbers: the test must reach them.
const std::set<int32_t> kTypedClasses = {ectRoll6, ectRollDesign, ectRelayDesign, ectDatix, ectRPulse, ectDimm1};

// One element class a test: the dialogs of the classes are tried side by side.
class DeviceDialogsTypedTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().programFolder = SourceDir();
        RegisterDeviceDialogs(Ctx().settingsDialogs);
        TTOLKInitElement::FillInitElements();
    }

    // The names of the typed edits the device's dialog holds, in the order TypedEdits finds them.
    static std::vector<std::string> EditNames(TTOLKElement& e) {
        std::vector<std::string> names;
        DialogWork work([&](QDialog& dialog) {
            for (QLineEdit* edit : TypedEdits(dialog)) names.push_back(NameOf(edit));
        });
        e.Nastaveni(false, -1);
        return names;
    }

    // Types the text into the edit and presses OK; skipped when the edit cannot be reached.
    static TTry TypeAndOK(TTOLKElement& e, size_t index, const std::string& text) {
        TTry t;
        DialogWork work([&](QDialog& dialog) {
            std::vector<QLineEdit*> edits = TypedEdits(dialog);
            QPushButton* ok = OkButtonOf(dialog);
            if (index >= edits.size() || !ok || !Reach(dialog, edits[index]) || !ok->isVisible()) return;
            QLineEdit* edit = edits[index];
            if (kKeptWithTheGatewayMap.count(NameOf(edit))) return;
            t.Dialog = dialog.metaObject()->className();
            t.Edit = NameOf(edit);
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(text));
            t.Typed = edit->text().toStdString() == text;
            if (!t.Typed) return;
            const size_t messages = TestCtx().messages->shown.size();
            // As a click does: the edit loses the focus to OK first, then OK acts.
            QPointer<QDialog> guard(&dialog);
            ok->setFocus(Qt::MouseFocusReason);
            ok->click();
            if (!guard || !guard->isVisible()) return;
            t.StayedOpen = true;
            t.Said = TestCtx().messages->shown.size() > messages;
            t.Focused = QApplication::focusWidget() == edit;
        });
        t.Result = e.Nastaveni(false, -1);
        return t;
    }

    // The text the edit shows when the dialog opens anew.
    static std::string Reopened(TTOLKElement& e, size_t index) {
        std::string text = "(not reached)";
        DialogWork work([&](QDialog& dialog) {
            std::vector<QLineEdit*> edits = TypedEdits(dialog);
            if (index < edits.size() && Reach(dialog, edits[index])) text = edits[index]->text().toStdString();
        });
        e.Nastaveni(false, -1);
        return text;
    }
};

TEST_P(DeviceDialogsTypedTest, OKNeverDropsATypedValueWithoutAWord) {
    InstallRecordingWorkspacePort();
    bool typed = false;
    for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
        std::unique_ptr<TTOLKElement> probe = RegisteredDeviceOf(id, firmware);
        if (!probe || probe->ElementClassType != GetParam()) continue;
        const std::vector<std::string> names = EditNames(*probe);
        for (size_t index = 0; index < names.size(); ++index) {
            for (const char* text : kTexts) {
                std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
                for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) e->Nazev(o->Index, false, false, false);
                const std::string before = Saved(*e);
                const TTry t = TypeAndOK(*e, index, text);
                if (!t.Typed) continue;
                typed = true;
                SCOPED_TRACE(t.Dialog + " of " + TTOLKInitElement::ElementClassTypeToStr(e->ElementClassType, true) +
                             " " + std::to_string(id) + ", " + t.Edit + " \"" + text + "\"");
                if (t.StayedOpen) {
                    EXPECT_TRUE(t.Said) << "the dialog stays open without a word";
                    EXPECT_TRUE(t.Focused) << "the dialog stays open, but not on the field";
                    EXPECT_EQ(Saved(*e), before) << "a refused OK changed the device";
                    continue;
                }
                ASSERT_EQ(t.Result, mrOk) << "OK closed the dialog without confirming it";
                EXPECT_EQ(Reopened(*e, index), text) << "OK closed the dialog over a typed value it did not keep";
            }
        }
    }
    if (kTypedClasses.count(GetParam())) {
        EXPECT_TRUE(typed) << "no typed field was reached";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DeviceDialogsTypedTest, testing::Range(0, kClassTypes));

}  // namespace

}  // namespace VORNA_UNITY_ID
