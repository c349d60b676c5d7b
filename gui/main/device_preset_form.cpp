/*
 * Fills a modal dialog with the registry rows found for a device's class type and shows the
 * selected row's data below the list. The constructor builds and connects the widgets, then runs
 * FormShow, which loads the list and selects its first entry. That selection reaches
 * PresetListClick through the list's signal, so the info box is filled by the same path as when
 * the user picks a row.
 */
#include "gui/main/device_preset_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/workspace/device_presets.h"
#include "core/workspace/virtual_device_rows.h"
#include "gui/setup/element_setup_controls.h"

namespace {

// The item holds the row's address as an integer, so the list doesn't own the row, and the row
// must outlive the item. A null item gives null.
TTOLKInitElement* RowOf(const QListWidgetItem* item) {
    return item ? reinterpret_cast<TTOLKInitElement*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

}  // namespace

TTolkDevicePresetForm::TTolkDevicePresetForm(QWidget* owner, TTOLKElement* device) : QDialog(owner), Prvek(device) {
    setObjectName("TolkDevicePresetForm");
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    PresetGroup = new QGroupBox(this);
    auto* presetLayout = new QVBoxLayout(PresetGroup);
    PresetList = new QListWidget(PresetGroup);
    PresetList->setObjectName("PresetList");
    presetLayout->addWidget(PresetList, 1);
    auto* cfgRow = new QHBoxLayout;
    CfgValueBtn = new QPushButton(QStringLiteral("Vysilani hodnoty proměnné"), PresetGroup);
    CfgTemplateBtn = new QPushButton(QStringLiteral("Vysilani dat podle šablony"), PresetGroup);
    cfgRow->addWidget(CfgValueBtn);
    cfgRow->addWidget(CfgTemplateBtn);
    presetLayout->addLayout(cfgRow);
    layout->addWidget(PresetGroup, 1);
    InfoGroup = new QGroupBox(this);
    auto* infoLayout = new QVBoxLayout(InfoGroup);
    InfoMemo = new QPlainTextEdit(InfoGroup);
    InfoMemo->setReadOnly(true);
    InfoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    infoLayout->addWidget(InfoMemo);
    layout->addWidget(InfoGroup);
    auto* buttons = new QHBoxLayout;
    FactoryBox = new QCheckBox(QStringLiteral("Show only factory templates"), this);
    FactoryBox->setChecked(true);
    // Hidden but checked: FormShow hands this state to DevicePresetRows, so the constructor's call
    // asks with true.
    FactoryBox->setVisible(false);
    ApplyButton = new QPushButton(this);
    ApplyToAllButton = new QPushButton(this);
    CancelButton = new QPushButton(this);
    ApplyButton->setVisible(false);
    ApplyToAllButton->setVisible(false);
    buttons->addWidget(FactoryBox);
    buttons->addStretch(1);
    buttons->addWidget(ApplyButton);
    buttons->addWidget(ApplyToAllButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);

    connect(PresetList, &QListWidget::currentItemChanged, this, [this] { PresetListClick(); });
    connect(CfgValueBtn, &QPushButton::clicked, this, [this] { CfgBtnClick(); });
    connect(CfgTemplateBtn, &QPushButton::clicked, this, [this] { CfgBtnClick(); });
    // Both apply buttons end in accept, so the dialog's result alone doesn't tell them apart.
    connect(ApplyButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ApplyToAllButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last, because it uses the widgets made above and needs the list's signal connected for
    // the first selection to fill the info box.
    FormShow();
}

void TTolkDevicePresetForm::FormShow() {
    AdvanceMode = DevelopMode = UpdateNow = false;
    GrEditFormBtn(nullptr, CancelButton, nullptr, ApplyButton, ApplyToAllButton);
    PresetGroup->setTitle(QString::fromStdString(LngText(nullptr, "ObjData/Config/TxSetup")));
    if (Prvek) setWindowTitle(QString::fromStdString(Prvek->Nazev(-1, true, false, false)));
    PresetList->clear();
    // Forgotten along with the old items, or PresetListClick would skip a row that was already
    // shown before the reload.
    selInit = nullptr;
    if (!Prvek) return;
    for (TTOLKInitElement* row : DevicePresetRows(Prvek->ElementClassType, FactoryBox->isChecked())) {
        // Carriage returns become line feeds, so an entry "A\rB" takes two lines.
        auto* item = new QListWidgetItem(QString::fromStdString(VirtualDeviceEntryText(*row, false)).replace('\r', '\n'),
                                         PresetList);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(row)));
    }
    if (PresetList->count() > 0) PresetList->setCurrentRow(0);
}

void TTolkDevicePresetForm::PresetListClick() {
    TTOLKInitElement* row = RowOf(PresetList->currentItem());
    // With no current item, as when the list is cleared, the info box keeps its text; the row
    // already shown isn't built again.
    if (!row || row == selInit) return;
    selInit = row;
    InfoGroup->setTitle(QString::fromStdString(InitRowInfoCaption(*row)));
    QStringList lines;
    for (const std::string& line : InitRowMemoLines(*row)) lines << QString::fromStdString(line);
    InfoMemo->setPlainText(lines.join('\n'));
}

// Sending a value or a template's data is not built; the buttons only mark an update.
void TTolkDevicePresetForm::CfgBtnClick() { UpdateNow = true; }

// The form lives on the stack and exec blocks, so the form and its selection are gone once the
// result is returned.
int DevicePresetDialog(QWidget* owner, TTOLKElement& device) {
    TTolkDevicePresetForm form(owner, &device);
    return form.exec();
}
