/*
 * Edits one priority record through a model that holds the dialog's state and decides what is
 * checked, enabled and visible. Each user action, and each report from the transmitter's panel,
 * makes the same round trip: ToModel copies the controls into the model, the model applies the
 * change, and FromModel shows the result. The flag showing_ stops the signals FromModel causes
 * from starting another trip. The transmitter's device holds a callback into the dialog while its
 * panel is open, so FreePanel must run before the dialog goes away.
 */
#include "gui/main/sens_priority_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"
#include "core/setup/link_dialog_caption.h"
#include "gui/common/combo_data.h"
#include "gui/common/spin_box_typing.h"
#include "gui/setup/panel_host.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Clearing and filling move the combo's current index and so emit currentIndexChanged. Callers
// must either run before the signals are connected or hold showing_, as FromModel does.
void FillCombo(QComboBox* combo, const std::vector<TSensItem>& items) {
    combo->clear();
    for (const TSensItem& i : items) combo->addItem(Q(i.Text), i.Value);
}

void ShowBox(QCheckBox* box, const TPriorityBox& b) {
    box->setChecked(b.Checked);
    box->setEnabled(b.Enabled);
    box->setVisible(b.Visible);
}

// Dynamic property on each output combo that remembers which OutputKind its items were built for,
// so FromModel can tell when the list needs replacing.
constexpr const char* kOutputKindProperty = "outputKind";

}  // namespace

TSensPriorityForm::TSensPriorityForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent)
    : QDialog(parent), prvek_(Prvek), txRec_(TxRec), sensObj_(SensObj) {
    setObjectName("SensPriorityForm");
    // Texts come from the receiving device's language document (the program's when it has none).
    const auto L = [doc = Prvek.lngSoubor](const char* key) { return Q(LngText(doc, key)); };
    setWindowTitle(Q(LinkDialogCaption(Prvek)));
    auto* main = new QVBoxLayout(this);
    SensPanel = new TPanelHost(this);
    SensPanel->setObjectName("SensPanel");
    main->addWidget(SensPanel);

    auto* upper = new QHBoxLayout;
    auto* TxPriorityGroup = new QGroupBox(L("SensPriority/TxPriority"), this);
    auto* txLayout = new QHBoxLayout(TxPriorityGroup);
    auto* txLabel = new QLabel(L("SensPriority/TxPriority"), TxPriorityGroup);
    TxPriorityEdit = new QSpinBox(TxPriorityGroup);
    txLabel->setBuddy(TxPriorityEdit);  // names the box when a typed value is kept
    txLayout->addWidget(txLabel);
    txLayout->addWidget(TxPriorityEdit);
    txLayout->addStretch(1);

    auto* RxPriorityGroup = new QGroupBox(L("SensPriority/RxPriority"), this);
    auto* rx = new QGridLayout(RxPriorityGroup);
    RxPriorityLabel = new QLabel(L("SensPriority/Priority"), RxPriorityGroup);
    RxPriorityEdit = new QSpinBox(RxPriorityGroup);
    RxPriorityLabel->setBuddy(RxPriorityEdit);
    RxPrioritySetBox = new QCheckBox(L("SensPriority/Set"), RxPriorityGroup);
    RxPriorityClrBox = new QCheckBox(L("SensPriority/Clear"), RxPriorityGroup);
    RxPrioritySetClrBox = new QCheckBox(L("SensPriority/SetClear"), RxPriorityGroup);
    RxPriorityMultiBox = new QCheckBox(L("SensPriority/VariableSet"), RxPriorityGroup);
    rx->addWidget(RxPriorityLabel, 0, 0);
    rx->addWidget(RxPriorityEdit, 0, 1);
    rx->addWidget(RxPrioritySetBox, 1, 0, 1, 2);
    rx->addWidget(RxPriorityClrBox, 2, 0, 1, 2);
    rx->addWidget(RxPrioritySetClrBox, 3, 0, 1, 2);
    rx->addWidget(RxPriorityMultiBox, 4, 0, 1, 2);

    RxPriorityMultiPanel = new QWidget(RxPriorityGroup);
    auto* multi = new QGridLayout(RxPriorityMultiPanel);
    multi->setContentsMargins(0, 0, 0, 0);
    RxPriorityMultiCombo = new QComboBox(RxPriorityMultiPanel);
    multi->addWidget(RxPriorityMultiCombo, 0, 0, 1, 3);
    multi->addWidget(new QLabel(L("Base/Control/TransmitterState"), RxPriorityMultiPanel), 1, 0);
    multi->addWidget(new QLabel(L("SensPriority/RxPriority"), RxPriorityMultiPanel), 1, 1);
    OutputColumnLabel = new QLabel(L("ControlTab/Output"), RxPriorityMultiPanel);
    multi->addWidget(OutputColumnLabel, 1, 2);
    for (size_t s = 0; s < 4; ++s) {
        MultiInputStateLabel[s] = new QLabel(RxPriorityMultiPanel);
        MultiSetPriorityCombo[s] = new QComboBox(RxPriorityMultiPanel);
        MultiSetOutputCombo[s] = new QComboBox(RxPriorityMultiPanel);
        // No list is loaded yet. With -1 stored, the first FromModel fills the combo for a slot of
        // any other kind.
        MultiSetOutputCombo[s]->setProperty(kOutputKindProperty, -1);
        // The slot's weight falls from 8 to 1 as s rises: s = 0 gives 8, s = 1 gives 4, s = 2
        // gives 2 and s = 3 gives 1.
        FillCombo(MultiSetPriorityCombo[s], TSensPriorityModel::PriorityItemList(8 >> s));
        const int row = static_cast<int>(s) + 2;
        multi->addWidget(MultiInputStateLabel[s], row, 0);
        multi->addWidget(MultiSetPriorityCombo[s], row, 1);
        multi->addWidget(MultiSetOutputCombo[s], row, 2);
    }
    rx->addWidget(RxPriorityMultiPanel, 5, 0, 1, 2);
    upper->addWidget(TxPriorityGroup, 0, Qt::AlignTop);
    upper->addWidget(RxPriorityGroup, 1);

    OutBox = new QGroupBox(L("SensPriority/Channels"), this);
    auto* out = new QGridLayout(OutBox);
    // Fills columns of four from top to bottom: box 5 lands in row 1, column 1. The boxes stay
    // hidden until the model marks their channel visible.
    for (size_t i = 0; i < CurReleBox.size(); ++i) {
        CurReleBox[i] = new QCheckBox(OutBox);
        CurReleBox[i]->hide();
        out->addWidget(CurReleBox[i], static_cast<int>(i % 4), static_cast<int>(i / 4));
    }
    upper->addWidget(OutBox, 0, Qt::AlignTop);
    main->addLayout(upper);

    auto* SensSetupBox = new QGroupBox(L("Control/SensSettings/Title"), this);
    auto* flags = new QHBoxLayout(SensSetupBox);
    EnableBox = new QCheckBox(L("Control/SensSettings/Enabled"), SensSetupBox);
    LockBox = new QCheckBox(L("Control/SensSettings/Locked"), SensSetupBox);
    SecurityBox = new QCheckBox(L("Control/SensSettings/Security"), SensSetupBox);
    ACKBox = new QCheckBox(L("Control/SensSettings/ACK"), SensSetupBox);
    for (QCheckBox* b : {EnableBox, LockBox, SecurityBox, ACKBox}) flags->addWidget(b);
    flags->addStretch(1);
    main->addWidget(SensSetupBox);

    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(L("Buttons/OK"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(L("Buttons/Cancel"), this);
    CancelButton->setObjectName("CancelButton");
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Values first (the handler stays blocked), then the panel, whose first report runs the handler.
    model_.Open(Prvek, TxRec);
    FillCombo(RxPriorityMultiCombo, model_.TypeItems);
    for (size_t i = 0; i < CurReleBox.size(); ++i) CurReleBox[i]->setText(Q(model_.ChannelNames[i]));
    // The controls must hold the record's values before the panel is generated, because the
    // callback below begins with ToModel. With the controls still at their defaults, that call
    // would overwrite what Open has just loaded.
    FromModel();
    // Without a transmitter object or its parent device there is no panel to host, and the dialog
    // works on the record alone.
    if (sensObj_ && sensObj_->Parent) {
        sensDevice_ = sensObj_->Parent;
        // Installed before the panel is generated so that the first report is not missed. ToModel
        // comes first to keep edits the user has already made, since FromModel redraws the
        // controls from the model. Without a panel the text function stays empty. The lambda
        // captures this, which is why FreePanel has to clear it.
        sensDevice_->SensOnChange = [this](void*, int32_t type, int32_t buttons, TUniSensGrafika* panel) {
            std::function<std::string(int32_t)> text;
            if (panel) text = [panel](int32_t n) { return panel->GetSensText(n); };
            ToModel();
            model_.SensOnChange(type, buttons, std::move(text));
            FromModel();
        };
        sensDevice_->GenerujSnimacPanel(SensPanel, sensObj_, &txRec_, 0);
    }
    // Shows the model's state after the panel setup, whether or not a report arrived.
    FromModel();

    // Signals are connected only now, so filling the controls above runs no handler. The check
    // boxes use clicked, which only user action emits here, while the combos and spin boxes also
    // signal changes made by code and therefore depend on showing_.
    const auto box = [this](QCheckBox* b, TSensPrioritySender s) {
        connect(b, &QCheckBox::clicked, this, [this, s] { RxPriorityBoxClick(s); });
    };
    box(RxPrioritySetBox, TSensPrioritySender::SetBox);
    box(RxPriorityClrBox, TSensPrioritySender::ClrBox);
    box(RxPrioritySetClrBox, TSensPrioritySender::SetClrBox);
    box(RxPriorityMultiBox, TSensPrioritySender::MultiBox);
    connect(RxPriorityMultiCombo, &QComboBox::currentIndexChanged, this,
            [this] { RxPriorityBoxClick(TSensPrioritySender::TypeCombo); });
    for (size_t s = 0; s < 4; ++s) {
        connect(MultiSetOutputCombo[s], &QComboBox::currentIndexChanged, this,
                [this, s] { RxPriorityBoxClick(TSensPrioritySender::OutputCombo, static_cast<int>(s)); });
        // A priority choice needs no sender or slot: ToModel reads all four priority combos, and
        // the model then works out the rest.
        connect(MultiSetPriorityCombo[s], &QComboBox::currentIndexChanged, this,
                [this] { RxPriorityBoxClick(TSensPrioritySender::None); });
    }
    for (QCheckBox* c : CurReleBox)
        connect(c, &QCheckBox::clicked, this, [this] { RxPriorityBoxClick(TSensPrioritySender::None); });
    for (QSpinBox* e : {TxPriorityEdit, RxPriorityEdit})
        connect(e, &QSpinBox::valueChanged, this, [this] { PriorityEditChange(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog destroyed without passing through done(). The body runs before Qt deletes the
// child widgets, so SensPanel still exists when the device releases its panel.
TSensPriorityForm::~TSensPriorityForm() { FreePanel(); }

// Clears the callback before releasing the panel, so a report sent during the release can't reach
// the dialog. Resetting sensDevice_ makes a second call do nothing, as happens when the destructor
// follows done().
void TSensPriorityForm::FreePanel() {
    if (!sensDevice_) return;
    sensDevice_->SensOnChange = nullptr;
    sensDevice_->UvolniSnimacPanel();
    sensDevice_ = nullptr;
}

// Both accept() and reject() end up here, so the panel is released however the dialog is closed.
void TSensPriorityForm::done(int result) {
    FreePanel();
    QDialog::done(result);
}

// Copies only what the user can change; enabled and visible states flow the other way. The output
// combos are left out on purpose of this copy: RxPriorityBoxClick stores the one that changed,
// because their selection alone may not carry a valid value.
void TSensPriorityForm::ToModel() {
    model_.EnableBox.Checked = EnableBox->isChecked();
    model_.LockBox.Checked = LockBox->isChecked();
    model_.SecurityBox.Checked = SecurityBox->isChecked();
    model_.ACKBox.Checked = ACKBox->isChecked();
    model_.TxPriority = TxPriorityEdit->value();
    model_.RxPriority = RxPriorityEdit->value();
    model_.RxPrioritySetBox.Checked = RxPrioritySetBox->isChecked();
    model_.RxPriorityClrBox.Checked = RxPriorityClrBox->isChecked();
    model_.RxPrioritySetClrBox.Checked = RxPrioritySetClrBox->isChecked();
    model_.RxPriorityMultiBox.Checked = RxPriorityMultiBox->isChecked();
    model_.TypeIndex = RxPriorityMultiCombo->currentIndex();
    // A combo whose selected data is negative is stored as priority 0.
    for (size_t s = 0; s < 4; ++s)
        model_.Slots[s].PriorityData = std::max(0, ComboSelectedData(MultiSetPriorityCombo[s]));
    for (size_t i = 0; i < CurReleBox.size(); ++i) model_.Channels[i].Checked = CurReleBox[i]->isChecked();
}

// Holds showing_ for the whole update, because setting values and refilling combos emits change
// signals halfway through, when ToModel would read a mix of old and new values. The flag is simply
// cleared at the end, so calls must not be nested.
void TSensPriorityForm::FromModel() {
    showing_ = true;
    ShowBox(EnableBox, model_.EnableBox);
    ShowBox(LockBox, model_.LockBox);
    ShowBox(SecurityBox, model_.SecurityBox);
    ShowBox(ACKBox, model_.ACKBox);
    ShowBox(RxPrioritySetBox, model_.RxPrioritySetBox);
    ShowBox(RxPriorityClrBox, model_.RxPriorityClrBox);
    ShowBox(RxPrioritySetClrBox, model_.RxPrioritySetClrBox);
    ShowBox(RxPriorityMultiBox, model_.RxPriorityMultiBox);
    // The maximum goes first because a spin box clamps setValue to its range: with a maximum of 3
    // still in place, a value of 5 would be shown as 3.
    TxPriorityEdit->setMaximum(model_.MaxPriority);
    RxPriorityEdit->setMaximum(model_.MaxPriority);
    TxPriorityEdit->setValue(model_.TxPriority);
    RxPriorityEdit->setValue(model_.RxPriority);
    RxPriorityEdit->setEnabled(model_.RxPriorityEnabled);
    RxPriorityLabel->setEnabled(model_.RxPriorityEnabled);
    RxPriorityMultiPanel->setVisible(model_.MultiPanelVisible);
    RxPriorityMultiCombo->setCurrentIndex(model_.TypeIndex);
    OutputColumnLabel->setVisible(model_.OutputColumnVisible);
    for (size_t s = 0; s < 4; ++s) {
        const TPrioritySlot& slot = model_.Slots[s];
        MultiInputStateLabel[s]->setText(Q(slot.Label));
        MultiInputStateLabel[s]->setToolTip(Q(slot.Label));
        MultiInputStateLabel[s]->setVisible(slot.Visible);
        MultiSetPriorityCombo[s]->setVisible(slot.Visible);
        ComboSelectData(MultiSetPriorityCombo[s], slot.PriorityData);
        QComboBox* outCombo = MultiSetOutputCombo[s];
        // Refills the list only when the kind of output changes, and does so before the selection
        // below, which needs the new items.
        if (outCombo->property(kOutputKindProperty).toInt() != slot.OutputKind) {
            FillCombo(outCombo, slot.OutputItems);
            outCombo->setProperty(kOutputKindProperty, slot.OutputKind);
        }
        ComboSelectData(outCombo, model_.MultiSetOutput[s]);
        outCombo->setVisible(slot.OutputVisible);
    }
    for (size_t i = 0; i < CurReleBox.size(); ++i) ShowBox(CurReleBox[i], model_.Channels[i]);
    OKButton->setEnabled(model_.OKEnabled);
    showing_ = false;
}

void TSensPriorityForm::RxPriorityBoxClick(TSensPrioritySender sender, int slot) {
    if (showing_) return;
    ToModel();
    // Only the output combo that changed is taken over. Negative data means there is no usable
    // choice, so the model keeps its earlier value.
    if (sender == TSensPrioritySender::OutputCombo && slot >= 0 && slot < 4) {
        const int data = ComboSelectedData(MultiSetOutputCombo[static_cast<size_t>(slot)]);
        if (data >= 0) model_.MultiSetOutput[static_cast<size_t>(slot)] = data;
    }
    model_.RxPriorityBoxClick(sender, slot);
    FromModel();
}

void TSensPriorityForm::PriorityEditChange() {
    if (showing_) return;
    ToModel();
    model_.PriorityEditChange();
    FromModel();
}

void TSensPriorityForm::OKButtonClick() {
    // A true result stops here with the dialog open, before the controls are read or the record is
    // touched.
    if (RefuseKeptSpinValue(*this)) return;
    ToModel();
    // A negative result from the model also keeps the dialog open, so the user can correct the
    // entry or cancel.
    if (model_.OKButtonClick(txRec_, sensObj_ ? sensObj_->Parent : nullptr, sensObj_) < 0) return;
    accept();
}

// Returns Rejected without opening anything when the device or record is null; a null SensObj is
// accepted.
int ShowSensPriorityForm(TTOLKElement* Prvek, TTOLKTxRec* TxRec, TTOLKObject* SensObj, QWidget* owner) {
    if (!Prvek || !TxRec) return QDialog::Rejected;
    TSensPriorityForm form(*Prvek, *TxRec, SensObj, owner);
    return form.exec();
}
