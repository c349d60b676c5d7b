#pragma once
// The devices the field sweep opens and the dialogs their setup opens: each device of a class as
// read from the air or as a virtual device is planned, the way to each dialog (a button, a row, a
// link editor), one opening of the setup dialog or a link editor with the steps to the dialog
// worked, and the search for every dialog a device's setup and links open.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/virtual_device_rows.h"
#include "tests/gui/support/registered_devices.h"
#include "tests/gui/support/sweep_reach.h"
#include "tests/gui/support/typed_sweep.h"
#include "tests/sim/sim_analog_input.h"
#include "tests/support/fake_transmitter.h"

namespace field_sweep {

// How deep editors opened by editors are followed (the setup dialog is level 0).
inline constexpr size_t kMaxDepth = 2;

// ---------------------------------------------------------------------------------------------
// The ways an editor is opened: a row of this table says what is opened and how.
enum class THow { DoubleClickRow, ClickButton, LinkEditor };
struct TOpenerRow {
    THow How;
    const char* What;
};
inline const TOpenerRow kOpeners[] = {
    {THow::DoubleClickRow, "a double-click on a row of a grid, a list or a tree (a variable, a message, a lamp, a point)"},
    {THow::ClickButton, "a button of the page that opens an editor (curve, table, calibration, configuration, DALI)"},
    {THow::LinkEditor, "the link editor of a channel, as a double-click in the links grid opens it: a push button's link"},
};
// Buttons that act rather than open an editor, or close the dialog: never clicked in the search.
inline const QRegularExpression kNotOpeners(
    "OK|Cancel|Close|Read|Write|Test|Erase|Reset|Default|Factory|Preset|Spin|Up$|Down$|Help|Copy|Delete|Remove|Rescan|"
    "Send|Load|Save|Import|Export|Identify|Apply|Store|Clear|Calc|Ref|Result|Bit|Develop",
    QRegularExpression::CaseInsensitiveOption);

// One step on the way to a dialog: what is clicked in the dialog before.
struct TStep {
    THow How = THow::ClickButton;
    int Widget = -1;  // the button's or the view's place among the dialog's buttons or views; the object of a link
    int Row = -1;
    std::string Name;  // what a user sees: the widget's name and the row
};

// A dialog the sweep reached, and how.
struct TNode {
    std::vector<TStep> Path;  // from the setup dialog or, with a link editor first, from the links grid
    std::string Dialog;       // its class
    std::string Where;        // the way to it, for messages
};

inline std::string WayOf(const std::vector<TStep>& path) {
    std::string way;
    for (const TStep& s : path) way += " -> " + s.Name;
    return way;
}


// ---------------------------------------------------------------------------------------------
// The devices of a class: as read from the air, or as the virtual device dialog plans them.

struct TSweepDevice {
    std::string Label;
    std::function<std::unique_ptr<TTOLKElement>()> Make;
};

inline std::string Hex6(int32_t id) {
    std::ostringstream text;
    text << std::uppercase << std::hex;
    text.width(6);
    text.fill('0');
    text << id;
    return text.str();
}

inline std::unique_ptr<TTOLKElement> WithLabels(std::unique_ptr<TTOLKElement> e) {
    if (!e) return e;
    for (TTOLKObject* o = e->Objects.get(); o; o = o->Next()) e->Nazev(o->Index, false, false, false);
    return e;
}

// A device as it reports itself when read: where the registry row leaves its objects without the
// configuration every such device has (an analog input's channels), it gets the one the simulated
// installation's device reports, so that the fields of a channel are there to sweep.
inline std::unique_ptr<TTOLKElement> AsRead(std::unique_ptr<TTOLKElement> e) {
    if (!e || e->ElementClassType != ectTAnalog) return e;
    const SimAnalogChannelConfigs configs = SimAnalogChannelConfig();
    int32_t k = 0;
    for (TTOLKObject* o = e->Objects.get(); o && k < 2 * kTAnalogChannelCount; o = o->Next(), ++k) {
        const std::vector<uint8_t>& config = k < kTAnalogChannelCount ? configs.value : configs.percent;
        if (o->MemConfig.empty() || (o->MemConfig[0] & 0x7F) != config[0]) o->MemConfig = config;
    }
    TTOLKMem* cfg = e->GetMemP(1);
    if (cfg && std::all_of(cfg->Mem.begin(), cfg->Mem.end(), [](uint8_t b) { return b == 0; })) {
        std::vector<uint8_t> image = SimAnalogConfigMemory();
        if (cfg->Mem.size() > image.size()) image.resize(cfg->Mem.size(), 0);
        cfg->Mem = std::move(image);
    }
    return e;
}

inline std::vector<TSweepDevice> DevicesOf(int32_t classType, bool planned) {
    std::vector<TSweepDevice> devices;
    if (!planned) {
        for (const auto& [id, firmware] : OneDevicePerClassAndFamily()) {
            const std::unique_ptr<TTOLKElement> probe = RegisteredDeviceOf(id, firmware);
            if (!probe || probe->ElementClassType != classType) continue;
            devices.push_back({"read " + Hex6(id), [id = id, firmware = firmware] {
                                   return WithLabels(AsRead(RegisteredDeviceOf(id, firmware)));
                               }});
        }
        return devices;
    }
    TVirtualDeviceOffer offer;
    offer.classFilter = classType;
    std::set<std::string> names;
    for (TTOLKInitElement* row : OfferedVirtualRows(offer)) {
        if (row->ElementClassType != classType || !names.insert(row->GetTypeNameStr()).second) continue;
        devices.push_back({"planned \"" + row->GetTypeNameStr() + "\"", [row] {
                               return WithLabels(TTOLKInitElement::NewElementVirtual(row->IDbits, row->TempVarVerBuild(), -1));
                           }});
    }
    return devices;
}

// ---------------------------------------------------------------------------------------------
// One opening of a device's dialogs: the setup dialog (or a link editor) and the steps to the
// dialog worked.

class TOpening {
public:
    TOpening(TTOLKElement& e, const std::vector<TStep>& path) : e_(e), path_(path) {}

    // Opens the way to the dialog, works it, then presses OK in each dialog on the way back (the
    // worked one is left to `work`). Whether the dialog was reached.
    bool Run(const std::function<void(QDialog&)>& work) {
        reached_ = false;
        parentsClosed_ = true;
        // Each opening draws the same numbers (a configuration memory's write stamp), so that
        // openings that store the same store the same bytes.
        Ctx().SeedRandom(1);

        if (!path_.empty() && path_[0].How == THow::LinkEditor) {
            TTOLKTxRec* rec = LinkRecord(path_[0].Widget);
            if (!rec) return false;
            OnDialogOf(nullptr, [&] { e_.SensEdit(rec, button_); }, [&](QDialog& d) { Walk(d, 1, work); });
            return reached_;
        }
        OnDialogOf(nullptr, [&] { e_.Nastaveni(false, -1); }, [&](QDialog& d) { Walk(d, 0, work); });
        return reached_;
    }
    bool ParentsClosed() const { return parentsClosed_; }

    // The link record of the object's channel the link editors edit, made at the first opening.
    TTOLKTxRec* LinkRecord(int object) {
        if (!tx_) {
            tx_ = MakeFakeTransmitter(0x410000, 2);
            button_ = tx_->ObjectOfIndex(1);
        }
        if (!rec_) {
            TTOLKObject* o = e_.ObjectOfIndex(object);
            rec_ = o ? e_.NewSens(o, button_) : nullptr;
        }
        return rec_;
    }

private:
    void Walk(QDialog& d, size_t i, const std::function<void(QDialog&)>& work) {
        if (i == path_.size()) {
            reached_ = true;
            work(d);
            return;
        }
        const TStep& step = path_[i];
        const bool opened = Open(d, step, [&](QDialog& nested) { Walk(nested, i + 1, work); });
        if (!opened) return;
        // Back on the way: OK takes what the editor gave.
        QPointer<QDialog> guard(&d);
        if (QPushButton* ok = OkButtonOf(d); ok && ok->isEnabled()) {
            ok->setFocus(Qt::MouseFocusReason);
            ok->click();
        }
        if (guard && guard->isVisible()) parentsClosed_ = false;
    }

public:
    // Opens the editor the step names in the dialog; whether one showed.
    static bool Open(QDialog& d, const TStep& step, const std::function<void(QDialog&)>& work) {
        if (step.How == THow::ClickButton) {
            const std::vector<QAbstractButton*> buttons = Buttons(d);
            if (step.Widget < 0 || static_cast<size_t>(step.Widget) >= buttons.size()) return false;
            QAbstractButton* b = buttons[static_cast<size_t>(step.Widget)];
            if (!BringForward(d, b)) return false;
            return OnDialogOf(&d, [b] { b->click(); }, work);
        }
        const std::vector<QAbstractItemView*> views = Views(d);
        if (step.Widget < 0 || static_cast<size_t>(step.Widget) >= views.size()) return false;
        QAbstractItemView* view = views[static_cast<size_t>(step.Widget)];
        if (!BringForward(d, view) || !view->model()) return false;
        const QModelIndex index = view->model()->index(step.Row, 0);
        const QRect rect = view->visualRect(index);
        if (!index.isValid() || rect.isEmpty()) return false;
        return OnDialogOf(&d, [&] { QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center()); }, work);
    }

private:
    TTOLKElement& e_;
    std::vector<TStep> path_;
    std::unique_ptr<FakeTransmitterElement> tx_;
    TTOLKObject* button_ = nullptr;
    TTOLKTxRec* rec_ = nullptr;
    bool reached_ = false;
    bool parentsClosed_ = true;
};

// The fields of a dialog by name, to tell editors apart.
inline std::string FieldsSignature(QDialog& d) {
    std::string names = d.metaObject()->className();
    for (QLineEdit* edit : Fields(d)) names += "|" + NameOf(edit);
    return names;
}

// A row's kind when its second column names one (a variable's type): rows of another kind open
// their editor in another shape.
inline std::string RowKind(QDialog& d, const TStep& step) {
    if (step.How != THow::DoubleClickRow) return {};
    const std::vector<QAbstractItemView*> views = Views(d);
    if (step.Widget < 0 || static_cast<size_t>(step.Widget) >= views.size() || !views[static_cast<size_t>(step.Widget)]->model())
        return {};
    const QString kind = views[static_cast<size_t>(step.Widget)]->model()->index(step.Row, 1).data().toString();
    static const QRegularExpression letter("[A-Za-z]");
    return letter.match(kind).hasMatch() ? "#" + kind.toStdString() : std::string();
}

// The dialogs a device's setup and its links open: the setup dialog, each editor a row or a
// button of it opens (and those the editors open), each link editor.
inline std::vector<TNode> Discover(const TSweepDevice& device) {
    std::vector<TNode> nodes;
    std::set<std::string> seen;
    std::function<void(QDialog&, std::vector<TStep>, size_t)> explore = [&](QDialog& d, std::vector<TStep> path, size_t depth) {
        nodes.push_back({path, d.metaObject()->className(), device.Label + WayOf(path)});
        if (depth >= kMaxDepth) return;
        const auto tryStep = [&](TStep step) {
            std::string signature;
            std::vector<TStep> next = path;
            next.push_back(step);
            const size_t before = nodes.size();
            TOpening::Open(d, step, [&](QDialog& nested) {
                signature = FieldsSignature(nested) + RowKind(d, step);
                if (seen.insert(WayOf(path) + signature).second) explore(nested, next, depth + 1);
            });
            return nodes.size() > before;
        };
        const std::vector<QAbstractButton*> buttons = Buttons(d);
        for (size_t i = 0; i < buttons.size(); ++i) {
            QAbstractButton* b = buttons[i];
            if (!BringForward(d, b) || kNotOpeners.match(b->objectName()).hasMatch() || kNotOpeners.match(b->text()).hasMatch() ||
                b == OkButtonOf(d))
                continue;
            const std::string name = b->objectName().isEmpty() ? b->text().toStdString() : b->objectName().toStdString();
            tryStep({THow::ClickButton, static_cast<int>(i), -1, name});
        }
        const std::vector<QAbstractItemView*> views = Views(d);
        for (size_t i = 0; i < views.size(); ++i) {
            QAbstractItemView* v = views[i];
            if (!BringForward(d, v) || !v->model()) continue;
            const int rows = std::min(v->model()->rowCount(), kRowsTried);
            for (int row = 0; row < rows; ++row)
                tryStep({THow::DoubleClickRow, static_cast<int>(i), row,
                         v->objectName().toStdString() + " row " + std::to_string(row + 1)});
        }
    };
    {
        std::unique_ptr<TTOLKElement> e = device.Make();
        if (!e) return nodes;
        OnDialogOf(nullptr, [&] { e->Nastaveni(false, -1); }, [&](QDialog& d) { explore(d, {}, 0); });
    }
    // A link editor of each channel a push button's link goes to.
    std::unique_ptr<TTOLKElement> probe = device.Make();
    int objects = 0;
    for (TTOLKObject* o = probe ? probe->Objects.get() : nullptr; o; o = o->Next()) ++objects;
    std::set<std::string> editors;
    for (int object = 0; object < objects; ++object) {
        std::unique_ptr<TTOLKElement> e = device.Make();
        const std::vector<TStep> path = {{THow::LinkEditor, object, -1, "link editor of channel " + std::to_string(object + 1)}};
        TOpening opening(*e, path);
        opening.Run([&](QDialog& d) {
            if (!editors.insert(FieldsSignature(d)).second) return;
            nodes.push_back({path, d.metaObject()->className(), device.Label + WayOf(path)});
        });
    }
    return nodes;
}

}  // namespace field_sweep
