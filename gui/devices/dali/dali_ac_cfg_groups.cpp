/*
 * Ties check boxes and combo boxes to bit fields of a DALI controller's configuration bytes, in
 * both directions. One table, made by Bindings, pairs the editing controls with their fields: the
 * constructor connects signals from it, ShowFields draws the values through it and Edit looks the
 * sender up in it. A change travels from the control's signal to the owner's callback, and reaches
 * the controller when the owner passes the sender to Click. The same signals fire while ShowFields
 * fills the controls, so filling_ makes Edit answer nothing during that time.
 */
#include "gui/devices/dali/dali_ac_cfg_groups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_config_fields.h"
#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kBits = 8;

// Which configuration bits a control edits: a check box its bit, a combo box its field (by item
// data, or by index for the repeat mode and the channel map).
struct Binding {
    // The control and its field: the field names the byte and the mask inside it, so several
    // controls can share one byte without touching each other's bits.
    QWidget* control;
    TDaliAcCfgField field;
    // True when the field's value is the item's position in the combo; false when it is the item's
    // data. Check boxes ignore it.
    bool byIndex;
};

// Builds the table anew from the control pointers at each call, so both groups must exist first. A
// control missing here is neither connected, shown nor written.
std::vector<Binding> Bindings(const TDaliAcCfgGroups& g) {
    std::vector<Binding> b;
    for (int i = 0; i < kBits; ++i) {
        // Box i edits bit i: the box with index 3, captioned 4 in the device group and AC3 in the
        // channel group, gets the mask 0x08.
        const auto bit = static_cast<uint8_t>(1u << i);
        b.push_back({g.DaliACcfgDevGroupBox[static_cast<size_t>(i)], {kDaliAcCfgDevGroups, bit}, false});
        b.push_back({g.DaliACcfgDDActiveBox[static_cast<size_t>(i)], {kDaliAcCfgDDActive, bit}, false});
    }
    // The three flags share one byte. Their masks repeat the tags that BuildDevGroup gives the
    // boxes, so change both together.
    b.push_back({g.DaliACcfgACPresentBox, {kDaliAcCfgFlags, 0x80}, false});
    b.push_back({g.DaliACcfgACActiveBox, {kDaliAcCfgFlags, 0x40}, false});
    b.push_back({g.DaliACcfgPwrCclNtfBox, {kDaliAcCfgFlags, 0x20}, false});
    b.push_back({g.DaliACcfgDevOpModeCombo, {kDaliAcCfgDevOpMode, 0xFF}, false});
    b.push_back({g.DaliACcfgDevShortAddrCombo, {kDaliAcCfgDevShortAddr, 0xFF}, false});
    b.push_back({g.DaliACcfgDDRepArcCombo, kDaliAcRepArc, true});
    b.push_back({g.DaliACcfgDDMapCombo, kDaliAcDDMap, true});
    return b;
}

// Fills the combo once and leaves it alone on later calls; two items or more count as filled. The
// item data carries the configuration value, which need not match the item's position.
void FillCombo(QComboBox* combo, const std::vector<ComboListItem>& items) {
    if (combo->count() >= 2) return;
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
}

// For lists whose position is the value itself; the data repeats the index, so item 2 carries 2.
void FillCombo(QComboBox* combo, const std::vector<std::string>& texts) {
    if (combo->count() >= 2) return;
    for (size_t i = 0; i < texts.size(); ++i) combo->addItem(Q(texts[i]), static_cast<int>(i));
}

// Shows the field's value in its control; a control whose byte the configuration lacks is
// disabled and shows nothing.
void ShowField(const Binding& b, std::optional<uint32_t> value) {
    // A missing byte and a byte holding 0 differ here: both leave a check box unchecked, but the
    // missing one also disables it.
    b.control->setEnabled(value.has_value());
    if (auto* box = qobject_cast<QCheckBox*>(b.control)) {
        box->setChecked(value.value_or(0) != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(b.control)) {
        // No value gives -1, which clears the selection. A stored value that the list does not
        // offer also ends at -1: findData returns -1 when no item has that data, and an index of 5
        // in a list of four items is refused by the check below. The byte itself is not changed by
        // this.
        const int index = !value ? -1 : b.byIndex ? static_cast<int>(*value) : combo->findData(static_cast<int>(*value));
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    }
}

QCheckBox* NewBox(QWidget* parent, const std::string& name, const QString& text, int tag) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(Q(name));
    SetControlTag(box, tag);
    return box;
}

// A row of eight check boxes for the bits of a byte, tagged by their bit: named `name` + 1..8 and
// captioned 1..8 (no prefix) or `prefix` + 0..7.
QHBoxLayout* BitRow(QWidget* parent, const std::string& name, const QString& prefix, std::array<QCheckBox*, 8>& boxes) {
    auto* row = new QHBoxLayout;
    for (int i = 0; i < kBits; ++i) {
        // Object names count from 1 while prefixed captions count from 0: the first channel box is
        // named with 1 at the end and reads AC0.
        const QString text = prefix.isEmpty() ? QString::number(i + 1) : prefix + QString::number(i);
        boxes[static_cast<size_t>(i)] = NewBox(parent, name + std::to_string(i + 1), text, 1 << i);
        row->addWidget(boxes[static_cast<size_t>(i)]);
    }
    row->addStretch(1);
    return row;
}

QComboBox* NewCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// A row of the grid: the caption `name` + "Label" and the combo `name` + "Combo" beside it.
void ComboRow(QGridLayout& grid, int row, const std::string& name, QLabel*& label, QComboBox*& combo) {
    // The grid must already be installed on its group box, because the group found here becomes
    // the parent of the new label and combo.
    QWidget* parent = grid.parentWidget();
    label = NewLabel(parent, (name + "Label").c_str());
    combo = NewCombo(parent, (name + "Combo").c_str());
    grid.addWidget(label, row, 0);
    grid.addWidget(combo, row, 1, Qt::AlignLeft);
}

}  // namespace

// The groups are built before the table is read, as Bindings copies the control pointers. Each
// connection holds its own copy of `clicked` and uses the control as its context, so it ends with
// the control. Both signals also fire on changes made by program, not just by the user.
TDaliAcCfgGroups::TDaliAcCfgGroups(QWidget* parent, const std::function<void(QObject* sender)>& clicked) {
    BuildDevGroup(parent);
    BuildDDGroup(parent);
    for (const Binding& b : Bindings(*this)) {
        if (auto* box = qobject_cast<QCheckBox*>(b.control))
            QObject::connect(box, &QCheckBox::toggled, box, [box, clicked] { clicked(box); });
        else if (auto* combo = qobject_cast<QComboBox*>(b.control))
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo, clicked] { clicked(combo); });
    }
}

void TDaliAcCfgGroups::BuildDevGroup(QWidget* parent) {
    DaliACcfgGroup = new QGroupBox(parent);
    DaliACcfgGroup->setObjectName("DaliACcfgGroup");
    auto* grid = new QGridLayout(DaliACcfgGroup);
    DaliACcfgDevGroupsLabel = NewLabel(DaliACcfgGroup, "DaliACcfgDevGroupsLabel");
    grid->addWidget(DaliACcfgDevGroupsLabel, 0, 0);
    grid->addLayout(BitRow(DaliACcfgGroup, "DaliACcfgDevGroupBox", QString(), DaliACcfgDevGroupBox), 0, 1);
    ComboRow(*grid, 1, "DaliACcfgDevOpMode", DaliACcfgDevOpModeLabel, DaliACcfgDevOpModeCombo);
    ComboRow(*grid, 2, "DaliACcfgDevShortAddr", DaliACcfgDevShortAddrLabel, DaliACcfgDevShortAddrCombo);
    auto* flags = new QHBoxLayout;
    DaliACcfgACPresentBox = NewBox(DaliACcfgGroup, "DaliACcfgACPresentBox", QString(), 0x80);
    DaliACcfgACActiveBox = NewBox(DaliACcfgGroup, "DaliACcfgACActiveBox", QString(), 0x40);
    DaliACcfgPwrCclNtfBox = NewBox(DaliACcfgGroup, "DaliACcfgPwrCclNtfBox", QString(), 0x20);
    for (QCheckBox* box : {DaliACcfgACPresentBox, DaliACcfgACActiveBox, DaliACcfgPwrCclNtfBox}) flags->addWidget(box);
    flags->addStretch(1);
    grid->addLayout(flags, 3, 0, 1, 2);
    // The two count labels in the groups get their text from ShowFields, since it includes a
    // number read from the configuration.
    DaliACcfgNoInstLabel = NewLabel(DaliACcfgGroup, "DaliACcfgNoInstLabel");
    grid->addWidget(DaliACcfgNoInstLabel, 4, 0, 1, 2);
}

void TDaliAcCfgGroups::BuildDDGroup(QWidget* parent) {
    DaliACcfgDDGroup = new QGroupBox(parent);
    DaliACcfgDDGroup->setObjectName("DaliACcfgDDGroup");
    auto* grid = new QGridLayout(DaliACcfgDDGroup);
    DaliACcfgDDActiveLabel = NewLabel(DaliACcfgDDGroup, "DaliACcfgDDActiveLabel");
    grid->addWidget(DaliACcfgDDActiveLabel, 0, 0);
    grid->addLayout(BitRow(DaliACcfgDDGroup, "DaliACcfgDDActiveBox", QStringLiteral("AC"), DaliACcfgDDActiveBox), 0, 1);
    DaliACcfgDDnoDimmLabel = NewLabel(DaliACcfgDDGroup, "DaliACcfgDDnoDimmLabel");
    grid->addWidget(DaliACcfgDDnoDimmLabel, 1, 0, 1, 2);
    ComboRow(*grid, 2, "DaliACcfgDDRepArc", DaliACcfgDDRepArcLabel, DaliACcfgDDRepArcCombo);
    ComboRow(*grid, 3, "DaliACcfgDDMap", DaliACcfgDDMapLabel, DaliACcfgDDMapCombo);
}

// Leaves out the two count labels: their language text is joined with the number at each Show. The
// combo items do not come from here either.
void TDaliAcCfgGroups::FillTexts(const LanguageDocument* lng) {
    DaliACcfgGroup->setTitle(Q(LngText(lng, "DALIAC/DACDevGroup")));
    DaliACcfgDDGroup->setTitle(Q(LngText(lng, "DALIAC/DACDDGroup")));
    DaliACcfgDevGroupsLabel->setText(Q(LngText(lng, "DALIAC/DACDevGroups")));
    DaliACcfgDevOpModeLabel->setText(Q(LngText(lng, "DALIAC/DACDevOpMode")));
    DaliACcfgDevShortAddrLabel->setText(Q(LngText(lng, "DALIAC/DACDevShortAddr")));
    DaliACcfgDDActiveLabel->setText(Q(LngText(lng, "DALIAC/DACDDActive")));
    DaliACcfgDDRepArcLabel->setText(Q(LngText(lng, "DALIAC/DACDDRepArc")));
    DaliACcfgDDMapLabel->setText(Q(LngText(lng, "DALIAC/DACDDMap")));
    DaliACcfgACPresentBox->setText(Q(LngText(lng, "DALIAC/DACPresent")));
    DaliACcfgACActiveBox->setText(Q(LngText(lng, "DALIAC/DACActive")));
    DaliACcfgPwrCclNtfBox->setText(Q(LngText(lng, "DALIAC/DACPwrCclNtf")));
}

void TDaliAcCfgGroups::FillServiceTexts() {
    DaliACcfgGroup->setTitle(QStringLiteral("Dali application controller"));
    DaliACcfgDDGroup->setTitle(QStringLiteral("DaliDimm >> ovladani svitidel"));
    DaliACcfgDevGroupsLabel->setText(QStringLiteral("DevGroup:"));
    DaliACcfgDevShortAddrLabel->setText(QStringLiteral("DevShortAddr:"));
    DaliACcfgDevOpModeLabel->setText(QStringLiteral("DevOpMode:"));
    DaliACcfgDDActiveLabel->setText(QStringLiteral("DDActive (povoleni pristupu k DALI):"));
    DaliACcfgDDRepArcLabel->setText(QStringLiteral("Repeat DAPC:"));
    DaliACcfgDDMapLabel->setText(QStringLiteral("Mapping:"));
    // Kept for ShowFields, so the count labels change at the next Show, not here. These captions
    // bring their own colon; the language texts get one added there.
    noInstCaption_ = "Number of instances:";
    noDimmCaption_ = "Number of dimm:";
}

// Both Show overloads differ just in where a field is read from; the reader is used during the
// call and not kept, so `cfg` needs to stay valid no longer than that.
void TDaliAcCfgGroups::Show(const TDALIAC* ac, const LanguageDocument* lng) {
    ShowFields([ac](TDaliAcCfgField field) { return DaliAcCfgRead(ac, field); }, lng);
}

void TDaliAcCfgGroups::Show(std::span<const uint8_t> cfg, const LanguageDocument* lng) {
    ShowFields([cfg](TDaliAcCfgField field) { return DaliAcCfgRead(cfg, field); }, lng);
}

void TDaliAcCfgGroups::ShowFields(const std::function<std::optional<uint32_t>(TDaliAcCfgField)>& read,
                                  const LanguageDocument* lng) {
    // Must be set before the combos are filled: adding the first item to an empty combo selects it
    // and sends a change signal, which would otherwise look like an edit and could write item 0
    // over the stored value.
    filling_ = true;
    // Clears the flag on leaving the function, also by an exception; a flag left set would make
    // Edit ignore the user from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{filling_};
    // The lists have to be filled before ShowField runs, as it can select only items that are
    // already there.
    FillCombo(DaliACcfgDevOpModeCombo, DaliAcOpModeItems());
    FillCombo(DaliACcfgDevShortAddrCombo, DaliAcShortAddrItems());
    FillCombo(DaliACcfgDDRepArcCombo, DaliAcRepArcTexts());
    FillCombo(DaliACcfgDDMapCombo, DaliAcDDMapTexts());
    for (const Binding& b : Bindings(*this)) ShowField(b, read(b.field));
    // Joins caption and count: with the service caption and a count of 4 the label reads "Number
    // of instances: 4", and without the byte "Number of instances: -".
    const auto count = [lng](const std::string& caption, const char* key, std::optional<uint32_t> v) {
        const std::string head = caption.empty() ? LngText(lng, key) + ":" : caption;
        return Q(head + " " + (v ? std::to_string(*v) : std::string("-")));
    };
    DaliACcfgNoInstLabel->setText(count(noInstCaption_, "DALIAC/DACNoInst", read(kDaliAcNoOfInst)));
    DaliACcfgDDnoDimmLabel->setText(count(noDimmCaption_, "DALIAC/DACDDNoDimm", read(kDaliAcNoOfDD)));
}

std::optional<TDaliAcCfgEdit> TDaliAcCfgGroups::Edit(QObject* sender) const {
    if (filling_) return std::nullopt;
    for (const Binding& b : Bindings(*this)) {
        if (b.control != sender) continue;
        // The value is 1 or 0, not the mask: the box for 0x80 gives 1 when checked, and the mask
        // travels separately in the field.
        if (auto* box = qobject_cast<QCheckBox*>(sender)) return TDaliAcCfgEdit{b.field, box->isChecked() ? 1u : 0u};
        auto* combo = qobject_cast<QComboBox*>(sender);
        // A cleared combo has no value to write. Stopping here keeps the index -1 from being
        // turned into a huge unsigned number.
        if (!combo || combo->currentIndex() < 0) return std::nullopt;
        return TDaliAcCfgEdit{b.field,
                              static_cast<uint32_t>(b.byIndex ? combo->currentIndex() : ComboSelectedData(combo))};
    }
    return std::nullopt;
}

// Returns the result of the write, or false when Edit has nothing to give, so an owner can set its
// change flag from it. Signals sent during Show end here without a write.
bool TDaliAcCfgGroups::Click(TDALIAC* ac, QObject* sender) {
    if (!TDALIAC::HasDaliACObj(ac)) return false;
    const std::optional<TDaliAcCfgEdit> edit = Edit(sender);
    return edit && DaliAcCfgWrite(ac, edit->Field, edit->Value);
}
