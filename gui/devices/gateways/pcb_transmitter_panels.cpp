// The button, contact, percent, analog and received-data panels: what the gateway last heard
// from the transmitter, as a Modbus master reads it. They only read.
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>

#include "core/devices/gateways/gatix_data_panels.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// Keeps the low 24 bits and pads with zeros to six digits: 0x1A2 gives "0001A2", and 0x01ABCDEF
// gives "ABCDEF".
std::string Hex6(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value & 0xFFFFFF);
    return text;
}

// Any kind without its own case gets the analog prefix, which matches the default branch of
// NewPCBDataPanel.
const char* PrefixOf(GatixGridKind kind) {
    switch (kind) {
    case GatixGridKind::Button: return "Button";
    case GatixGridKind::Contact: return "Contact";
    case GatixGridKind::Percent: return "Percent";
    default: return "AV";
    }
}

// One of the button, contact, percent and analog panels.
class TTxDataPanel final : public TPCBDataPanel {
public:
    // Builds only the rows the kind needs. The contact, value and mode widgets stay null on the
    // other kinds, so the code below tests the pointer or the kind before using them. Rows are
    // stacked through nextRow_, so the order of the calls here is the order on screen. The closing
    // ShowRow(nullptr, {}) puts the new panel into its empty state.
    TTxDataPanel(GatixGridKind kind, QWidget* parent) : TPCBDataPanel(PrefixOf(kind), kind, parent) {
        BuildHead();
        const bool analog = kind == GatixGridKind::AV;
        StateAddrLabel = NewLabel(analog ? "AVStateAddrLabel" : "StateAddrLabel", QStringLiteral("-"));
        StateEdit = NewEdit(analog ? "AVStateEdit" : "StateEdit", true);
        AddRow("Gatix/Config/ModbusSheet/ModbusDataInputState", StateAddrLabel, StateEdit);
        if (kind == GatixGridKind::Contact) {
            CStateAddrLabel = NewLabel("CStateAddrLabel", QStringLiteral("-"));
            CStateEdit = NewEdit("CStateEdit", true);
            AddRow("Gatix/Config/ModbusSheet/ModbusDataInputExtState", CStateAddrLabel, CStateEdit);
        }
        if (kind != GatixGridKind::Button) {
            ValueLabel = NewLabel("ValueLabel", analog ? QStringLiteral("?") : QString());
            body_->addWidget(ValueLabel, nextRow_++, 1, 1, 2);
        }
        if (kind == GatixGridKind::Percent) {
            ModeAddrLabel = NewLabel("ModeAddrLabel", QStringLiteral("-"));
            ModeEdit = NewEdit("ModeEdit", true);
            // PxStateString also names the mode values in ShowRead; here its text for -1 serves as
            // the row's caption.
            auto* caption = NewLabel("ModeLabel", Q(TUniSensGrafika::PxStateString(0, -1)));
            body_->addWidget(caption, nextRow_, 0);
            body_->addWidget(ModeAddrLabel, nextRow_, 1);
            body_->addWidget(ModeEdit, nextRow_++, 2);
            ModeValueLabel = NewLabel("ModeValueLabel");
            body_->addWidget(ModeValueLabel, nextRow_++, 1, 1, 2);
        }
        ReadDataButton = NewButton("ReadDataButton", "Gatix/Config/ModbusSheet/ModbusTCPRead");
        body_->addWidget(ReadDataButton, nextRow_++, 2);
        // The empty row below the button takes the spare height, which keeps the rows above
        // together at the top.
        body_->setRowStretch(nextRow_, 1);
        connect(ReadDataButton, &QPushButton::clicked, this, [this] { ReadBlock(); });
        ShowRow(nullptr, {});
    }

    // Shows the object of a grid row from the register image, without any traffic. A missing row
    // counts as address 0, so the first test ends the method before row is dereferenced. An object
    // that is not assigned in the gateway keeps its addresses on show, but its communication and
    // state fields get dashes and its controls are disabled.
    void ShowRow(const GatixGridRow* row, const std::string& header) override {
        const int32_t A = row ? GatixObjectGrid::AddrOf(*row) : 0;
        if (A <= 0 || !row->Kanal) {
            ShowNothing(header);
            for (QLabel* label : AddrLabels()) label->setText(QStringLiteral("-"));
            if (kind_ == GatixGridKind::AV) ValueLabel->setText(QStringLiteral("?"));
            SetControls(false);
            return;
        }
        const int32_t id = row->Kanal->ID;
        if (SameObjectShown(id, A))
            for (QLineEdit* edit : StateEdits()) PaintDataEdit(edit, DataEditColour::Silver);
        ShowHead(*row, id, A);
        const bool analog = kind_ == GatixGridKind::AV;
        // The communication state is at A and the object's data follows it. With A = 100, a
        // button, contact or percent state is at 101, a contact's extended state or a percent mode
        // at 102, and an analog value starts at 102.
        StateAddrLabel->setText(QString::number(A + (analog ? 2 : 1)));
        if (CStateAddrLabel) CStateAddrLabel->setText(QString::number(A + 2));
        if (ModeAddrLabel) ModeAddrLabel->setText(QString::number(A + 2));
        // Without a form there is no session to ask, so the object counts as not assigned and
        // ShowRegisters, which needs form_, is not reached.
        const bool assigned = form_ && GatixRowAssigned(form_->Session, Type(), A, id, false);
        if (assigned) {
            ShowRegisters(A);
        } else {
            CommStateEdit->setText(QStringLiteral("-"));
            StateEdit->setText(QStringLiteral("-"));
            if (CStateEdit) CStateEdit->setText(QStringLiteral("-"));
            if (analog) ValueLabel->setText(QStringLiteral("?"));
        }
        SetControls(assigned);
    }

    QLabel* StateAddrLabel = nullptr;
    QLineEdit* StateEdit = nullptr;
    QLabel* CStateAddrLabel = nullptr;
    QLineEdit* CStateEdit = nullptr;
    QLabel* ValueLabel = nullptr;
    QLabel* ModeAddrLabel = nullptr;
    QLineEdit* ModeEdit = nullptr;
    QLabel* ModeValueLabel = nullptr;

private:
    void AddRow(const char* captionKey, QLabel* addr, QLineEdit* edit) {
        body_->addWidget(new QLabel(Lng(captionKey), this), nextRow_, 0);
        body_->addWidget(addr, nextRow_, 1);
        body_->addWidget(edit, nextRow_++, 2);
    }
    // The communication and state labels exist on every kind; the other two are added only where
    // the constructor made them, so callers can loop without null checks.
    std::vector<QLabel*> AddrLabels() const {
        std::vector<QLabel*> labels{CommStateAddrLabel, StateAddrLabel};
        for (QLabel* l : {CStateAddrLabel, ModeAddrLabel})
            if (l) labels.push_back(l);
        return labels;
    }
    // Leaves out CommStateEdit, which the callers therefore have to handle separately.
    std::vector<QLineEdit*> StateEdits() const {
        std::vector<QLineEdit*> edits{StateEdit};
        for (QLineEdit* e : {CStateEdit, ModeEdit})
            if (e) edits.push_back(e);
        return edits;
    }
    void SetControls(bool enable) {
        ReadDataButton->setEnabled(enable);
        CommStateEdit->setEnabled(enable);
        for (QLabel* label : AddrLabels()) label->setEnabled(enable);
        for (QLineEdit* edit : StateEdits()) edit->setEnabled(enable);
    }

    // Copies the block at A from the register image into the fields and leaves their colours
    // alone. It needs form_ to be set. Both ShowRow and ShowRead use it, so a row shows the stored
    // registers before a new read. The plain texts for contact and percent are added in ShowRead.
    void ShowRegisters(int32_t A) {
        CommStateEdit->setText(Q(RegHex(A)));
        if (kind_ == GatixGridKind::AV) {
            // An analog value spans two registers, high word first: 0x0001 and 0x0002 give
            // 0x00010002.
            const uint32_t raw = Reg(A + 2) << 16 | Reg(A + 3);
            StateEdit->setText(Q(form_->Session.GetModbusTempHex(A + 2, true)));
            // The kind is the top byte of the slot value in the object's configuration block.
            const int32_t C = GatixConfigBlockOf(form_->Session.MBConfigMap, Type(), A);
            // A slot value of 0x05000000 gives kind 5. A negative C means that no configuration
            // block was found, and kind 0 is used.
            const int32_t kind = C >= 0 ? static_cast<int32_t>(form_->Session.GetModbusTemp32(C, 0) >> 24) : 0;
            ValueLabel->setText(Q(GatixAnalogText(raw, kind)));
            return;
        }
        StateEdit->setText(Q(RegHex(A + 1)));
        if (CStateEdit) CStateEdit->setText(Q(RegHex(A + 2)));
    }


    // Takes the result of a read of the block at A. A failure only recolours the state fields and
    // leaves their texts as they were. A success refreshes the registers, enables the labels and
    // marks what was read as good.
    void ShowRead(int32_t A, bool ok) override {
        if (!ok) {
            for (QLineEdit* edit : StateEdits()) PaintDataEdit(edit, DataEditColour::Failed);
            return;
        }
        ShowRegisters(A);
        for (QLabel* label : AddrLabels()) label->setEnabled(true);
        CommStateEdit->setEnabled(true);
        PaintDataEdit(StateEdit, DataEditColour::Good);
        if (CStateEdit) PaintDataEdit(CStateEdit, DataEditColour::Good);
        if (kind_ == GatixGridKind::Contact) ValueLabel->setText(Q(GatixContactText(Reg(A + 1))));
        if (kind_ == GatixGridKind::Percent) {
            ValueLabel->setText(Q(GatixPercentText(Reg(A + 1))));
            // The mode is the third register of the block, so it is there only when a block is
            // longer than two registers; with a step of 2 the block ends at A + 1.
            if (DataStep() > 2) {
                ModeEdit->setText(Q(RegHex(A + 2)));
                PaintDataEdit(ModeEdit, DataEditColour::Good);
                // Only the low byte selects the text: a register of 0x0103 gives mode 3, while
                // ModeEdit shows the whole word.
                ModeValueLabel->setText(Q(TUniSensGrafika::PxStateString(0, static_cast<int32_t>(Reg(A + 2) & 0xFF))));
            }
        }
    }
};

// The received-data panel: the value set in a table of registers.
class TRDataDataPanel final : public TPCBDataPanel {
public:
    explicit TRDataDataPanel(QWidget* parent) : TPCBDataPanel("RData", GatixGridKind::RData, parent) {
        BuildHead();
        RDataStateGrid = new QTableWidget(10, 3, this);
        RDataStateGrid->setObjectName("RDataStateGrid");
        RDataStateGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        RDataStateGrid->verticalHeader()->hide();
        RDataStateGrid->horizontalHeader()->hide();
        RDataStateGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // A table widget returns null for a cell that was never set, and ShowRDataState calls
        // setText on the cells directly, so each one gets its item here.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 3; ++c) RDataStateGrid->setItem(r, c, new QTableWidgetItem);
        body_->addWidget(RDataStateGrid, nextRow_++, 0, 1, 3);
        ReadDataButton = NewButton("ReadDataButton", "Gatix/Config/ModbusSheet/ModbusTCPRead");
        body_->addWidget(ReadDataButton, nextRow_++, 2);
        connect(ReadDataButton, &QPushButton::clicked, this, [this] { RDataReadDataButtonClick(); });
        ShowRow(nullptr, {});
    }

    // Takes the ID from the linked object, or else from the row's own nonzero value; with neither,
    // the panel shows the header text and a bare "ID". IDLabel has to be set before
    // ShowRDataState, which reads the ID back from it.
    void ShowRow(const GatixGridRow* row, const std::string& header) override {
        const int32_t A = row ? GatixObjectGrid::AddrOf(*row) : -1;
        if (row && row->Kanal) {
            IDLabel->setText(Q(Hex6(static_cast<uint32_t>(row->Kanal->ID))));
            DeviceLabel->setText(Q(row->Text));
        } else if (row && row->Value != 0) {
            IDLabel->setText(Q(Hex6(static_cast<uint32_t>(row->Value))));
            DeviceLabel->setText(Q(row->Text));
        } else {
            DeviceLabel->setText(Q(header));
            IDLabel->setText(QStringLiteral("ID"));
        }
        // Address 0 is turned into -1, the value for no address. The second -1 says that no read
        // has been tried.
        ShowRDataState(A > 0 ? A : -1, -1);
    }

    // ReadResult is -1 when nothing was read, 0 after a failed read and 1 after a good one.
    // GatixRDataState works out the texts, the colour and whether the controls are usable; this
    // method only puts them into the widgets.
    void ShowRDataState(int32_t A, int32_t ReadResult) {
        if (!form_) {
            ReadDataButton->setEnabled(false);
            return;
        }
        const GatixRDataView view = GatixRDataState(form_->Session, A, ReadResult, IDLabel->text().toStdString());
        CommStateAddrLabel->setText(Q(view.AddrLabel));
        IDLabel->setText(Q(view.IdLabel));
        PaintDataEdit(CommStateEdit, view.CommColour == GatixRDataView::Colour::Read     ? DataEditColour::Good
                                     : view.CommColour == GatixRDataView::Colour::Failed ? DataEditColour::Failed
                                                                                         : DataEditColour::Silver);
        CommStateEdit->setText(Q(view.CommText));
        // The table has ten fixed rows, so further rows of the view are not drawn.
        for (size_t r = 0; r < view.Rows.size() && r < 10; ++r)
            for (int c = 0; c < 3; ++c) RDataStateGrid->item(static_cast<int>(r), c)->setText(Q(view.Rows[r][static_cast<size_t>(c)]));
        ReadDataButton->setEnabled(view.Shown);
        CommStateAddrLabel->setEnabled(view.Shown);
        CommStateEdit->setEnabled(view.Shown);
    }

    QTableWidget* RDataStateGrid = nullptr;

private:
    void RDataReadDataButtonClick() {
        const int32_t A = ShownAddress();
        if (!form_) return;
        // A negative address leaves nothing to read, so the panel is only redrawn.
        if (A < 0) {
            ShowRDataState(A, -1);
            return;
        }
        form_->StartDataAccess({}, A, DataStep(), [this, A](const GatixDataAccess& done) { ShowRDataState(A, done.Read ? 1 : 0); });
    }
};

}  // namespace

// The receiver kinds get their panel from another factory function. Every kind not listed falls to
// TTxDataPanel, which treats an unknown kind largely as analog, so a new grid kind with other
// registers needs its own case here.
TPCBDataPanel* NewPCBDataPanel(GatixGridKind kind, QWidget* parent) {
    switch (kind) {
    case GatixGridKind::Relay:
    case GatixGridKind::Roll:
    case GatixGridKind::Dimm: return NewReceiverDataPanel(kind, parent);
    case GatixGridKind::RData: return new TRDataDataPanel(parent);
    default: return new TTxDataPanel(kind, parent);
    }
}
