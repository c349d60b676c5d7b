// The sweep of every typed field the setup of a device opens, found by walking the dialogs' widget
// trees rather than listed: for each element class, a device as read from the air and one as
// Project -> Add a virtual device plans it; its setup dialog and each editor that dialog opens (a
// double-click on a row, a button that opens an editor) and each link editor of its channels. A
// field that takes keys only when a box, a choice or a list item of its page allows it gets them
// set (boxes that let more of a page be used stay ticked). A dialog another device of the class
// opens alike is swept once. Into each field letters, a number below and one far above any range
// (and one beyond 32 bits where eight digits were taken) are typed key by key,
// the dialog's timers run out, OK: the dialog stays on the field naming it, or the value is taken
// as typed, or a value kept is said once naming the field and the reopened dialog shows it; and
// stored bytes change only when the field's value did. Besides: a text that cannot be read, then
// a click into another field and a key there; a number typed with pauses; OK with no edit. A
// field the sweep cannot reach is named with its reason in a list this test holds to; one hidden
// for a device but shown for another device of its class belongs to what the first lacks.
// Each class is a test of its own for its read and for its planned devices; a class whose devices
// take long shares them among a few tests (a dialog is swept once among the devices of one test).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/program_context.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/gui/support/sweep_openings.h"
#include "tests/gui/support/sweep_reach.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace field_sweep;
using namespace typed_sweep;

// ---------------------------------------------------------------------------------------------
// Fields the sweep cannot reach, by dialog and field, each with the reason; the test fails on a
// field it cannot reach that is missing here, and on one listed here that it reaches. A field
// hidden for one device but shown for another of its class (a channel the first lacks) is no
// field of the first and needs no line here.
constexpr const char* kSbcgateAdvanced =
    "the advanced panel of the chosen data point: shown by Advance, which only the developer functions show";
constexpr const char* kPcbMap =
    "a page or group of an object kind of the gateway's register map: shown in the Modbus mode once the map of the "
    "gateway's application is loaded from an installed variants file; the sweep's program folder holds none";
constexpr const char* kLuvoControl =
    "the regulator control of the state page, a command sent to the device by its button: shown only online";
std::map<std::string, std::string> WithNumberedFields(std::map<std::string, std::string> listed);
const std::map<std::string, std::string> kUnreachable = WithNumberedFields({
    {"TDimmSetupForm/LevelEdit", "a level sent to the device by its button: enabled only online"},
    {"TDimmSetup2Form/LevelEdit", "a level sent to the device by its button: enabled only online"},
    {"TRollSetupForm/GoTimeEdit", "a run sent to the device by its button: enabled only online"},
    {"TRollSetupForm/ActPosEdit", "a position sent to the device by its button: enabled only online"},
    {"TRollSetupForm/ActInclEdit", "a tilt sent to the device by its button: enabled only online"},
    {"TRollDesignSetupForm/GoTimeEdit", "a run sent to the device by its button: enabled only online"},
    {"TRollDesignSetupForm/ActPosEdit", "a position sent to the device by its button: enabled only online"},
    {"TRollDesignSetupForm/ActInclEdit", "a tilt sent to the device by its button: enabled only online"},
    {"TLuvo2RegliSensForm/LightLevelEdit",
     "enabled by a new level kept over a change of mode: the box ticked in the mode that offers it, then "
     "another mode chosen; the sweep makes no such sequence of choices"},
    // Hidden whatever is set, for every device of the class.
    {"TTAnalogSetupForm/edit 2 of CmpGroup", "the comparator's time field: a hidden control no code shows"},
    {"TLuvo2SetupForm/the edit of \"PIR time\"", "the presence time's text field: a hidden control no code shows; its list sets the time"},
    {"TLuvo2SetupForm/the edit of \"Light threshold\"",
     "the presence light's text field: a hidden control no code shows; its list sets the light"},
    {"TLuvo2SetupForm/the edit of \"Identification\"", "the identification time, sent to the device by its button: enabled only online"},
    {"TLuvo2SetupForm/edit 4 of TLuvo2LightPage", "the light sensor's calibration: shown by its button, which only the developer functions show"},
    {"TDatixSetupForm/the edit of \"New value\"", "the test page: shown online, or offline by Advance, which only the developer functions show"},
    {"TDatixSetupForm/edit 2 of TDatixTestPage", "the test page: shown online, or offline by Advance, which only the developer functions show"},
    {"TDatixSetupForm/the edit of \"Header [HEX]\"", "the configuration record page: shown by Advance, which only the developer functions show"},
    {"TDatixSetupForm/the edit of \"Data [HEX]\"", "the configuration record page: shown by Advance, which only the developer functions show"},
    {"TDaliCfgForm/dbgCmdHEXEdit", "a developer page shown only with the debug functions"},
    {"TDaliCfgForm/RcmDaliSendSpinEdit", "a developer page shown only with the debug functions"},
    {"TDaliCfgForm/RcmDaliSearchAddrSpinEdit", "a developer page shown only with the debug functions"},
    {"TDaliCfgForm/RcmDaliDTRSpinEdit", "a developer page shown only with the debug functions"},
    {"TDaliCfgForm/RcmDaliARCSpinEdit", "a developer page shown only with the debug functions"},
    {"TPCBSetupForm/edit 0 of ModbusDebugAddrCombo",
     "the communication log page: shown with the developer functions (or a double click on the connection group); "
     "its register goes to the gateway only by its own Read and Write"},
    {"TPCBSetupForm/edit 0 of ModbusDebugWrDataCombo",
     "the communication log page: shown with the developer functions (or a double click on the connection group); "
     "its data goes to the gateway only by its own Write"},
    {"TSbcgateSetupForm/chSelPIDIndexEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDMaxEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDMinEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHIActEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHIIconEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHINameEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHIPIDRDEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHIPIDWREdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDPostFixEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDPrefixEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDResolutionEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDScaleEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDStepEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/edit 0 of chSelPIDChangeMaskCombo", kSbcgateAdvanced},
    {"TSbcgateSetupForm/edit 0 of chSelPIDOwnerCombo", kSbcgateAdvanced},
    {"TSbcgateSetupForm/edit 0 of chSelPIDQzXmlTypeCombo", kSbcgateAdvanced},
    {"TSbcgateSetupForm/edit 0 of chSelPIDOHIItemTypeCombo", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHITextEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDOHIGroupEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDQzXmlEIDEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDQzXmlNameEdit", kSbcgateAdvanced},
    {"TSbcgateSetupForm/chSelPIDQzXmlRangeEdit", kSbcgateAdvanced},
    {"TPCBSetupForm/SubChPopisEdit", "the group of a chosen key: the sweep's gateway has no key and adds none"},
    {"TLuvoSetupForm/IdentSpin", "the identification time, sent to the device by its button: enabled only online"},
    {"TLuvoSetupForm/the edit of \"New levels (%)\"", kLuvoControl},
    {"TLuvoSetupForm/the edit of \"New levels (lx)\"", kLuvoControl},
    {"TLuvoSetupForm/the edit of \"Normal time\"", kLuvoControl},
    {"TLuvoSetupForm/the edit of \"Low time\"", kLuvoControl},
    {"TRelayDesignSetupForm/LabelEdit2", "the second channel's label: no device of the class has a second channel"},
    {"TPCBSetupForm/EPercChPopisEdit", "the group of a chosen emulator channel: the sweep's gateway has none and adds none"},
    {"TPCBSetupForm/EPercChMDReg1Edit", kPcbMap},
    {"TPCBSetupForm/EPercChMDReg2Edit", kPcbMap},
    {"TPCBSetupForm/EkbdChMDReg1Edit", kPcbMap},
    {"TPCBSetupForm/MBExportDelimiterEdit", kPcbMap},
    {"TPCBSetupForm/TDataChPopisEdit", kPcbMap},
    {"TPCBSetupForm/RelayRelayStateEdit", kPcbMap},
    {"TPCBSetupForm/RollRollStateEdit", kPcbMap},
});
// The gateway's fields of numbered channels and values, all on pages of its register map.
std::map<std::string, std::string> WithNumberedFields(std::map<std::string, std::string> listed) {
    for (int i = 1; i <= 4; ++i) listed.emplace("TPCBSetupForm/DimmDimm" + std::to_string(i) + "StateEdit", kPcbMap);
    for (int i = 2; i <= 4; ++i) listed.emplace("TPCBSetupForm/RollRollStateEdit" + std::to_string(i), kPcbMap);
    for (int i = 0; i <= 10; ++i) {
        listed.emplace("TPCBSetupForm/WexaValue" + std::to_string(i), kPcbMap);
        listed.emplace("TPCBSetupForm/WexaHex" + std::to_string(i), kPcbMap);
    }
    return listed;
}
// Dialogs whose OK stores what they show even without an edit, by design.
const std::map<std::string, std::string> kOkStoresWhatItShows = {
    {"TLuvoCurveEditForm", "a curve the device holds no record of yet is added at OK as shown"},
};
// Fields whose value OK does not store: a command's value, sent by its own button. What is typed
// there is checked to change nothing stored; the reopened dialog shows the device's state.
const std::map<std::string, std::string> kCommandFields = {
    {"TValveSetupForm/LevelEdit", "the new level, sent by Send"},
    {"TLuvoCurveEditForm/the edit of \"Input\"", "a point's input, made part of the curve by Add or Change"},
    {"TLuvoCurveEditForm/the edit of \"Output [%]\"", "a point's output, made part of the curve by Add or Change"},
};

// The texts typed into every field, one at a time: letters, a number below and one far above most
// ranges, and one beyond any 32-bit number.
const char* const kSweepTexts[] = {"abc", "-5", "99999999", "99999999999"};
// Tried only in a field that took the eight digits as typed: other fields keep both the same way.
constexpr const char* kBeyond32Bits = "99999999999";
// The number typed with a pause after each key.
constexpr const char* kPausedNumber = "99999999";
// Questions an OK without an edit declines, at most.
constexpr size_t kDeclined = 16;

// ---------------------------------------------------------------------------------------------
// Fields hidden whatever is set, and whether another device of the class shows them.

struct THiddenField {
    TNode Node;
    std::string Key;    // dialog/field
    std::string Place;  // the field among those of its dialog on its way
    std::string HiddenBy;
};

// The place of the last of `names` (the dialog's fields so far): the dialog on its way, the
// field's name and its order among fields of that name (the same group on each channel's tab).
std::string PlaceOf(const TNode& node, const std::vector<std::string>& names) {
    const auto order = std::count(names.begin(), names.end(), names.back());
    return node.Dialog + WayOf(node.Path) + "|" + names.back() + "#" + std::to_string(order);
}

// Opens the dialogs of hidden fields that no listed reason covers for the devices of the class
// not examined yet, read and planned, and notes a device such a field shows for.
void FindShownForOthers(int32_t classType, const std::set<std::string>& examined, const std::vector<THiddenField>& hidden,
                        std::map<std::string, std::string>& shownFor) {
    std::set<std::string> pending;
    std::map<std::string, const TNode*> ways;
    for (const THiddenField& h : hidden) {
        if (kUnreachable.count(h.Key) || shownFor.count(h.Place)) continue;
        pending.insert(h.Place);
        ways.emplace(h.Node.Dialog + WayOf(h.Node.Path), &h.Node);
    }
    // First as the dialogs open, its page to the front; then with the page's choices tried.
    for (const bool choices : {false, true}) {
        for (const bool planned : {false, true}) {
            for (const TSweepDevice& device : DevicesOf(classType, planned)) {
                if (pending.empty()) return;
                if (examined.count(device.Label)) continue;
                for (const auto& [way, node] : ways) {
                    std::unique_ptr<TTOLKElement> e = device.Make();
                    if (!e) continue;
                    TOpening opening(*e, node->Path);
                    opening.Run([&, node = node](QDialog& d) {
                        if (node->Dialog != d.metaObject()->className()) return;
                        std::vector<std::string> names;
                        for (QLineEdit* edit : Fields(d)) {
                            names.push_back(NameOf(edit));
                            const std::string place = PlaceOf(*node, names);
                            if (!pending.count(place)) continue;
                            if (choices) EnableField(d, edit);
                            else BringForward(d, const_cast<QWidget*>(FieldOf(edit)));
                            if (!FieldOf(edit)->isVisible()) continue;
                            shownFor.emplace(place, device.Label);
                            pending.erase(place);
                        }
                    });
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// What became of a case.

struct TSaid {
    size_t Count = 0;       // messages said
    bool Named = true;      // each names the field
    std::string Kept;       // what the last "it keeps" message says the field keeps
};

TSaid SaidSince(size_t from, const std::string& caption) {
    TSaid said;
    const std::vector<MessageRequest>& shown = TestCtx().messages->shown;
    for (size_t i = from; i < shown.size(); ++i) {
        ++said.Count;
        const std::string& text = shown[i].text;
        if (!caption.empty() && text.find(caption) == std::string::npos) said.Named = false;
        const std::string marker = "it keeps ";
        if (const size_t at = text.rfind(marker); at != std::string::npos) {
            said.Kept = text.substr(at + marker.size());
            if (!said.Kept.empty() && said.Kept.back() == '.') said.Kept.pop_back();
        }
    }
    return said;
}

// A text as compared: without blanks and thousands separators.
std::string Plain(std::string text) {
    std::string plain;
    for (char c : text)
        if (c != ' ' && c != ',') plain += c;
    return plain;
}

// The first line of the saved device that differs, before and after, to say what changed.
std::string WhatChanged(const std::string& before, const std::string& after) {
    std::istringstream a(before), b(after);
    std::string lineA, lineB;
    while (true) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) return {};
        if (!moreA) lineA.clear();
        if (!moreB) lineB.clear();
        if (lineA != lineB) return ": " + Plain(lineA).substr(0, 160) + " -> " + Plain(lineB).substr(0, 160);
    }
}

bool Red(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }

// ---------------------------------------------------------------------------------------------

struct TParam {
    int32_t ClassType;
    bool Planned;
    int Part;   // this test sweeps the class's devices Part, Part + Parts, ...
    int Parts;  // the tests the class's read or planned devices are shared among
};
// Classes whose devices take long to sweep, and the tests their read and their planned devices are
// shared among, so that no test runs for long (each part opens its devices' dialogs anew, so a
// class is split no further than that needs); every other class is one test.
struct TPartsRow {
    int32_t ClassType;
    int Read;
    int Planned;
};
const TPartsRow kPartsOf[] = {
    {ectLuvo2, 4, 3}, {ectLuvo, 3, 1}, {ectDimm1, 2, 1}, {ectRollDesign, 2, 1}, {ectRoll6, 1, 2},
};
int PartsOf(int32_t classType, bool planned) {
    for (const TPartsRow& row : kPartsOf)
        if (row.ClassType == classType) return planned ? row.Planned : row.Read;
    return 1;
}

class TypedFieldSweep : public RegisteredDialogsTest, public testing::WithParamInterface<TParam> {
protected:
    void SetUp() override {
        RegisteredDialogsTest::SetUp();
        workspace_ = &InstallRecordingWorkspacePort();
        Watch() = {};
    }

    size_t Notices() const { return workspace_->sent.size() + workspace_->posted.size(); }

    // Fails the test with where, what and why.
    void Fail(const TNode& node, const std::string& field, const std::string& text, const std::string& why) {
        const std::string line = node.Where + " [" + node.Dialog + "] " + field + (text.empty() ? "" : " \"" + text + "\"") + ": " + why;
        failures_.push_back(line);
        ADD_FAILURE() << line;
    }

    // The field's text when the dialog opens anew; empty optional as "(not reached)".
    static std::string Reopened(TTOLKElement& e, TOpening& opening, size_t index) {
        std::string text = "(not reached)";
        opening.Run([&](QDialog& d) {
            const std::vector<QLineEdit*> fields = Fields(d);
            if (index < fields.size() && EnableField(d, fields[index])) text = FieldText(fields[index]);
        });
        (void)e;
        return text;
    }

    // OK with no edit, also after the dialog's timers ran out: nothing stored changes.
    void OkWithoutAChange(const TSweepDevice& device, const TNode& node) {
        std::unique_ptr<TTOLKElement> e = device.Make();
        TOpening opening(*e, node.Path);
        const bool link = !node.Path.empty() && node.Path[0].How == THow::LinkEditor;
        // A link editor writes a new link at its first OK: the second one must not change it.
        if (link) opening.Run([](QDialog& d) {
            if (QPushButton* ok = OkButtonOf(d); ok && ok->isEnabled()) ok->click();
        });
        const std::string before = SavedAsInProject(*e);
        const size_t notices = Notices();
        bool closed = false;
        // No edit: every question the dialog asks on its own (whether to mend something it
        // found) is answered No.
        TestCtx().messages->answers.assign(kDeclined, mrNo);
        opening.Run([&](QDialog& d) {
            RunOutTimers(d);
            QPointer<QDialog> guard(&d);
            QPushButton* ok = OkButtonOf(d);
            if (!ok || !ok->isEnabled()) return;
            ok->setFocus(Qt::MouseFocusReason);
            ok->click();
            closed = !guard || !guard->isVisible();
        });
        TestCtx().messages->answers.clear();
        if (!closed) return;
        if (const auto stores = kOkStoresWhatItShows.find(node.Dialog); stores != kOkStoresWhatItShows.end()) {
            std::cout << "[ stores   ] " << node.Where << " [" << node.Dialog << "]: " << stores->second << "\n";
            return;
        }
        if (const std::string after = SavedAsInProject(*e); after != before)
            Fail(node, "", "", "OK without an edit changed the device" + WhatChanged(before, after));
        else if (Notices() != notices) Fail(node, "", "", "OK without an edit marked the project changed");
    }

    // One text typed into one field, the timers run out, OK (and OK again over a value kept).
    void TypeAndOK(const TSweepDevice& device, const TNode& node, size_t index, const std::string& text,
                   const std::string& baseline, const std::string& cancelled, size_t baselineNotices, bool paused,
                   bool& unreadable) {
        takenAsTyped_ = false;
        std::unique_ptr<TTOLKElement> e = device.Make();
        TOpening opening(*e, node.Path);
        if (!node.Path.empty() && node.Path[0].How == THow::LinkEditor) opening.LinkRecord(node.Path[0].Widget);
        const size_t notices = Notices();
        std::string name, caption, before, arrived, shown;
        bool typed = false, stayedOpen = false, focused = false, textStayed = false, secondOK = false;
        bool replaced = false;
        std::string keptShownOtherwise;
        size_t typedAt = 0;
        opening.Run([&](QDialog& d) {
            const std::vector<QLineEdit*> fields = Fields(d);
            if (index >= fields.size() || !EnableField(d, fields[index])) return;
            QLineEdit* edit = fields[index];
            name = NameOf(edit);
            caption = CaptionOf(edit);
            before = FieldText(edit);
            typedAt = TestCtx().messages->shown.size();
            if (paused) {
                QWidget* field = const_cast<QWidget*>(FieldOf(edit));
                field->setFocus(Qt::MouseFocusReason);
                edit->selectAll();
                std::string sofar;
                for (char c : text) {
                    QTest::keyClicks(field, QString(QChar(c)));
                    sofar += c;
                    if (FieldText(edit) != sofar) break;
                    RunOutTimers(d);
                    if (FieldText(edit) != sofar) {
                        replaced = true;
                        shown = FieldText(edit);
                        break;
                    }
                }
                arrived = FieldText(edit);
                typed = !replaced && arrived == text;
                if (replaced) return;
            } else {
                TypeInto(edit, text);
                arrived = FieldText(edit);
                typed = arrived == text;
                if (!typed) return;
                RunOutTimers(d);
                if (Focused(edit) && FieldText(edit) != text) {
                    replaced = true;
                    shown = FieldText(edit);
                    return;
                }
            }
            QPointer<QDialog> guard(&d);
            QPushButton* ok = OkButtonOf(d);
            if (!ok) return;
            ok->setFocus(Qt::MouseFocusReason);
            ok->click();
            stayedOpen = guard && guard->isVisible();
            if (!stayedOpen) return;
            focused = Focused(edit);
            shown = FieldText(edit);
            textStayed = shown == text;
            if (!textStayed) {
                // A value kept and said: the field shows it, and OK takes it now.
                const TSaid kept = SaidSince(typedAt, CaptionOf(edit));
                if (!kept.Kept.empty() && Plain(shown) != Plain(kept.Kept) && Plain(edit->text().toStdString()).rfind(Plain(kept.Kept), 0) != 0)
                    keptShownOtherwise = "said: \"" + TestCtx().messages->shown.back().text + "\" while the field shows \"" +
                                         edit->text().toStdString() + "\"";
                secondOK = true;
                ok->click();
                stayedOpen = guard && guard->isVisible();
            }
        });
        const std::string field = name + (caption.empty() ? "" : " (" + caption + ")");
        if (replaced) {
            Fail(node, field, text, std::string(paused ? "typed with pauses" : "the timers ran out") +
                                        ": the field turned into \"" + shown + "\" while it had the focus");
            return;
        }
        if (!typed) return;  // the field refuses the keys themselves (a validator)
        if (kCommandFields.count(node.Dialog + "/" + name)) {
            // OK stores nothing of a command's value, whatever it says of it; refused, the dialog
            // was left as a Cancel leaves it.
            const std::string& expected = stayedOpen && !secondOK ? cancelled : baseline;
            if (const std::string now = SavedAsInProject(*e); now != expected)
                Fail(node, field, text, "a command's value changed a stored byte" + WhatChanged(expected, now));
            return;
        }
        const TSaid said = SaidSince(typedAt, caption);
        if (!said.Named) Fail(node, field, text, "a message does not name the field");
        if (!keptShownOtherwise.empty()) Fail(node, field, text, keptShownOtherwise);
        if (stayedOpen && !secondOK) {
            unreadable = true;
            if (said.Count == 0) Fail(node, field, text, "OK stays without a word");
            else if (caption.empty()) Fail(node, field, text, "the field has no caption to be named by");
            if (!focused) Fail(node, field, text, "OK stays, but not on the field");
            // As if the dialog had been cancelled: those on the way to it store what they store.
            if (const std::string now = SavedAsInProject(*e); now != cancelled)
                Fail(node, field, text, "a refused OK changed the device" + WhatChanged(cancelled, now));
            return;
        }
        if (stayedOpen) {
            Fail(node, field, text, "OK stays open over the kept value \"" + shown + "\" it said");
            return;
        }
        const std::string reopened = Reopened(*e, opening, index);
        takenAsTyped_ = Plain(reopened) == Plain(text);
        if (Plain(reopened) != Plain(text)) {
            if (said.Count == 0)
                Fail(node, field, text, "OK closes with no word; reopened it shows \"" + reopened + "\"");
            else if (said.Count > 1)
                Fail(node, field, text, "the kept value is said " + std::to_string(said.Count) + " times");
            else if (said.Kept.empty())
                Fail(node, field, text, "OK closes over a value it did not keep as typed, saying: " +
                                            TestCtx().messages->shown.back().text);
            else if (Plain(reopened) != Plain(said.Kept) && Plain(reopened).rfind(Plain(said.Kept), 0) != 0)
                Fail(node, field, text, "said: \"" + TestCtx().messages->shown.back().text + "\" but reopened it shows \"" +
                                            reopened + "\"");
        }
        if (Plain(reopened) == Plain(before)) {
            if (const std::string now = SavedAsInProject(*e); now != baseline)
                Fail(node, field, text, "the value is as it was, but a stored byte changed" + WhatChanged(baseline, now));
            else if (Notices() - notices > baselineNotices)
                Fail(node, field, text, "the value is as it was, but the project is marked changed");
        }
    }

    // Each field of the dialog the sweep reached, one at a time: what OK stores with no key typed,
    // each text typed and OK, the number typed with pauses, a click away from an unreadable text.
    // The fields swept.
    size_t SweepFields(const TSweepDevice& device, const TNode& node, const std::vector<std::string>& names,
                       const std::vector<bool>& reached) {
        // What a Cancel of the dialog leaves (the dialogs on the way to it close by OK): the same
        // whichever field is swept.
        std::string cancelled;
        if (std::find(reached.begin(), reached.end(), true) != reached.end()) {
            std::unique_ptr<TTOLKElement> c = device.Make();
            TOpening cancelling(*c, node.Path);
            if (!node.Path.empty() && node.Path[0].How == THow::LinkEditor) cancelling.LinkRecord(node.Path[0].Widget);
            cancelling.Run([](QDialog& d) { d.reject(); });
            cancelled = SavedAsInProject(*c);
        }
        size_t fields = 0;
        for (size_t index = 0; index < names.size(); ++index) {
            if (!reached[index]) continue;
            ++fields;
            std::cout << "[ swept    ] " << node.Where << " " << node.Dialog << "/" << names[index] << "\n";
            // What OK stores once the field's page is set as the sweep sets it, no key typed.
            std::unique_ptr<TTOLKElement> e = device.Make();
            TOpening opening(*e, node.Path);
            if (!node.Path.empty() && node.Path[0].How == THow::LinkEditor) opening.LinkRecord(node.Path[0].Widget);
            const size_t notices = Notices();
            opening.Run([&](QDialog& d) {
                const std::vector<QLineEdit*> f = Fields(d);
                if (index < f.size()) EnableField(d, f[index]);
                if (QPushButton* ok = OkButtonOf(d)) ok->click();
            });
            const std::string baseline = SavedAsInProject(*e);
            const size_t baselineNotices = Notices() - notices;
            bool unreadable = false;
            bool wide = false;  // the field holds an eight-digit number: one beyond 32 bits is tried too
            for (const char* text : kSweepTexts) {
                if (text == std::string(kBeyond32Bits) && !wide) continue;
                bool refused = false;
                TypeAndOK(device, node, index, text, baseline, cancelled, baselineNotices, false, refused);
                if (std::string(text) == "abc") unreadable = refused;
                if (std::string(text) == kPausedNumber) wide = takenAsTyped_;
            }
            bool pausedRefused = false;
            TypeAndOK(device, node, index, kPausedNumber, baseline, cancelled, baselineNotices, true, pausedRefused);
            if (unreadable) ClickAway(device, node, index);
        }
        return fields;
    }

    // "abc" typed, a click into another field of the page and "7" there: the 7 lands there, the
    // bad text stays red without a word; OK then names the bad field.
    void ClickAway(const TSweepDevice& device, const TNode& node, size_t index) {
        std::unique_ptr<TTOLKElement> e = device.Make();
        TOpening opening(*e, node.Path);
        std::string field;
        opening.Run([&](QDialog& d) {
            const std::vector<QLineEdit*> fields = Fields(d);
            if (index >= fields.size() || !EnableField(d, fields[index])) return;
            QLineEdit* edit = fields[index];
            QLineEdit* other = nullptr;
            for (QLineEdit* f : fields)
                if (f != edit && f->isVisible() && f->isEnabled() && !SpinOf(f) && !kKeptWithTheGatewayMap.count(NameOf(f)) &&
                    PageOf(d, f) == PageOf(d, edit)) {
                    other = f;
                    break;
                }
            if (!other) {
                for (QLineEdit* f : fields)
                    if (f != edit && f->isVisible() && f->isEnabled() && PageOf(d, f) == PageOf(d, edit)) {
                        other = f;
                        break;
                    }
            }
            if (!other) return;
            const std::string caption = CaptionOf(edit);
            field = NameOf(edit) + (caption.empty() ? "" : " (" + caption + ")") + ", then " + NameOf(other);
            TypeInto(edit, "abc");
            if (FieldText(edit) != "abc") return;
            const size_t said = TestCtx().messages->shown.size();
            const std::string otherBefore = other->text().toStdString();
            QTest::mouseClick(other, Qt::LeftButton, {}, other->rect().center());
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClicks(focus ? focus : other, "7");
            QApplication::processEvents();
            const std::string otherAfter = other->text().toStdString();
            if (std::count(otherAfter.begin(), otherAfter.end(), '7') != std::count(otherBefore.begin(), otherBefore.end(), '7') + 1)
                Fail(node, field, "abc", "the 7 typed after the click did not land in the clicked field: it reads \"" + otherAfter +
                                             "\"" + (FieldText(edit).find('7') != std::string::npos ? ", the 7 went into the bad field" : ""));
            if (FieldText(edit) != "abc") Fail(node, field, "abc", "the bad text became \"" + FieldText(edit) + "\"");
            else if (!Red(edit) && !SpinOf(edit)) Fail(node, field, "abc", "the bad text is not red once left");
            if (TestCtx().messages->shown.size() != said)
                Fail(node, field, "abc", "a message came before OK: " + TestCtx().messages->shown.back().text);
            const size_t atOK = TestCtx().messages->shown.size();
            QPointer<QDialog> guard(&d);
            if (QPushButton* ok = OkButtonOf(d)) ok->click();
            if (!guard || !guard->isVisible()) {
                Fail(node, field, "abc", "OK closed the dialog over the bad text");
                return;
            }
            const TSaid okSaid = SaidSince(atOK, caption);
            if (okSaid.Count == 0 || !okSaid.Named || caption.empty())
                Fail(node, field, "abc", "OK does not name the bad field" +
                                             (okSaid.Count ? ": " + TestCtx().messages->shown.back().text : std::string()));
        });
    }

    std::vector<std::string> failures_;
    RecordingWorkspacePort* workspace_ = nullptr;
    bool takenAsTyped_ = false;  // the last case's text reopened as typed
};

TEST_P(TypedFieldSweep, EveryTypedFieldOfEveryEditor) {
    TStrayCloser closer;
    std::map<std::string, std::string> unreachable;  // dialog/field: where, why
    std::set<std::string> reachedKeys;
    std::vector<THiddenField> hidden;
    std::map<std::string, std::string> shownFor;  // a field's place: a device it shows for
    size_t dialogs = 0, fields = 0, alike = 0;
    std::set<std::string> swept;
    const std::vector<TSweepDevice> devices = DevicesOf(GetParam().ClassType, GetParam().Planned);
    std::set<std::string> examined;
    const auto parts = static_cast<size_t>(GetParam().Parts);
    for (size_t d = static_cast<size_t>(GetParam().Part); d < devices.size(); d += parts) {
        const TSweepDevice& device = devices[d];
        examined.insert(device.Label);
        for (const TNode& node : Discover(device)) {
            ++dialogs;
            OkWithoutAChange(device, node);
            // The fields of the dialog and whether each can be reached.
            std::vector<std::string> names;
            std::vector<bool> reached;
            {
                std::unique_ptr<TTOLKElement> e = device.Make();
                TOpening opening(*e, node.Path);
                opening.Run([&](QDialog& d) {
                    const std::vector<QLineEdit*> all = Fields(d);
                    for (QLineEdit* edit : all) names.push_back(NameOf(edit));
                    reached.assign(all.size(), false);
                    // Fields their page shows first: the choices tried for a hidden one do not
                    // change what those take.
                    std::vector<bool> hiddenFirst;
                    for (QLineEdit* edit : all) {
                        BringForward(d, const_cast<QWidget*>(FieldOf(edit)));
                        hiddenFirst.push_back(!FieldOf(edit)->isVisible());
                    }
                    std::vector<size_t> order;
                    for (const bool later : {false, true})
                        for (size_t i = 0; i < all.size(); ++i)
                            if (hiddenFirst[i] == later) order.push_back(i);
                    for (const size_t i : order) {
                        QLineEdit* edit = all[i];
                        reached[i] = kKeptWithTheGatewayMap.count(names[i]) == 0 && EnableField(d, edit);
                        const std::string key = node.Dialog + "/" + names[i];
                        const std::string place =
                            PlaceOf(node, std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i) + 1));
                        if (FieldOf(edit)->isVisible()) shownFor.emplace(place, device.Label);
                        if (reached[i]) reachedKeys.insert(key);
                        if (reached[i] || kKeptWithTheGatewayMap.count(names[i])) continue;
                        if (!FieldOf(edit)->isVisible()) {
                            hidden.push_back({node, key, place, HiddenBy(d, edit)});
                            continue;
                        }
                        unreachable.emplace(key, node.Where + ": " + WhyNotReached(d, edit));
                    }
                });
            }
            // Another device of the class opened the same dialog on the same way with the same
            // fields: its fields were swept there.
            std::string signature = node.Dialog + WayOf(node.Path);
            for (size_t i = 0; i < names.size(); ++i) signature += "|" + names[i] + (reached[i] ? "+" : "-");
            if (!swept.insert(signature).second) {
                ++alike;
                continue;
            }
            fields += SweepFields(device, node, names, reached);
        }
    }
    // A field hidden whatever is set: no field of this device when it shows for another device
    // of the class on the same way (a channel this one lacks); else listed with its reason.
    FindShownForOthers(GetParam().ClassType, examined, hidden, shownFor);
    std::set<std::string> hiddenListed;
    size_t lacked = 0;
    std::vector<std::string> hiddenLines;
    for (const THiddenField& h : hidden) {
        const std::string line = h.Node.Where + " " + h.Key + " (" + h.HiddenBy + ")";
        if (const auto shown = shownFor.find(h.Place); shown != shownFor.end()) {
            ++lacked;
            hiddenLines.push_back("[ lacks    ] " + line + ": the device lacks it; it shows for " + shown->second);
        } else if (const auto listed = kUnreachable.find(h.Key); listed != kUnreachable.end()) {
            hiddenListed.insert(h.Key);
            hiddenLines.push_back("[ hidden   ] " + line + ": " + listed->second);
        } else {
            hiddenLines.push_back("[ hidden   ] " + line + ": NOT LISTED");
            ADD_FAILURE() << "hidden for every device of the class and not listed: " << line;
        }
    }
    std::cout << "[ sweep    ] " << dialogs << " dialogs (" << alike << " as another device's), " << fields
              << " fields reached, " << unreachable.size() << " not reached, " << hidden.size() - lacked
              << " hidden whatever is set, " << lacked << " of channels or parts their device lacks\n";
    for (const std::string& f : failures_) std::cout << "[ fails    ] " << f << "\n";
    for (const auto& [key, where] : unreachable) {
        const auto listed = kUnreachable.find(key);
        std::cout << "[ unreached] " << key << " (" << where << "): "
                  << (listed != kUnreachable.end() ? listed->second : "NOT LISTED") << "\n";
        EXPECT_NE(listed, kUnreachable.end()) << "not reached and not listed: " << key << " (" << where << ")";
    }
    for (const std::string& h : hiddenLines) std::cout << h << "\n";
    for (const std::string& stray : Watch().Strays) std::cout << "[ stray    ] " << stray << "\n";
    // A field listed as not reached that this test reached is listed wrongly.
    for (const auto& [key, why] : kUnreachable)
        EXPECT_FALSE(reachedKeys.count(key) && !unreachable.count(key) && !hiddenListed.count(key))
            << "listed as not reached, but reached: " << key;
}

std::vector<TParam> SweepParams() {
    std::vector<TParam> params;
    for (int32_t classType = 0; classType < kElementClassTypeCount; ++classType)
        for (const bool planned : {false, true}) {
            const int parts = PartsOf(classType, planned);
            for (int part = 0; part < parts; ++part) params.push_back({classType, planned, part, parts});
        }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EveryClass, TypedFieldSweep, testing::ValuesIn(SweepParams()),
                         [](const testing::TestParamInfo<TParam>& info) {
                             std::string name = TTOLKInitElement::ElementClassTypeToStr(info.param.ClassType, false) +
                                                (info.param.Planned ? "_planned" : "_read");
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             if (info.param.Parts > 1)
                                 name += "_part" + std::to_string(info.param.Part + 1) + "of" + std::to_string(info.param.Parts);
                             return std::to_string(info.param.ClassType) + "_" + name;
                         });

}  // namespace

}  // namespace VORNA_UNITY_ID
