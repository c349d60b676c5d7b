// Every typed field of every setup dialog the program registers, opened offline as the tree's
// setup command opens it: letters, a number far above and one below any range typed in (and, in a
// spin box, the numbers just beyond its range and one beyond a narrow range), and OK pressed. OK
// either keeps the dialog open on the field with a message that names it, the device untouched, or
// the field kept what was typed (a name takes any text): a typed value never goes without a word.
// The same once the dialog's own timers ran out after the typing, as when the user waits before
// OK: the timer's taking goes the way OK's does. A text the dialog cannot read is tried twice
// more: with an edit elsewhere and OK again, and with a click on another tab. A field that shows
// on a double click is shown so and typed into; the keys of a number typed into a spin box all
// stay.
#include "gui/devices/device_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace typed_sweep;

// What is done once the text is typed: OK; the dialog's timers run out, then OK; OK, an edit
// elsewhere and OK again; a click on another tab, then OK.
enum class TAfter { OK, TimersThenOK, EditElsewhereAndOKAgain, OtherTab };

struct TAfterCase {
    TAfter After;
    const char* Name;
};
const TAfterCase kAfterCases[] = {
    {TAfter::OK, "OK"},
    {TAfter::TimersThenOK, "the dialog's timers ran out, then OK"},
    {TAfter::EditElsewhereAndOKAgain, "OK, an edit elsewhere, OK again"},
    {TAfter::OtherTab, "another tab, then OK"},
};

// What became of one typed text.
struct TTry {
    std::string Dialog;
    std::string Edit;
    std::string Caption;  // the field's name as its label gives it
    bool Typed = false;   // the edit took the keys (a validator may refuse them)
    bool Whole = false;   // a number a spin box must take key by key
    std::string Arrived;  // what the field holds after the keys
    std::string Before;   // what the field held before
    size_t SaidSinceTyping = 0;  // messages since the keys, the timers' and OK's
    bool SecondOK = false;       // OK pressed again after a kept value was said
    bool SaidAgain = false;      // ... and it said something again
    bool Done = false;    // the case could be played (an edit elsewhere, another tab)
    bool StayedOpen = false;
    bool Focused = false;
    bool Said = false;
    bool Named = true;        // every message said names the field
    bool TextStayed = false;  // the refused text still stands in the field
    bool PageStayed = true;   // a tab clicked: the field's page still shows, its tab current
    std::string Shown;        // the field's text when OK refused
    int32_t Result = 0;
};

constexpr int kClassTypes = 64;
// Classes whose dialogs hold typed numbers: the test must reach them.
const std::set<int32_t> kTypedClasses = {ectRoll6, ectRollDesign, ectRelayDesign, ectDatix, ectRPulse, ectDimm1};

// One element class a test, or a part of a class whose fields take long: the fields of its
// devices are shared among its parts in turn.
struct TParam {
    int32_t ClassType;
    int Part;
    int Parts;
};
struct TPartsRow {
    int32_t ClassType;
    int Parts;
};
const TPartsRow kPartsOf[] = {{ectLuvo2, 3}, {ectLuvo, 2}};

// The dialogs of the classes are tried side by side.
class DeviceDialogsTypedTest : public testing::TestWithParam<TParam> {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        Ctx().programFolder = SourceDir();
        RegisterDeviceDialogs(Ctx().settingsDialogs);
        TTOLKInitElement::FillInitElements();
    }

    // The typed texts to try in each typed edit of the device's dialog, in the order TypedEdits
    // finds the edits.
    static std::vector<std::vector<std::string>> EditTexts(TTOLKElement& e) {
        std::vector<std::vector<std::string>> texts;
        DialogWork work([&](QDialog& dialog) {
            for (QLineEdit* edit : TypedEdits(dialog)) texts.push_back(TextsFor(edit));
        });
        e.Nastaveni(false, -1);
        return texts;
    }

    // Presses OK as a click does: the edit loses the focus to OK first, then OK acts. Notes what
    // the user sees when the dialog stays open.
    static void PressOK(QDialog& dialog, QLineEdit* edit, TTry& t) {
        QPushButton* ok = OkButtonOf(dialog);
        const size_t messages = TestCtx().messages->shown.size();
        QPointer<QDialog> guard(&dialog);
        ok->setFocus(Qt::MouseFocusReason);
        ok->click();
        t.StayedOpen = guard && guard->isVisible();
        if (!t.StayedOpen) return;
        Heard(messages, t);
        t.Focused = Focused(edit);
        t.Shown = edit->text().toStdString();
    }

    // Whether a message was said since `messages`, and whether each names the field.
    static void Heard(size_t messages, TTry& t) {
        const std::vector<MessageRequest>& shown = TestCtx().messages->shown;
        t.Said = shown.size() > messages;
        for (size_t i = messages; i < shown.size(); ++i)
            if (!t.Caption.empty() && shown[i].text.find(t.Caption) == std::string::npos) t.Named = false;
    }

    // The timers took the typed text before OK: the dialog stays on the field and says why, or a
    // value kept is said once and OK then takes it, or the field kept what was typed; and the
    // device is changed only when the field's value changed.
    static void ExpectTimersWentOKsWay(TTOLKElement& e, size_t index, const std::string& text, const std::string& before,
                                       const TTry& t) {
        EXPECT_TRUE(t.Named) << "a message does not name the field \"" << t.Caption << "\"";
        if (t.StayedOpen && !t.SecondOK) {
            EXPECT_TRUE(t.Said) << "the dialog stays open without a word";
            EXPECT_FALSE(t.Caption.empty()) << "the field has no label (buddy) or accessible name to be named by";
            EXPECT_TRUE(t.Focused) << "the dialog stays open, but not on the field";
            EXPECT_TRUE(t.TextStayed) << "the dialog stays open, but the text that cannot be read went";
            EXPECT_EQ(SavedAsInProject(e), before) << "a refused OK changed the device";
            return;
        }
        if (t.SecondOK) {
            EXPECT_EQ(t.SaidSinceTyping, 1u) << "the kept value is said once";
            EXPECT_TRUE(t.Focused) << "the dialog stays open, but not on the field";
            EXPECT_FALSE(t.SaidAgain) << "the kept value was said again at the second OK";
        }
        ASSERT_EQ(t.Result, mrOk) << "OK closed the dialog without confirming it (or did not close it)";
        const std::string reopened = Reopened(e, index);
        if (reopened != text) {
            EXPECT_EQ(t.SaidSinceTyping, 1u) << "OK closed the dialog over a typed value it kept as \"" << reopened
                                             << "\" without saying it once";
        }
        if (reopened == t.Before) {
            EXPECT_EQ(SavedAsInProject(e), before) << "the field's value did not change, but the device is marked changed";
        }
    }

    // Types the text into the edit and plays the case; skipped when the edit cannot be reached.
    static TTry Play(TTOLKElement& e, size_t index, const std::string& text, TAfter after) {
        TTry t;
        DialogWork work([&](QDialog& dialog) {
            std::vector<QLineEdit*> edits = TypedEdits(dialog);
            QPushButton* ok = OkButtonOf(dialog);
            if (index >= edits.size() || !ok || !Reach(dialog, edits[index]) || !ok->isVisible()) return;
            QLineEdit* edit = edits[index];
            if (kKeptWithTheGatewayMap.count(NameOf(edit))) return;
            t.Dialog = dialog.metaObject()->className();
            t.Edit = NameOf(edit);
            t.Caption = CaptionOf(edit);
            t.Before = FieldText(edit);
            t.Whole = WholeNumberFor(edit, text);
            TypeInto(edit, text);
            t.Arrived = FieldText(edit);
            t.Typed = t.Arrived == text;
            if (!t.Typed) return;
            const size_t typedAt = TestCtx().messages->shown.size();
            switch (after) {
                case TAfter::OK:
                    t.Done = true;
                    PressOK(dialog, edit, t);
                    break;
                case TAfter::TimersThenOK: {
                    t.Done = true;
                    RunOutTimers(dialog);
                    QPointer<QDialog> guard(&dialog);
                    PressOK(dialog, edit, t);
                    Heard(typedAt, t);
                    t.SaidSinceTyping = TestCtx().messages->shown.size() - typedAt;
                    // A value kept and said: OK takes it now, without another word.
                    if (t.StayedOpen && FieldText(edit) != text) {
                        const size_t said = TestCtx().messages->shown.size();
                        t.SecondOK = true;
                        OkButtonOf(dialog)->click();
                        t.SaidAgain = TestCtx().messages->shown.size() > said;
                        if (!guard || !guard->isVisible()) return;
                    }
                    break;
                }
                case TAfter::EditElsewhereAndOKAgain: {
                    PressOK(dialog, edit, t);
                    QLineEdit* other = t.StayedOpen ? EditElsewhere(dialog, edit) : nullptr;
                    if (!other) return;
                    t.Done = true;
                    TypeInto(other, other->text().toStdString());
                    PressOK(dialog, edit, t);
                    break;
                }
                case TAfter::OtherTab: {
                    QTabBar* bar = TabBarOver(dialog, edit);
                    const int other = bar ? OtherTab(*bar) : -1;
                    if (other < 0) return;
                    t.Done = true;
                    const int current = bar->currentIndex();
                    const size_t messages = TestCtx().messages->shown.size();
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
                    QApplication::processEvents();
                    Heard(messages, t);
                    t.PageStayed = bar->currentIndex() == current && edit->isVisible();
                    t.Focused = Focused(edit);
                    t.TextStayed = FieldText(edit) == text;
                    if (!t.Said || !t.PageStayed) return;
                    const bool said = t.Said;
                    PressOK(dialog, edit, t);
                    t.Said = t.Said && said;
                    break;
                }
            }
            if (t.StayedOpen) t.TextStayed = FieldText(edit) == text;
        });
        t.Result = e.Nastaveni(false, -1);
        return t;
    }

    // The text the edit shows when the dialog opens anew.
    static std::string Reopened(TTOLKElement& e, size_t index) {
        std::string text = "(not reached)";
        DialogWork work([&](QDialog& dialog) {
            std::vector<QLineEdit*> edits = TypedEdits(dialog);
            if (index < edits.size() && Reach(dialog, edits[index])) text = FieldText(edits[index]);
        });
        e.Nastaveni(false, -1);
        return text;
    }
};

// A fresh device of the registry row, its labels read as the tree reads them.
std::unique_ptr<TTOLKElement> Fresh(int32_t id, uint32_t firmware) {
    std::unique_ptr<TTOLKElement> e = RegisteredDeviceOf(id, firmware);
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) e->Nazev(o->Index, false, false, false);
    return e;
}

TEST_P(DeviceDialogsTypedTest, NoTypedValueIsDroppedWithoutAWord) {
    InstallRecordingWorkspacePort();
    bool typed = false;
    int field = 0;
    for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
        std::unique_ptr<TTOLKElement> probe = RegisteredDeviceOf(id, firmware);
        if (!probe || probe->ElementClassType != GetParam().ClassType) continue;
        const std::vector<std::vector<std::string>> texts = EditTexts(*probe);
        for (size_t index = 0; index < texts.size(); ++index) {
            if (field++ % GetParam().Parts != GetParam().Part) continue;
            for (const std::string& text : texts[index]) {
                // A text OK refuses while it stands in its field cannot be read: the cases after
                // an edit elsewhere or a tab click must keep the dialog on it as well.
                bool unreadable = false;
                for (const TAfterCase& c : kAfterCases) {
                    const bool typedOnly = c.After == TAfter::OK || c.After == TAfter::TimersThenOK;
                    if (!typedOnly && !unreadable) break;
                    std::unique_ptr<TTOLKElement> e = Fresh(id, firmware);
                    const std::string before = SavedAsInProject(*e);
                    const TTry t = Play(*e, index, text, c.After);
                    SCOPED_TRACE(t.Dialog + " of " + TTOLKInitElement::ElementClassTypeToStr(e->ElementClassType, true) +
                                 " " + std::to_string(id) + ", " + t.Edit + " \"" + text + "\", " + c.Name);
                    if (!t.Typed && t.Whole) {
                        ADD_FAILURE() << "the spin box dropped keys of a number: it holds \"" << t.Arrived << "\"";
                        break;
                    }
                    if (!t.Typed || !t.Done) continue;
                    typed = true;
                    if (c.After == TAfter::TimersThenOK) {
                        ExpectTimersWentOKsWay(*e, index, text, before, t);
                        continue;
                    }
                    if (c.After == TAfter::OtherTab) {
                        EXPECT_TRUE(t.Said) << "the tab changed over a text that cannot be read without a word";
                        EXPECT_TRUE(t.PageStayed) << "another tab came to the front over a text that cannot be read";
                        EXPECT_TRUE(t.TextStayed) << "the text that cannot be read went from its field";
                        if (!t.Said || !t.PageStayed) continue;
                    }
                    if (t.StayedOpen) {
                        EXPECT_TRUE(t.Said) << "the dialog stays open without a word";
                        EXPECT_FALSE(t.Caption.empty()) << "the field has no label (buddy) or accessible name to be named by";
                        EXPECT_TRUE(t.Named) << "the message does not name the field \"" << t.Caption << "\"";
                        EXPECT_TRUE(t.Focused) << "the dialog stays open, but not on the field";
                        EXPECT_EQ(SavedAsInProject(*e), before) << "a refused OK changed the device";
                        unreadable = unreadable || (c.After == TAfter::OK && t.TextStayed);
                        continue;
                    }
                    ASSERT_EQ(t.Result, mrOk) << "OK closed the dialog without confirming it";
                    EXPECT_NE(c.After, TAfter::EditElsewhereAndOKAgain) << "a second OK took a text that cannot be read";
                    EXPECT_NE(c.After, TAfter::OtherTab) << "OK took a text that cannot be read after a tab change";
                    EXPECT_EQ(Reopened(*e, index), text) << "OK closed the dialog over a typed value it did not keep";
                }
            }
        }
    }
    if (kTypedClasses.count(GetParam().ClassType)) {
        EXPECT_TRUE(typed) << "no typed field was reached";
    }
}

std::vector<TParam> ClassParams() {
    std::vector<TParam> params;
    for (int32_t classType = 0; classType < kClassTypes; ++classType) {
        int parts = 1;
        for (const TPartsRow& row : kPartsOf)
            if (row.ClassType == classType) parts = row.Parts;
        for (int part = 0; part < parts; ++part) params.push_back({classType, part, parts});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DeviceDialogsTypedTest, testing::ValuesIn(ClassParams()),
                         [](const testing::TestParamInfo<TParam>& info) {
                             std::string name = std::to_string(info.param.ClassType);
                             if (info.param.Parts > 1)
                                 name += "_part" + std::to_string(info.param.Part + 1) + "of" + std::to_string(info.param.Parts);
                             return name;
                         });

}  // namespace

}  // namespace VORNA_UNITY_ID
