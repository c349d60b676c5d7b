/*
 * Lays out a small panel for reading and writing gateway registers by hand and makes its buttons
 * easier to trigger. The panel does no register access of its own: Enter and the repeat timer just
 * click Read or Write, so they take the same path as a mouse click. Disabling a button therefore
 * also stops Enter and the timer from using it. The labels stay empty until SetTexts has run.
 */
#include "gui/devices/gateways/pcb_debug_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <string>
#include <vector>

#include "core/devices/gateways/gatix_debug_access.h"
#include "core/model/language.h"

namespace {

// In milliseconds; the check box carries the fixed text "5s", so the two have to change together.
constexpr int kRepeatReadMs = 5000;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QComboBox* HistoryCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // The history is kept by the panel's own rule, not by the combo's insertion.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(110);
    return combo;
}

// Enter in the combo clicks the button when it is enabled and selects the typed text.
void ClickOnEnter(QComboBox* combo, QPushButton* button) {
    // Needs an editable combo, as lineEdit() is null otherwise; HistoryCombo sees to that. With
    // the combo as context, the connection ends when the combo is destroyed.
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [combo, button] {
        if (button->isEnabled()) button->click();
        // Runs even when the button is disabled, so the next typed character replaces the old
        // text.
        combo->lineEdit()->selectAll();
    });
}

}  // namespace

TPCBDebugPanel::TPCBDebugPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("ModbusDebugPanel");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    ModbusDebugAddrLabel = new QLabel(this);
    ModbusDebugAddrCombo = HistoryCombo(this, "ModbusDebugAddrCombo");
    ModbusDebugWrDataLabel = new QLabel(this);
    ModbusDebugWrDataCombo = HistoryCombo(this, "ModbusDebugWrDataCombo");
    ModbusDebugTypeWordRadio = new QRadioButton(this);
    ModbusDebugTypeWordRadio->setObjectName("ModbusDebugTypeWordRadio");
    // Radio buttons with the same parent exclude each other, so this makes one register the width
    // at the start and no button group is needed.
    ModbusDebugTypeWordRadio->setChecked(true);
    ModbusDebugTypeLongRadio = new QRadioButton(this);
    ModbusDebugTypeLongRadio->setObjectName("ModbusDebugTypeLongRadio");
    ModbusDebugReadBtn = new QPushButton(this);
    ModbusDebugReadBtn->setObjectName("ModbusDebugReadBtn");
    // In a dialog an auto-default button can be pressed by Enter from another field, which would
    // clash with ClickOnEnter; Write is treated the same way.
    ModbusDebugReadBtn->setAutoDefault(false);
    ModbusDebugWriteBtn = new QPushButton(this);
    ModbusDebugWriteBtn->setObjectName("ModbusDebugWriteBtn");
    ModbusDebugWriteBtn->setAutoDefault(false);
    ModbusDebugRdDataLabel = new QLabel(this);
    ModbusDebugRdDataLabel->setObjectName("ModbusDebugRdDataLabel");
    // Lets the user mark the value with the mouse and copy it.
    ModbusDebugRdDataLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ModbusDebugRdDataDecLabel = new QLabel(this);
    ModbusDebugRdDataDecLabel->setObjectName("ModbusDebugRdDataDecLabel");
    ModbusDebugRdDataDecLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ModbusDebugRepeatReadBox = new QCheckBox(QStringLiteral("5s"), this);
    ModbusDebugRepeatReadBox->setObjectName("ModbusDebugRepeatReadBox");
    ModbusDebugRepeatReadTimer = new QTimer(this);
    ModbusDebugRepeatReadTimer->setObjectName("ModbusDebugRepeatReadTimer");
    ModbusDebugRepeatReadTimer->setInterval(kRepeatReadMs);

    grid->addWidget(ModbusDebugAddrLabel, 0, 0);
    grid->addWidget(ModbusDebugAddrCombo, 0, 1);
    grid->addWidget(ModbusDebugReadBtn, 0, 2);
    grid->addWidget(ModbusDebugRepeatReadBox, 0, 3);
    grid->addWidget(ModbusDebugWrDataLabel, 1, 0);
    grid->addWidget(ModbusDebugWrDataCombo, 1, 1);
    grid->addWidget(ModbusDebugWriteBtn, 1, 2);
    auto* width = new QHBoxLayout;
    width->addWidget(ModbusDebugTypeWordRadio);
    width->addWidget(ModbusDebugTypeLongRadio);
    width->addStretch(1);
    grid->addLayout(width, 2, 1, 1, 3);
    auto* readBack = new QHBoxLayout;
    readBack->addWidget(ModbusDebugRdDataLabel);
    readBack->addWidget(ModbusDebugRdDataDecLabel);
    readBack->addStretch(1);
    // The value read back spans the rows of Read and Write, in the column that takes the spare
    // width.
    grid->addLayout(readBack, 0, 4, 2, 1);
    grid->setColumnStretch(4, 1);

    ClickOnEnter(ModbusDebugAddrCombo, ModbusDebugReadBtn);
    ClickOnEnter(ModbusDebugWrDataCombo, ModbusDebugWriteBtn);
    connect(ModbusDebugRepeatReadBox, &QCheckBox::toggled, this, &TPCBDebugPanel::ModbusDebugRepeatReadBoxClick);
    connect(ModbusDebugRepeatReadTimer, &QTimer::timeout, this, &TPCBDebugPanel::ModbusDebugRepeatReadTimerTimer);
}

void TPCBDebugPanel::SetTexts() {
    ModbusDebugAddrLabel->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugRegister")));
    ModbusDebugWrDataLabel->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugValue")));
    ModbusDebugTypeWordRadio->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugOneRegister")));
    ModbusDebugTypeLongRadio->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugTwoRegisters")));
    ModbusDebugReadBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugRead")));
    ModbusDebugWriteBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugWrite")));
    const QString hint = Q(LngText(nullptr, "Gatix/Config/ModbusSheet/DebugNumberHint"));
    ModbusDebugAddrCombo->setToolTip(hint);
    ModbusDebugWrDataCombo->setToolTip(hint);
}

void TPCBDebugPanel::PutFirstInHistory(QComboBox* combo) {
    // The text is saved first, because clear() below also empties the edit field.
    const QString text = combo->currentText();
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
    // With 100 and 200 in the history and 200 typed, the list becomes 200, 100.
    PushDebugHistory(items, text.toStdString());
    combo->clear();
    for (const std::string& item : items) combo->addItem(Q(item));
    combo->setCurrentIndex(0);
    // Selecting entry 0 puts that entry's text into the edit, so the typed text is set last to
    // stand exactly as entered.
    combo->setEditText(text);
}

void TPCBDebugPanel::ModbusDebugRepeatReadBoxClick() {
    // Starting the timer does not read at once: the first read comes one full interval after the
    // box is ticked.
    if (ModbusDebugRepeatReadBox->isChecked()) ModbusDebugRepeatReadTimer->start();
    else ModbusDebugRepeatReadTimer->stop();
}

void TPCBDebugPanel::ModbusDebugRepeatReadTimerTimer() {
    // A tick that finds Read disabled is dropped, not queued; the timer runs on and the next tick
    // tries again.
    if (ModbusDebugReadBtn->isEnabled()) ModbusDebugReadBtn->click();
}
