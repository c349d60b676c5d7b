// The relay, blind and dimmer data panels: read the object's outputs and set them by hand.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>

#include <array>
#include <utility>
#include <vector>

#include "core/devices/gateways/gatix_data_panels.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// Both users share the range 0 to 200 but read it differently: the blind panel takes 200 less the
// position as the level, the dimmer panel takes the position itself.
QSlider* NewBar(QWidget* parent, const QString& name) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setRange(0, 200);
    return bar;
}

// A state edit's text as a register value; -1 when it is none.
int32_t EditValue(const QLineEdit* edit) { return GatixWordFromText(edit->text().toStdString()); }

// --- relays ---

class TRelayDataPanel final : public TPCBDataPanel {
public:
    // The panel works on two registers: A, shown in CommStateEdit, and the output word at A + 1,
    // shown in the state edit and as one checkbox per bit. Texts set by ShowRow and ShowRead are
    // written with filling_ on, so a textChanged outside of it counts as an edit and enables the
    // write button. A checkbox acts by rewriting the edit, which makes the edit the single source
    // for a write.
    explicit TRelayDataPanel(QWidget* parent) : TPCBDataPanel("Relay", GatixGridKind::Relay, parent) {
        BuildHead();
        RelayRelayStateAddrLabel = NewLabel("RelayStateAddrLabel", QStringLiteral("-"));
        RelayRelayStateEdit = NewEdit("RelayStateEdit", false);
        body_->addWidget(new QLabel(Lng("Gatix/Config/ModbusSheet/ModbusDataOutputState"), this), nextRow_, 0);
        body_->addWidget(RelayRelayStateAddrLabel, nextRow_, 1);
        body_->addWidget(RelayRelayStateEdit, nextRow_++, 2);
        auto* boxes = new QGridLayout;
        for (int k = 0; k < 8; ++k) {
            auto* box = new QCheckBox(QStringLiteral("-"), this);
            box->setObjectName(QStringLiteral("RelayStateCheckBox%1").arg(k + 1));
            // The boxes run down the columns: 0 to 3 on the left and 4 to 7 on the right, so k = 5
            // lands in row 1 of column 1.
            boxes->addWidget(box, k % 4, k / 4);
            // clicked, unlike toggled, is not sent by setChecked(), so ShowRow and ShowRead can
            // set the boxes without rewriting the edit.
            connect(box, &QCheckBox::clicked, this, [this] { RelayStateCheckBox1Click(); });
            Boxes[static_cast<size_t>(k)] = box;
        }
        body_->addLayout(boxes, nextRow_++, 0, 1, 3);
        ReadDataButton = NewButton("ReadDataButton", "Gatix/Config/ModbusSheet/ModbusTCPRead");
        RelayWriteDataButton = NewButton("WriteDataButton", "Gatix/Config/ModbusSheet/ModbusTCPWrite");
        body_->addWidget(ReadDataButton, nextRow_, 1);
        body_->addWidget(RelayWriteDataButton, nextRow_++, 2);
        body_->setRowStretch(nextRow_, 1);
        connect(ReadDataButton, &QPushButton::clicked, this, [this] { ReadBlock(); });
        connect(RelayWriteDataButton, &QPushButton::clicked, this, [this] { RelayWriteDataButtonClick(); });
        connect(RelayRelayStateEdit, &QLineEdit::textChanged, this, [this] { RelayRelayStateEditChange(); });
        // Brings the panel into its empty state. It comes last because ShowRow touches all the
        // widgets made above. Called from a constructor, it runs this class's own version, which
        // is the one wanted.
        ShowRow(nullptr, {});
    }

    void ShowRow(const GatixGridRow* row, const std::string& header) override {
        const int32_t A = row ? GatixObjectGrid::AddrOf(*row) : 0;
        // Restores the former value on every way out, the early return included.
        const QScopedValueRollback fill(filling_, true);
        // A null row gives A = 0, so the first test already keeps row->Prvek from being reached.
        if (A <= 0 || !row->Prvek) {
            ShowNothing(header);
            RelayRelayStateAddrLabel->setText(QStringLiteral("-"));
            for (QCheckBox* box : Boxes) {
                box->setText(QStringLiteral("-"));
                box->setChecked(false);
            }
            SetControls(false);
            RelayWriteDataButton->setEnabled(false);
            PaintDataEdit(RelayRelayStateEdit, DataEditColour::Neutral);
            return;
        }
        if (SameObjectShown(row->Prvek->ID, A)) PaintDataEdit(RelayRelayStateEdit, DataEditColour::Neutral);
        ShowHead(*row, row->Prvek->ID, A);
        RelayRelayStateAddrLabel->setText(QString::number(A + 1));
        for (int k = 0; k < 8; ++k) {
            // Box k carries its number and A + k: with A = 33 the texts run from "1 - 33" to "8 -
            // 40".
            Boxes[static_cast<size_t>(k)]->setText(QStringLiteral("%1 - %2").arg(k + 1).arg(A + k));
            Boxes[static_cast<size_t>(k)]->setChecked(false);
        }
        // Without a form nothing counts as assigned, and the panel shows dashes with reading
        // turned off. The device configuration value asked for differs by kind: 1 here, 2 for
        // blinds and 3 for dimmers.
        const bool assigned = form_ && GatixRowAssigned(form_->Session, Type(), A, GetDeviceCfgValue(row->Prvek, 1), true);
        CommStateEdit->setText(assigned ? Q(RegHex(A)) : QStringLiteral("-"));
        RelayRelayStateEdit->setText(assigned ? Q(RegHex(A + 1)) : QStringLiteral("-"));
        ReadDataButton->setEnabled(assigned);
        // The text just shown is no edit, so there is nothing to write yet.
        RelayWriteDataButton->setEnabled(false);
        SetControls(assigned);
    }

    QLabel* RelayRelayStateAddrLabel;
    QLineEdit* RelayRelayStateEdit;
    std::array<QCheckBox*, 8> Boxes{};
    QPushButton* RelayWriteDataButton;

private:
    // The read and write buttons are left out on purpose: reading depends on the assignment and is
    // set by ShowRow, writing depends on an edit having been made.
    void SetControls(bool enable) {
        for (QWidget* w : std::initializer_list<QWidget*>{CommStateAddrLabel, CommStateEdit, RelayRelayStateAddrLabel,
                                                          RelayRelayStateEdit})
            w->setEnabled(enable);
        for (QCheckBox* box : Boxes) box->setEnabled(enable);
    }


    // Shows the outcome of a read of the block at A. After a failure the old texts stay and only
    // the colour changes.
    void ShowRead(int32_t A, bool ok) override {
        if (!ok) {
            PaintDataEdit(RelayRelayStateEdit, DataEditColour::Failed);
            return;
        }
        // Without this the setText() calls would pass for edits and enable the write button.
        const QScopedValueRollback fill(filling_, true);
        CommStateEdit->setText(Q(RegHex(A)));
        RelayRelayStateEdit->setText(Q(RegHex(A + 1)));
        const uint32_t bits = Reg(A + 1);
        // The shift binds tighter than the &, so this tests bit k. A word of 0x0005 ticks boxes 1
        // and 3; bits 8 and up have no box and show only in the edit.
        for (size_t k = 0; k < Boxes.size(); ++k) Boxes[k]->setChecked(bits >> k & 1);
        for (QWidget* w : std::initializer_list<QWidget*>{CommStateAddrLabel, RelayRelayStateAddrLabel, CommStateEdit})
            w->setEnabled(true);
        RelayWriteDataButton->setEnabled(false);
        PaintDataEdit(RelayRelayStateEdit, DataEditColour::Good);
    }

    void RelayRelayStateEditChange() {
        // A text set by the panel itself, or one arriving while the edit is disabled, is not a
        // user's change.
        if (filling_ || !RelayRelayStateEdit->isEnabled()) return;
        PaintDataEdit(RelayRelayStateEdit, DataEditColour::Edited);
        RelayWriteDataButton->setEnabled(true);
    }

    void RelayStateCheckBox1Click() {
        std::array<bool, 8> boxes{};
        for (size_t k = 0; k < Boxes.size(); ++k) boxes[k] = Boxes[k]->isChecked();
        // The word is built from the eight boxes alone, so a value typed before is replaced as a
        // whole; typing, in turn, does not move the boxes. filling_ is off here, so the new text
        // counts as an edit and enables the write button.
        RelayRelayStateEdit->setText(Q(GatixWordText(GatixRelayWord(boxes))));
    }

    void RelayWriteDataButtonClick() {
        const int32_t A = ShownAddress();
        const int32_t V = EditValue(RelayRelayStateEdit);
        if (!form_ || A < 0) return;
        // A value that is no number is not written; the relay data are read again all the same.
        std::vector<std::pair<int32_t, uint16_t>> writes;
        if (V >= 0) writes.emplace_back(A + 1, static_cast<uint16_t>(V));
        // Has to be worked out before writes is moved into the call below.
        const bool writing = !writes.empty();
        // The callback runs when the access is done and uses this panel, so the panel must still
        // exist then. A and writing are copied, because the locals are gone and another row may be
        // shown by that time.
        form_->StartDataAccess(std::move(writes), A, DataStep(), [this, A, writing](const GatixDataAccess& done) {
            if (writing) {
                if (done.Written.front()) RelayWriteDataButton->setEnabled(false);
                PaintDataEdit(RelayRelayStateEdit, done.Written.front() ? DataEditColour::Good : DataEditColour::Failed);
            }
            // The read after the write shows what the relay now does; its failure is the edit's last word.
            ShowRead(A, done.Read);
        });
    }
};

// --- blinds ---

class TRollDataPanel final : public TPCBDataPanel {
public:
    // Four register rows cover A + 1 to A + 4, each with its own edit and write button. The two
    // sliders belong to the first row alone: moving one rewrites that row's edit, and a read sets
    // them from that row's word. As in the relay panel, filling_ tells texts set by the panel from
    // edits.
    explicit TRollDataPanel(QWidget* parent) : TPCBDataPanel("Roll", GatixGridKind::Roll, parent) {
        BuildHead();
        for (int k = 0; k < 4; ++k) {
            // The first row's names carry no number and the others count from 2: RollStateEdit,
            // RollStateEdit2, up to RollStateEdit4.
            const QString suffix = k == 0 ? QString() : QString::number(k + 1);
            // qPrintable points into a temporary that lives until the end of this statement, so
            // the name is good for the call but not for keeping.
            Rows[static_cast<size_t>(k)] = {NewLabel(qPrintable("RollStateAddrLabel" + suffix), QStringLiteral("-")),
                                            NewEdit(qPrintable("RollStateEdit" + suffix), false),
                                            NewButton(qPrintable("WriteDataButton" + suffix),
                                                      "Gatix/Config/ModbusSheet/ModbusTCPWrite")};
            const StateRow& row = Rows[static_cast<size_t>(k)];
            if (k == 0) body_->addWidget(new QLabel(Lng("Gatix/Config/ModbusSheet/ModbusDataOutputState"), this), nextRow_, 0);
            body_->addWidget(row.addr, nextRow_, 1);
            body_->addWidget(row.edit, nextRow_, 2);
            body_->addWidget(row.write, nextRow_++, 3);
            connect(row.edit, &QLineEdit::textChanged, this, [this, k] { RollRollStateEditChange(k); });
            connect(row.write, &QPushButton::clicked, this, [this, k] { RollWriteDataButtonClick(k); });
        }
        RollPosBar = NewBar(this, QStringLiteral("RollPosBar"));
        RollInclBar = NewBar(this, QStringLiteral("RollInclBar"));
        RollPosLabel = NewLabel("PosLabel");
        RollInclLabel = NewLabel("InclLabel");
        body_->addWidget(new QLabel(Lng("Gatix/Config/ModbusSheet/RollPos"), this), nextRow_, 0);
        body_->addWidget(RollPosBar, nextRow_, 1, 1, 2);
        body_->addWidget(RollPosLabel, nextRow_++, 3);
        body_->addWidget(new QLabel(Lng("Gatix/Config/ModbusSheet/RollIncl"), this), nextRow_, 0);
        body_->addWidget(RollInclBar, nextRow_, 1, 1, 2);
        body_->addWidget(RollInclLabel, nextRow_++, 3);
        ReadDataButton = NewButton("ReadDataButton", "Gatix/Config/ModbusSheet/ModbusTCPRead");
        body_->addWidget(ReadDataButton, nextRow_++, 2);
        body_->setRowStretch(nextRow_, 1);
        connect(ReadDataButton, &QPushButton::clicked, this, [this] { ReadBlock(); });
        connect(RollPosBar, &QSlider::valueChanged, this, [this] { RollBarChange(); });
        connect(RollInclBar, &QSlider::valueChanged, this, [this] { RollBarChange(); });
        ShowRow(nullptr, {});
    }

    void ShowRow(const GatixGridRow* row, const std::string& header) override {
        const int32_t A = row ? GatixObjectGrid::AddrOf(*row) : 0;
        const QScopedValueRollback fill(filling_, true);
        if (A <= 0 || !row->Prvek) {
            ShowNothing(header);
            for (const StateRow& r : Rows) {
                r.addr->setText(QStringLiteral("-"));
                r.write->setEnabled(false);
                PaintDataEdit(r.edit, DataEditColour::Neutral);
            }
            SetControls(false);
            // Even a count of 0 leaves the first row in place, so the empty panel keeps its shape.
            ShowRows(0);
            return;
        }
        if (SameObjectShown(row->Prvek->ID, A))
            for (const StateRow& r : Rows) PaintDataEdit(r.edit, DataEditColour::Neutral);
        ShowHead(*row, row->Prvek->ID, A);
        // With A = 10 the labels read 11 to 14.
        for (size_t k = 0; k < Rows.size(); ++k) Rows[k].addr->setText(QString::number(A + 1 + static_cast<int>(k)));
        const int32_t slot = GetDeviceCfgValue(row->Prvek, 2);
        const bool assigned = form_ && GatixRowAssigned(form_->Session, Type(), A, slot, true);
        CommStateEdit->setText(assigned ? Q(RegHex(A)) : QStringLiteral("-"));
        // Only the first row gets its register here; the other edits are filled by ShowRead.
        Rows[0].edit->setText(assigned ? Q(RegHex(A + 1)) : QStringLiteral("-"));
        ReadDataButton->setEnabled(assigned);
        for (const StateRow& r : Rows) r.write->setEnabled(false);
        SetControls(assigned);
        ShowRows(GatixRollRows(slot, assigned, DataStep()));
    }

    struct StateRow {
        QLabel* addr;
        QLineEdit* edit;
        QPushButton* write;
    };
    std::array<StateRow, 4> Rows{};
    QSlider* RollPosBar;
    QSlider* RollInclBar;
    QLabel* RollPosLabel;
    QLabel* RollInclLabel;

private:
    void ShowRows(int32_t count) {
        // The first row always shows; the others as far as the blind has channels.
        for (size_t k = 1; k < Rows.size(); ++k) {
            // Row k needs more than k channels: a count of 3 shows k = 1 and k = 2 beside the
            // first row, three rows in all.
            const bool shown = count > static_cast<int32_t>(k);
            Rows[k].addr->setVisible(shown);
            Rows[k].edit->setVisible(shown);
            Rows[k].write->setVisible(shown);
        }
    }

    void SetControls(bool enable) {
        // The write buttons are missing here because they follow edits, as in the relay panel.
        for (QWidget* w : std::initializer_list<QWidget*>{CommStateAddrLabel, CommStateEdit, RollPosBar, RollInclBar})
            w->setEnabled(enable);
        for (const StateRow& r : Rows) {
            r.addr->setEnabled(enable);
            r.edit->setEnabled(enable);
        }
    }


    void ShowRead(int32_t A, bool ok) override {
        if (!ok) {
            for (const StateRow& r : Rows) PaintDataEdit(r.edit, DataEditColour::Failed);
            return;
        }
        const QScopedValueRollback fill(filling_, true);
        CommStateEdit->setText(Q(RegHex(A)));
        Rows[0].edit->setText(Q(RegHex(A + 1)));
        // This word holds two levels, position in the high byte and inclination in the low byte,
        // while the bars hold 200 less the level. For 0x3264 the high byte is 50 and the low byte
        // 100, so the bars go to 150 and 100. A byte above 200 would give a negative position,
        // which the slider limits to 0.
        const uint32_t first = Reg(A + 1);
        {
            // filling_ is not enough here, because RollBarChange does not look at it. Unblocked,
            // the first setValue() would run it with the other bar still at its old position and
            // overwrite the edit just filled.
            const QSignalBlocker pos(RollPosBar), incl(RollInclBar);
            RollPosBar->setValue(200 - static_cast<int>(first >> 8 & 0xFF));
            RollInclBar->setValue(200 - static_cast<int>(first & 0xFF));
        }
        // The blocked signals did not reach RollBarChange, so the percent labels are brought up to
        // date here.
        ShowLevels();
        // The last of these rows shows register A + 4, the fifth counted from A.
        if (DataStep() > 4)
            for (size_t k = 1; k < Rows.size(); ++k) Rows[k].edit->setText(Q(RegHex(A + 1 + static_cast<int32_t>(k))));
        CommStateAddrLabel->setEnabled(true);
        CommStateEdit->setEnabled(true);
        for (const StateRow& r : Rows) {
            r.addr->setEnabled(true);
            PaintDataEdit(r.edit, DataEditColour::Good);
            r.write->setEnabled(false);
        }
    }

    void ShowLevels() {
        RollPosLabel->setText(Q(LevelToPercentText(200 - RollPosBar->value())));
        RollInclLabel->setText(Q(LevelToPercentText(200 - RollInclBar->value())));
    }

    void RollRollStateEditChange(int k) {
        const StateRow& r = Rows[static_cast<size_t>(k)];
        // isVisibleTo(this) tells whether the row itself is hidden, whatever the state of the page
        // around it; isVisible() would also be false while the whole panel is out of sight.
        if (filling_ || !r.edit->isEnabled() || !r.edit->isVisibleTo(this)) return;
        PaintDataEdit(r.edit, DataEditColour::Edited);
        r.write->setEnabled(true);
    }

    void RollBarChange() {
        // GatixRollWord gets the raw bar positions, not the levels that ShowLevels prints. The new
        // text counts as an edit and enables the first row's write button.
        Rows[0].edit->setText(Q(GatixWordText(GatixRollWord(RollPosBar->value(), RollInclBar->value()))));
        ShowLevels();
    }

    void RollWriteDataButtonClick(int k) {
        const StateRow& r = Rows[static_cast<size_t>(k)];
        const int32_t A = ShownAddress();
        if (!form_ || A < 0 || !r.write->isEnabled() || !r.write->isVisibleTo(this)) return;
        const int32_t V = EditValue(r.edit);
        std::vector<std::pair<int32_t, uint16_t>> writes;
        // Row k stands for register A + 1 + k, so with A = 10 the third row writes register 13. A
        // text that is no number leaves the list empty, and only the read is asked for.
        if (V >= 0) writes.emplace_back(A + 1 + k, static_cast<uint16_t>(V));
        const bool writing = !writes.empty();
        form_->StartDataAccess(std::move(writes), A, DataStep(), [this, A, k, writing](const GatixDataAccess& done) {
            const StateRow& row = Rows[static_cast<size_t>(k)];
            if (writing) {
                if (done.Written.front()) row.write->setEnabled(false);
                PaintDataEdit(row.edit, done.Written.front() ? DataEditColour::Good : DataEditColour::Failed);
            }
            // A good read reloads the first row and turns off the write buttons of all rows, so an
            // edit waiting in another row can no longer be sent without being changed again.
            ShowRead(A, done.Read);
        });
    }
};

// --- dimmers ---

class TDimmDataPanel final : public TPCBDataPanel {
public:
    // Each of the four channels has a group with its own register, channel k at A + 1 + k. Moving
    // a bar rewrites the channel's edit, while typing in the edit leaves the bar where it is until
    // the next read. All write buttons share one handler, which finds the channels to send by the
    // colour of their edits.
    explicit TDimmDataPanel(QWidget* parent) : TPCBDataPanel("Dimm", GatixGridKind::Dimm, parent) {
        BuildHead();
        for (int k = 0; k < 4; ++k) {
            Channel& c = Channels[static_cast<size_t>(k)];
            const QString n = QString::number(k + 1);
            c.group = new QGroupBox(this);
            c.group->setObjectName("Dimm" + n + "StateGroup");
            auto* layout = new QGridLayout(c.group);
            c.addr = new QLabel(QStringLiteral("-"), c.group);
            c.addr->setObjectName("Dimm" + n + "StateAddrLabel");
            c.edit = NewEdit(qPrintable("Dimm" + n + "StateEdit"), false);
            c.edit->setParent(c.group);
            c.bar = NewBar(c.group, "Dimm" + n + "StateBar");
            c.level = new QLabel(c.group);
            c.level->setObjectName("Dimm" + n + "LevelLabel");
            c.write = new QPushButton(Lng("Gatix/Config/ModbusSheet/ModbusTCPWrite"), c.group);
            c.write->setObjectName("Dimm" + n + "WriteDataButton");
            layout->addWidget(c.addr, 0, 0);
            layout->addWidget(c.edit, 0, 1);
            layout->addWidget(c.write, 0, 2);
            layout->addWidget(c.bar, 1, 0, 1, 2);
            layout->addWidget(c.level, 1, 2);
            body_->addWidget(c.group, nextRow_++, 0, 1, 3);
            connect(c.edit, &QLineEdit::textChanged, this, [this, k] { DimmStateEditChange(k); });
            connect(c.bar, &QSlider::valueChanged, this, [this, k] { DimmStateBarChange(k); });
            connect(c.write, &QPushButton::clicked, this, [this] { DimmWriteDataButtonClick(); });
        }
        ReadDataButton = NewButton("ReadDataButton", "Gatix/Config/ModbusSheet/ModbusTCPRead");
        body_->addWidget(ReadDataButton, nextRow_++, 2);
        body_->setRowStretch(nextRow_, 1);
        connect(ReadDataButton, &QPushButton::clicked, this, [this] { ReadBlock(); });
        ShowRow(nullptr, {});
    }

    void ShowRow(const GatixGridRow* row, const std::string& header) override {
        const int32_t A = row ? GatixObjectGrid::AddrOf(*row) : 0;
        const QScopedValueRollback fill(filling_, true);
        if (A <= 0 || !row->Prvek) {
            ShowNothing(header);
            for (const Channel& c : Channels) {
                c.addr->setText(QStringLiteral("-"));
                c.write->setEnabled(false);
                c.group->setTitle(QString());
                PaintDataEdit(c.edit, DataEditColour::Neutral);
            }
            SetControls(false);
            return;
        }
        // The calls of ShowRow come from selection, focus and refills alike, so the same object
        // can be shown again without any change of row.
        if (SameObjectShown(row->Prvek->ID, A)) PaintDataEdit(Channels[0].edit, DataEditColour::Neutral);
        ShowHead(*row, row->Prvek->ID, A);
        for (size_t k = 0; k < Channels.size(); ++k) {
            Channels[k].addr->setText(QString::number(A + 1 + static_cast<int>(k)));
            // The title is asked for by channel index, so each group bears the name of its own
            // output.
            Channels[k].group->setTitle(Q(row->Prvek->Nazev(static_cast<int32_t>(k), false, false, false)));
        }
        const bool assigned = form_ && GatixRowAssigned(form_->Session, Type(), A, GetDeviceCfgValue(row->Prvek, 3), true);
        CommStateEdit->setText(assigned ? Q(RegHex(A)) : QStringLiteral("-"));
        // Runs with filling_ on, so DimmStateEditChange does not take these texts for edits.
        for (size_t k = 0; k < Channels.size(); ++k)
            Channels[k].edit->setText(assigned ? Q(RegHex(A + 1 + static_cast<int32_t>(k))) : QStringLiteral("-"));
        ReadDataButton->setEnabled(assigned);
        for (const Channel& c : Channels) c.write->setEnabled(false);
        SetControls(assigned);
    }

    // Plain pointers without ownership: the group is a child of the panel and the other widgets
    // are children of the group, so Qt deletes them along with the panel.
    struct Channel {
        QGroupBox* group;
        QLabel* addr;
        QLineEdit* edit;
        QSlider* bar;
        QLabel* level;
        QPushButton* write;
    };
    std::array<Channel, 4> Channels{};

private:
    void SetControls(bool enable) {
        CommStateAddrLabel->setEnabled(enable);
        CommStateEdit->setEnabled(enable);
        for (const Channel& c : Channels) {
            c.addr->setEnabled(enable);
            c.edit->setEnabled(enable);
            c.bar->setEnabled(enable);
        }
    }


    void ShowRead(int32_t A, bool ok) override {
        if (!ok) {
            // The texts and bars stay as they were; only the colour reports the failure.
            for (const Channel& c : Channels) PaintDataEdit(c.edit, DataEditColour::Failed);
            return;
        }
        const QScopedValueRollback fill(filling_, true);
        CommStateEdit->setText(Q(RegHex(A)));
        for (size_t k = 0; k < Channels.size(); ++k) {
            const Channel& c = Channels[k];
            const int32_t reg = A + 1 + static_cast<int32_t>(k);
            c.edit->setText(Q(RegHex(reg)));
            // An unblocked setValue() would run DimmStateBarChange, which replaces the edit's text
            // with the bar's value alone: a register of 0x0164 would turn into 0x64, and its high
            // byte would be lost from view.
            const QSignalBlocker quiet(c.bar);
            // Only the low byte drives the bar, and the slider limits it to 200. For 0xFF the bar
            // stands at 200 while the edit still shows the whole register.
            c.bar->setValue(static_cast<int>(Reg(reg) & 0xFF));
            // Taken from the bar and not from the register, so the label always agrees with the
            // position after limiting.
            c.level->setText(Q(LevelToPercentText(c.bar->value())));
            c.write->setEnabled(false);
            PaintDataEdit(c.edit, DataEditColour::Good);
        }
        CommStateAddrLabel->setEnabled(true);
        CommStateEdit->setEnabled(true);
    }

    void DimmStateEditChange(int k) {
        const Channel& c = Channels[static_cast<size_t>(k)];
        // The same rule as in the other panels: texts filled in by the panel and changes to a
        // disabled edit do not count.
        if (filling_ || !c.edit->isEnabled()) return;
        PaintDataEdit(c.edit, DataEditColour::Edited);
        c.write->setEnabled(true);
    }

    void DimmStateBarChange(int k) {
        const Channel& c = Channels[static_cast<size_t>(k)];
        c.level->setText(Q(LevelToPercentText(c.bar->value())));
        // The position is the level itself here, not 200 less it, so a bar at 120 gives the word
        // 120 with an empty high byte. The setText() then marks the edit as changed and enables
        // the write button.
        c.edit->setText(Q(GatixWordText(static_cast<uint32_t>(c.bar->value()))));
    }

    // Any write button writes every channel edited and holding a number, each as its own request.
    void DimmWriteDataButtonClick() {
        const int32_t A = ShownAddress();
        if (!form_ || A < 0) return;
        std::vector<std::pair<int32_t, uint16_t>> writes;
        // Remembers which channel each write belongs to, as skipped channels make the two counts
        // differ. If only the second and fourth are edited, writes holds A + 2 and A + 4 and
        // channels holds 1 and 3, so Written[1] is the result for Channels[3].
        std::vector<size_t> channels;
        for (size_t k = 0; k < Channels.size(); ++k) {
            const int32_t V = EditValue(Channels[k].edit);
            // The colour doubles as the record of an edit: DimmStateEditChange sets Edited and any
            // later repaint clears it. An edited text that is no number is passed over, and the
            // remaining channels are still written.
            if (DataEditColourOf(Channels[k].edit) != DataEditColour::Edited || V < 0) continue;
            writes.emplace_back(A + 1 + static_cast<int32_t>(k), static_cast<uint16_t>(V));
            channels.push_back(k);
        }
        // With nothing to write the list is empty and the call only reads. channels is copied into
        // the callback, since the local is gone by the time it runs.
        form_->StartDataAccess(std::move(writes), A, DataStep(), [this, A, channels](const GatixDataAccess& done) {
            for (size_t i = 0; i < channels.size(); ++i) {
                const Channel& c = Channels[channels[i]];
                if (done.Written[i]) c.write->setEnabled(false);
                PaintDataEdit(c.edit, done.Written[i] ? DataEditColour::Good : DataEditColour::Failed);
            }
            ShowRead(A, done.Read);
        });
    }
};

}  // namespace

// Knows the three kinds whose outputs can be set by hand and returns null for every other, so the
// caller has to handle null or ask only for these three. The new panel is handed to the given
// parent.
TPCBDataPanel* NewReceiverDataPanel(GatixGridKind kind, QWidget* parent) {
    switch (kind) {
    case GatixGridKind::Relay: return new TRelayDataPanel(parent);
    case GatixGridKind::Roll: return new TRollDataPanel(parent);
    case GatixGridKind::Dimm: return new TDimmDataPanel(parent);
    default: return nullptr;
    }
}
