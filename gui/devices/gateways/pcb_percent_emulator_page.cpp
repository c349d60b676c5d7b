/*
 * Lets the user set two levels, four state bits and an init flag and writes them as two register
 * words. While dataTag_ is 0, EPercChMDChange turns the controls into words in the two edits. The
 * write button goes the other way: it takes the words from the edits, sets the controls to match
 * with dataTag_ at -1, and starts the write through the form. The target address is read back from
 * the label that ShowData fills, so that label is working state and not just display.
 */
#include "gui/devices/gateways/pcb_percent_emulator_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>

#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_emulator_writes.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/text_helpers.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

constexpr int kLevelMax = 200;
// TypeChosen tells the types apart: 92 shows both values and the state bits, 94 both values, and
// any other type the first value alone.
constexpr int32_t kPercentType = 92;
constexpr int32_t kPercentType2 = 94;
// The position here is also the index into StateBoxes and GatixEPercState::Bits, so the box "8" is
// Bits[0] and the box "1" is Bits[3].
constexpr const char* kBoxTexts[] = {"8", "4", "2", "1"};

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// A word edit: "$" and four hex digits, or a decimal number.
QLineEdit* WordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(5);
    // The pattern has to admit unfinished input, so an empty text, a lone "$" and a number such as
    // 99999 all pass. The write button therefore parses the text again.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\$[0-9A-Fa-f]{0,4}|[0-9]{0,5})")), edit));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("$00000000")));
    return edit;
}

// A text that is no number, such as that of a label not filled yet, counts as 0.
int32_t LabelNumber(const QLabel* label) {
    bool ok = false;
    const int value = label->text().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

TPCBPercentEmulatorPage::TPCBPercentEmulatorPage(std::shared_ptr<TGatixElementList> list)
    : TPCBChannelPage(GatixSetupPage::PercentEmulator, "Gatix/Config/EPSheet/Title", kGatixPercentEmulators,
                      std::move(list), "EPerc") {
    auto* grid = new QGridLayout(MDGroup);
    EpercChMDReg1Label = new QLabel(MDGroup);
    EpercChMDReg1Label->setObjectName("EpercChMDReg1Label");
    EpercChMDReg2Label = new QLabel(MDGroup);
    EpercChMDReg2Label->setObjectName("EpercChMDReg2Label");
    EPercChMDReg1Edit = WordEdit(MDGroup, "EPercChMDReg1Edit");
    EPercChMDReg2Edit = WordEdit(MDGroup, "EPercChMDReg2Edit");
    const auto track = [this](const char* name) {
        auto* slider = new QSlider(Qt::Horizontal, MDGroup);
        slider->setObjectName(name);
        slider->setRange(0, kLevelMax);
        // The value is the maximum less the position: the bar grows to the right.
        slider->setInvertedAppearance(true);
        slider->setMinimumWidth(160);
        // EPercChMDChange touches controls that are created further down. That works because
        // valueChanged comes only with a change of value, and the constructor sets none before its
        // own call at the end.
        connect(slider, &QSlider::valueChanged, this, [this] { EPercChMDChange(); });
        return slider;
    };
    Val1Caption = new QLabel(MDGroup);
    Val2Caption = new QLabel(MDGroup);
    EPercChMDVal1Track = track("EPercChMDVal1Track");
    EPercChMDVal2Track = track("EPercChMDVal2Track");
    EPercChMDVal1Label = new QLabel(MDGroup);
    EPercChMDVal1Label->setObjectName("EPercChMDVal1Label");
    EPercChMDVal2Label = new QLabel(MDGroup);
    EPercChMDVal2Label->setObjectName("EPercChMDVal2Label");
    StateLabel = new QLabel(MDGroup);
    auto* boxes = new QHBoxLayout;
    for (size_t i = 0; i < StateBoxes.size(); ++i) {
        StateBoxes[i] = new QCheckBox(QString::fromLatin1(kBoxTexts[i]), MDGroup);
        StateBoxes[i]->setObjectName(QStringLiteral("EPercChMDBox") + kBoxTexts[i]);
        connect(StateBoxes[i], &QCheckBox::toggled, this, [this] { EPercChMDChange(); });
        boxes->addWidget(StateBoxes[i]);
    }
    InitBox = new QCheckBox(MDGroup);
    InitBox->setObjectName("EPercChMDInitBox");
    connect(InitBox, &QCheckBox::toggled, this, [this] { EPercChMDChange(); });
    boxes->addWidget(InitBox);
    boxes->addStretch(1);
    EPercChMDWriteButton = new QPushButton(MDGroup);
    EPercChMDWriteButton->setObjectName("EPercChMDWriteButton");
    // In a dialog an auto-default button can react to Enter pressed in an edit, which here would
    // start a write.
    EPercChMDWriteButton->setAutoDefault(false);
    connect(EPercChMDWriteButton, &QPushButton::clicked, this, [this] { EPercChMDWriteButtonClick(); });

    grid->addWidget(Val1Caption, 0, 0);
    grid->addWidget(EPercChMDVal1Track, 0, 1);
    grid->addWidget(EPercChMDVal1Label, 0, 2);
    grid->addWidget(EpercChMDReg1Label, 0, 3);
    grid->addWidget(EPercChMDReg1Edit, 0, 4);
    grid->addWidget(Val2Caption, 1, 0);
    grid->addWidget(EPercChMDVal2Track, 1, 1);
    grid->addWidget(EPercChMDVal2Label, 1, 2);
    grid->addWidget(EpercChMDReg2Label, 1, 3);
    grid->addWidget(EPercChMDReg2Edit, 1, 4);
    grid->addWidget(StateLabel, 2, 0);
    grid->addLayout(boxes, 2, 1, 1, 2);
    grid->addWidget(EPercChMDWriteButton, 2, 3, 1, 2);
    grid->setColumnStretch(1, 1);
    // Fills the labels and edits for the starting positions, once every control exists.
    EPercChMDChange();
}

void TPCBPercentEmulatorPage::FormShow(TPCBSetupForm& form) {
    Val1Caption->setText(Lng("PercEmulator/Sens/P0/FirstVal"));
    Val2Caption->setText(Lng("PercEmulator/Sens/P0/SecondVal"));
    StateLabel->setText(Lng("PercEmulator/Sens/P0/State"));
    InitBox->setText(Lng("InitialMessage"));
    EPercChMDWriteButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPWrite"));
    TPCBChannelPage::FormShow(form);
}

std::string TPCBPercentEmulatorPage::Caption(int32_t code) const {
    return " " + LngText(nullptr, "Gatix/Config/EPSheet/Item") + " " + std::to_string(code) + " [#" +
           IntToHexStrAnsi(static_cast<uint32_t>(code), 4) + "] ";
}

std::pair<const char*, int32_t> TPCBPercentEmulatorPage::TypeEntry() const {
    return {"Gatix/Config/EPSheet/EPType0", kPercentType};
}

// After a write has started, this is the only place in the class that enables the button again.
void TPCBPercentEmulatorPage::EnableModbusControls(bool Enable, bool) { EPercChMDWriteButton->setEnabled(Enable); }

void TPCBPercentEmulatorPage::ShowData(TGatixElement& node) {
    // The two data words sit at MBAddr and the register after it. EPercChMDWriteButtonClick reads
    // the first number back from this label.
    EpercChMDReg1Label->setText(QString::number(node.MBAddr));
    EpercChMDReg2Label->setText(QString::number(node.MBAddr + 1));
    // Builds the edits from the controls again, so words typed for the channel shown before do not
    // carry over to this one.
    EPercChMDChange();
}

void TPCBPercentEmulatorPage::TypeChosen(int32_t type) {
    const bool second = type == kPercentType || type == kPercentType2;
    const bool state = type == kPercentType;
    for (QWidget* w : {static_cast<QWidget*>(Val1Caption), static_cast<QWidget*>(EPercChMDVal1Track),
                       static_cast<QWidget*>(EPercChMDVal1Label)})
        w->show();
    for (QWidget* w : {static_cast<QWidget*>(Val2Caption), static_cast<QWidget*>(EPercChMDVal2Track),
                       static_cast<QWidget*>(EPercChMDVal2Label)})
        w->setVisible(second);
    // Controls about to be hidden are reset, so that no leftover setting from another type finds
    // its way into the words. Position 0 means level 200 here, not level 0.
    if (!second) EPercChMDVal2Track->setValue(0);
    StateLabel->setVisible(state);
    for (QCheckBox* box : StateBoxes) {
        box->setVisible(state);
        if (!state) box->setChecked(false);
    }
}

void TPCBPercentEmulatorPage::EPercChMDChange() {
    GatixEPercState state;
    // The level is the maximum less the position: a slider at 150 gives level 50.
    state.Val1 = kLevelMax - EPercChMDVal1Track->value();
    state.Val2 = kLevelMax - EPercChMDVal2Track->value();
    for (size_t i = 0; i < StateBoxes.size(); ++i) state.Bits[i] = StateBoxes[i]->isChecked();
    state.Init = InitBox->isChecked();
    EPercChMDVal1Label->setText(Q(LevelToPercentText(state.Val1)));
    EPercChMDVal2Label->setText(Q(LevelToPercentText(state.Val2)));
    // While the controls follow written words only the percent labels are refreshed; the edits
    // must keep what was typed.
    if (dataTag_ != 0) return;
    const auto [word1, word2] = GatixEPercWords(state);
    EPercChMDReg1Edit->setText(Q(GatixWordText(word1)));
    EPercChMDReg2Edit->setText(Q(GatixWordText(word2)));
}

void TPCBPercentEmulatorPage::EPercChMDWriteButtonClick() {
    if (!form_) return;
    const int32_t A = LabelNumber(EpercChMDReg1Label);
    const std::optional<uint16_t> typed1 = GatixEmulatorEditWord(EPercChMDReg1Edit->text().toStdString());
    const std::optional<uint16_t> typed2 = GatixEmulatorEditWord(EPercChMDReg2Edit->text().toStdString());
    if (!typed1 || !typed2) {
        // When both texts are bad, the message names the first.
        const QLineEdit* bad = typed1 ? EPercChMDReg2Edit : EPercChMDReg1Edit;
        form_->ShowMessage(StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugBadNumber"), "%s",
                                      bad->text().toStdString(), true));
        return;
    }
    // Turned off before the operation starts, so that a second click cannot ask for another write
    // in the meantime. If the start is refused, the last line turns it on again.
    EPercChMDWriteButton->setEnabled(false);
    const uint16_t word1 = *typed1;
    const uint16_t word2 = *typed2;
    // The controls follow what is written; the edits keep the words as typed.
    dataTag_ = -1;
    // The setters below send their change signals straight into EPercChMDChange. Without dataTag_
    // at -1 the first of them would rebuild both edits from controls that are only partly updated.
    // The init flag is handed in from its box, and that box is left as it is.
    const GatixEPercState state = GatixEPercStateOf(word1, word2, InitBox->isChecked());
    EPercChMDVal1Track->setValue(kLevelMax - state.Val1);
    EPercChMDVal2Track->setValue(kLevelMax - state.Val2);
    for (size_t i = 0; i < StateBoxes.size(); ++i) StateBoxes[i]->setChecked(state.Bits[i]);
    dataTag_ = 0;
    GatixModbusSession& session = form_->Session;
    // Address and words are captured by value, since the inner function may run after this method
    // has returned. The session is held by reference and has to outlive the operation.
    const bool started = form_->StartPageOperation(
        [&session, A, word1, word2] {
            return StartGatixEmulatorWrite(session, A, {word1, word2}, true, GatixEPercLogLine(A, word1, word2));
        },
        [] {});
    if (!started) EPercChMDWriteButton->setEnabled(true);
}
