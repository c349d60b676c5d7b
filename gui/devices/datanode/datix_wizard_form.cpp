/*
 * Lists the presets found in the preset folder, shows the parts of the selected one as check boxes
 * and applies the checked ones to Data. A row of WizardsList is an index into entries_, so the
 * list and that vector are refilled together. Selecting a row reads its file into preset_ and
 * builds the part list from it; OK passes preset_ and the checked keys on. Reading the folder or
 * changing the row first empties preset_ and hides the parts with OK, so OK shows only while a
 * successfully read preset is held.
 */
#include "gui/devices/datanode/datix_wizard_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/devices/datanode/datix_preset_apply.h"
#include "core/devices/datanode/datix_preset_folder.h"
#include "core/model/element.h"
#include "core/model/file_dialog_port.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace {

// QString reads the std::string as UTF-8, and toStdString gives UTF-8 back, so names outside ASCII
// survive both ways.
QString Q(const std::string& text) { return QString::fromStdString(text); }

void Say(const std::string& text) { Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, "", MB_OK)); }

constexpr int kKeyRole = Qt::UserRole;
constexpr int kPresetRows = 5;
constexpr int kPartRows = 8;

}  // namespace

// The controls must exist before their texts are set and before the folder is read into them. The
// folder is read here, so a message about damaged presets can appear before the dialog itself
// does.
TDatixWizardForm::TDatixWizardForm(QWidget* parent, const TDatixWizardData& data) : QDialog(parent), Data(data) {
    // Cancel and an empty name are told apart: Cancel gives nullopt, while OK on an empty box
    // gives an empty string.
    AskText = [this](const QString& title, const QString& prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, QString(), &ok);
        if (!ok) return std::nullopt;
        return text;
    };
    BuildControls();
    FillTexts();
    WizardsGroupDblClick();
}

TDatixWizardForm::~TDatixWizardForm() = default;

// Null when Data has no Prvek; the texts are then looked up with a null document.
const LanguageDocument* TDatixWizardForm::Lng() const { return Data.Prvek ? Data.Prvek->lngSoubor : nullptr; }

void TDatixWizardForm::BuildControls() {
    auto* root = new QVBoxLayout(this);
    WizardsGroup = new QGroupBox(this);
    auto* wizards = new QVBoxLayout(WizardsGroup);
    WizardsList = new QListWidget(WizardsGroup);
    WizardsList->setMinimumWidth(WizardsList->fontMetrics().averageCharWidth() * 60);
    WizardsList->setMinimumHeight(WizardsList->fontMetrics().lineSpacing() * kPresetRows);
    CreateNewWizardBtn = new QPushButton(WizardsGroup);
    wizards->addWidget(WizardsList, 1);
    wizards->addWidget(CreateNewWizardBtn, 0, Qt::AlignLeft);
    root->addWidget(WizardsGroup, 1);

    // The parts group has stretch 2 against 1 for the preset list, so spare height is shared about
    // 2:1 while both are visible.
    WizardDataGroup = new QGroupBox(this);
    auto* parts = new QVBoxLayout(WizardDataGroup);
    WizardDataList = new QListWidget(WizardDataGroup);
    WizardDataList->setMinimumHeight(WizardDataList->fontMetrics().lineSpacing() * kPartRows);
    auto* select = new QHBoxLayout();
    SelectAllBtn = new QPushButton(WizardDataGroup);
    UnselectAllBtn = new QPushButton(WizardDataGroup);
    select->addWidget(SelectAllBtn);
    select->addWidget(UnselectAllBtn);
    select->addStretch(1);
    ClearBox = new QCheckBox(WizardDataGroup);
    parts->addWidget(WizardDataList, 1);
    parts->addLayout(select);
    parts->addWidget(ClearBox);
    root->addWidget(WizardDataGroup, 2);

    auto* buttons = new QHBoxLayout();
    OKButton = new QPushButton(this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    root->addLayout(buttons);

    connect(WizardsList, &QListWidget::itemDoubleClicked, this, [this] { WizardsGroupDblClick(); });
    // This follows the current row, so arrow keys show a preset's parts just as a click does. When
    // no row is current the signal carries -1, which the handler takes as nothing chosen.
    connect(WizardsList, &QListWidget::currentRowChanged, this, [this](int row) { WizardsListClick(row); });
    connect(SelectAllBtn, &QPushButton::clicked, this, [this] { WizardDataSelectAllBtnClick(true); });
    connect(UnselectAllBtn, &QPushButton::clicked, this, [this] { WizardDataSelectAllBtnClick(false); });
    connect(CreateNewWizardBtn, &QPushButton::clicked, this, [this] { CreateNewWizardBtnClick(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TDatixWizardForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(LngText(lng, "DATIX/ObjData/Presets/Title")));
    OKButton->setText(Q(LngText(lng, "DATIX/ObjData/Presets/ApplyParts")));
    CancelButton->setText(Q(LngText(lng, "Buttons/Cancel")));
    CreateNewWizardBtn->setText(Q(LngText(lng, "DATIX/ObjData/Presets/CreateNew")));
    WizardsGroup->setTitle(Q(LngText(lng, "DATIX/ObjData/Presets/List")));
    WizardDataGroup->setTitle(Q(LngText(lng, "DATIX/ObjData/Presets/Parts")));
    SelectAllBtn->setText(Q(LngText(lng, "Buttons/SelectAll")));
    UnselectAllBtn->setText(Q(LngText(lng, "Buttons/UnselectAll")));
    ClearBox->setText(Q(LngText(lng, "DATIX/ObjData/Presets/ClearPrevios")));
}

std::string TDatixWizardForm::DamagedText(const std::string& fileName, const std::string& error) const {
    // The name goes in last: a "%2" in it stays as it is.
    return StrReplace(StrReplace(LngText(Lng(), "DATIX/ObjData/Presets/FileDamaged"), "%2", error, false), "%1",
                      fileName, false);
}

// OK goes with the parts because without them preset_ is empty and there is nothing to apply.
void TDatixWizardForm::ShowParts(bool shown) {
    WizardDataGroup->setVisible(shown);
    OKButton->setVisible(shown);
}

void TDatixWizardForm::WizardsGroupDblClick() {
    const TDatixPresetListing listing = DatixListPresets(DatixPresetFolder());
    {
        // Clearing the list would otherwise report a row change and run WizardsListClick halfway
        // through the refill. The reset it would have done follows below by hand.
        const QSignalBlocker block(WizardsList);
        WizardsList->clear();
        // Same order as the rows added next: row 2 of the list is entries_[2].
        entries_ = listing.Entries;
        for (const TDatixPresetEntry& entry : entries_) WizardsList->addItem(Q(entry.Caption()));
    }
    preset_ = {};
    WizardDataList->clear();
    ShowParts(false);
    // A damaged file is named once; the presets after it are listed all the same.
    std::string damaged;
    for (const TDatixPresetDamage& d : listing.Damaged) {
        if (!damaged.empty()) damaged += "\n";
        damaged += DamagedText(d.FileName, d.Error);
    }
    // Damaged files share one message, a line for each, shown once the list and the parts are in
    // their new state.
    if (!damaged.empty()) Say(damaged);
}

// The old preset goes first, so each early return below leaves no parts and no OK button behind.
void TDatixWizardForm::WizardsListClick(int row) {
    preset_ = {};
    WizardDataList->clear();
    ShowParts(false);
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    const TDatixPresetEntry& entry = entries_[static_cast<size_t>(row)];
    // The file is read anew at each selection, since the listing keeps entries and not the preset
    // contents.
    const TDatixPresetRead read = DatixReadPresetFile(entry.Path);
    if (read.Status == TDatixPresetStatus::Damaged) {
        // Changed since the folder was read.
        Say(DamagedText(entry.FileName, read.Error));
        return;
    }
    // A status that is neither Damaged nor Preset ends here without a message.
    if (read.Status != TDatixPresetStatus::Preset) return;
    preset_ = read.Preset;
    for (const TDatixPresetItem& part : DatixPresetItems(preset_, Data)) {
        auto* item = new QListWidgetItem(Q(part.Text), WizardDataList);
        // Without the selectable flag a row can be ticked but not highlighted, so the check mark
        // is the one sign of choice.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // OKButtonClick hands over this key and not the row number, so a part's place in the list
        // carries no meaning.
        item->setData(kKeyRole, part.Key);
    }
    ShowParts(true);
    // Some damaged parts do not reject the preset: the parts listed above can still be applied
    // after the message.
    if (read.DamagedParts > 0) Say(StrReplace(LngText(Lng(), "DATIX/ObjData/Presets/PartsDamaged"), "%1", entry.FileName, false));
}

void TDatixWizardForm::WizardDataSelectAllBtnClick(bool check) {
    for (int i = 0; i < WizardDataList->count(); ++i)
        WizardDataList->item(i)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void TDatixWizardForm::CreateNewWizardBtnClick() {
    // The folder is made before the file dialog, which is to open in it.
    DatixMakePresetFolder();
    FileDialogRequest request;
    request.save = true;
    request.defaultExt = "xml";
    request.filter = "*.xml|*.xml";
    request.initialFolder = DatixPresetFolder();
    request.overwritePrompt = true;
    const std::optional<std::string> file = Ctx().fileDialogPort().Run(request);
    if (!file) return;
    SavePreset(*file);
    // The folder is listed again even if the name was cancelled or saving failed, and the
    // selection is lost with it.
    WizardsGroupDblClick();
}

void TDatixWizardForm::SavePreset(const std::string& fileName) {
    const std::optional<QString> name = AskText(Q(LngText(Lng(), "DATIX/ObjData/Presets/NewTitle")),
                                                Q(LngText(Lng(), "DATIX/ObjData/Presets/NewQuery")));
    // Only a cancelled question stops here; an empty name goes on to be saved.
    if (!name) return;
    if (!DatixSavePreset(fileName, name->toStdString(), Data)) Say(DatixPresetFileError(fileName));
}

// Collects keys in list order. With nothing checked the preset is still applied with an empty key
// list, so the state of ClearBox is passed on in that case too.
void TDatixWizardForm::OKButtonClick() {
    std::vector<int32_t> keys;
    for (int i = 0; i < WizardDataList->count(); ++i) {
        const QListWidgetItem* item = WizardDataList->item(i);
        if (item->checkState() == Qt::Checked) keys.push_back(item->data(kKeyRole).toInt());
    }
    // A disabled button takes no second click while the parts are being applied.
    OKButton->setEnabled(false);
    DatixApplyPreset(preset_, keys, ClearBox->isChecked(), Data);
    accept();
}
