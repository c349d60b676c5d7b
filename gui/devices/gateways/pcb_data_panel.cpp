/*
 * Gives the Modbus data panels their common head, their controls and the reading of their block.
 * What is shown is remembered in the labels themselves: ShowHead writes the ID and the address,
 * and ReadBlock and SameObjectShown take them back from the text. A change to the format of either
 * label therefore changes the logic too. The register helpers return a neutral value while no form
 * is set.
 */
#include "gui/devices/gateways/pcb_data_panel.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVariant>

#include <cstdio>

#include "core/devices/gateways/gatix_data_panels.h"
#include "core/model/language.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Keeps the low 24 bits, padded to six digits: 0x1A2B gives 001A2B and -1 gives FFFFFF.
std::string Hex6(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(value) & 0xFFFFFF);
    return text;
}

}  // namespace

void PaintDataEdit(QLineEdit* edit, DataEditColour colour) {
    // Indexed by the value of DataEditColour, so the order must match that type. The invalid first
    // colour stands for the application's normal background.
    static const QColor kColours[] = {QColor(), QColor(0xC0, 0xC0, 0xC0), QColor(Qt::yellow), QColor(0x00, 0xFF, 0x00),
                                      QColor(Qt::red)};
    QPalette palette = edit->palette();
    const QColor shade = kColours[static_cast<int>(colour)];
    palette.setColor(QPalette::Base, shade.isValid() ? shade : QGuiApplication::palette().color(QPalette::Base));
    edit->setPalette(palette);
    // The value is also kept as a property, from which DataEditColourOf reads it back.
    edit->setProperty("dataColour", static_cast<int>(colour));
}

DataEditColour DataEditColourOf(const QLineEdit* edit) {
    // An edit that was never painted has no such property; toInt then gives 0, the first colour.
    return static_cast<DataEditColour>(edit->property("dataColour").toInt());
}

TPCBDataPanel::TPCBDataPanel(const char* prefix, GatixGridKind kind, QWidget* parent)
    : QGroupBox(parent), kind_(kind), prefix_(prefix) {
    setTitle(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusData")));
    body_ = new QGridLayout(this);
}

QLabel* TPCBDataPanel::NewLabel(const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString(prefix_) + name);
    return label;
}

QLineEdit* TPCBDataPanel::NewEdit(const char* name, bool readOnly) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString(prefix_) + name);
    // Qt cuts longer text to this length, also when it is set by code. Five characters are enough
    // for the largest 16-bit number, 65535.
    edit->setMaxLength(readOnly ? 9 : 5);
    edit->setReadOnly(readOnly);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("$0000000000")));
    PaintDataEdit(edit, readOnly ? DataEditColour::Silver : DataEditColour::Neutral);
    return edit;
}

QPushButton* TPCBDataPanel::NewButton(const char* name, const char* textKey) {
    auto* button = new QPushButton(Q(LngText(nullptr, textKey)), this);
    button->setObjectName(QString(prefix_) + name);
    return button;
}

// Each of the first two labels takes a row of its own, while the state's three widgets share one,
// so nextRow_ advances only with the last of them. Starting from row 0, it ends at 3, the next
// free row.
void TPCBDataPanel::BuildHead() {
    DeviceLabel = NewLabel("DeviceLabel");
    IDLabel = NewLabel("IDLabel", QStringLiteral("ID"));
    CommStateAddrLabel = NewLabel("CommStateAddrLabel", QStringLiteral("-"));
    CommStateEdit = NewEdit("CommStateEdit", true);
    DeviceLabel->setWordWrap(true);
    body_->addWidget(DeviceLabel, nextRow_++, 0, 1, 3);
    body_->addWidget(IDLabel, nextRow_++, 0, 1, 3);
    body_->addWidget(new QLabel(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusDataCommState")), this), nextRow_, 0);
    body_->addWidget(CommStateAddrLabel, nextRow_, 1);
    body_->addWidget(CommStateEdit, nextRow_++, 2);
    body_->setColumnStretch(0, 1);
}

void TPCBDataPanel::ReadBlock() {
    const int32_t A = ShownAddress();
    if (A < 0 || !form_) return;
    // The address is captured at the start, so ShowRead learns which block the answer belongs to
    // even if the panel shows another by then.
    form_->StartDataAccess({}, A, DataStep(), [this, A](const GatixDataAccess& done) { ShowRead(A, done.Read); });
}

// The dash of an empty panel is no number and gives -1, which keeps address 0 usable.
int32_t TPCBDataPanel::ShownAddress() const {
    bool ok = false;
    const int value = CommStateAddrLabel->text().toInt(&ok);
    return ok ? value : -1;
}

// Either match is enough: the same ID at a new address, or the same address under a new ID.
bool TPCBDataPanel::SameObjectShown(int32_t id, int32_t A) const {
    return IDLabel->text().toStdString() == Hex6(id) || ShownAddress() == A;
}

void TPCBDataPanel::ShowNothing(const std::string& header) {
    DeviceLabel->setText(Q(header));
    IDLabel->setText(QStringLiteral("ID"));
    // The dash makes ShownAddress return -1, so ReadBlock does nothing until ShowHead sets an
    // address.
    CommStateAddrLabel->setText(QStringLiteral("-"));
    // The button must exist by now; BuildHead does not create it.
    ReadDataButton->setEnabled(false);
}

void TPCBDataPanel::ShowHead(const GatixGridRow& row, int32_t id, int32_t A) {
    DeviceLabel->setText(Q(row.Text));
    IDLabel->setText(Q(Hex6(id)));
    CommStateAddrLabel->setText(QString::number(A));
}

int32_t TPCBDataPanel::DataStep() const { return form_ ? GatixDataStep(form_->Session.MBConfigMap, Type()) : 0; }

std::string TPCBDataPanel::RegHex(int32_t reg) const { return form_ ? form_->Session.GetModbusTempHex(reg, false) : "-"; }

// A register outside the session's words reads as 0, which the caller cannot tell from a stored 0.
uint32_t TPCBDataPanel::Reg(int32_t reg) const {
    return form_ && reg >= 0 && reg < static_cast<int32_t>(form_->Session.ModbusTemp().size())
               ? form_->Session.ModbusTemp()[static_cast<size_t>(reg)]
               : 0;
}
