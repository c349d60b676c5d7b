/*
 * Edits a tree setup through check boxes and a place-mode list, and writes the choices back only
 * on OK. The constructor reads the setup once; from then on the widgets and sectionTag_ hold the
 * pending state. Toggling section or floor re-evaluates which place boxes can be used, and
 * OKButtonClick gathers the whole state into one TTreeSetupBoxes for the setup to load. Cancel
 * only closes the dialog.
 */
#include "gui/main/tree_view_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/workspace/tree_setup.h"

namespace {

QString L(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

QCheckBox* AddBox(QVBoxLayout& layout, const QString& text, bool checked) {
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    layout.addWidget(box);
    return box;
}

}  // namespace

TTreeViewsetupForm::TTreeViewsetupForm(QWidget* owner, TTOLKTreeSetup& setup) : QDialog(owner), setup_(setup) {
    setObjectName("TreeViewsetupForm");
    setWindowTitle(L("TreeViewSetup/Title"));
    auto* root = new QVBoxLayout(this);
    const QString level = L("PlaceSetup/Level");
    auto* level1 = new QGroupBox(level + " 1");
    auto* l1 = new QVBoxLayout(level1);
    DeviceGroupBox = AddBox(*l1, L("PlaceSetup/DeviceGroup"), setup.DeviceGroup());
    SectionBox = AddBox(*l1, L("PlaceSetup/Section"), setup.Section());
    FloorBox = AddBox(*l1, L("PlaceSetup/Floor"), setup.Floor());
    RoomBox = AddBox(*l1, L("PlaceSetup/Room") + " / " + L("PlaceSetup/Cabinet"), setup.Room());
    LevelPlaceDynamicCombo = new QComboBox;
    LevelPlaceDynamicCombo->addItems({"0 FULL", "1 ONLY VALID", "2 DYNAMIC", "3 DYNAMIC,ONLY VALID"});
    // The mask keeps the index within the list's four entries: a stored 6 selects entry 2. Only
    // these two bits are carried to OK.
    sectionTag_ = setup.LevelPlaceDynamic & 3;
    LevelPlaceDynamicCombo->setCurrentIndex(sectionTag_);
    // Mode 0 hides the list unless beta or debug functions are on; a setup already in another mode
    // shows it, so that the mode can be changed back.
    LevelPlaceDynamicCombo->setVisible(sectionTag_ > 0 || BetaFcnOn() || DbgFcnOn());
    l1->addWidget(LevelPlaceDynamicCombo);
    auto* level2 = new QGroupBox(level + " 2");
    auto* l2 = new QVBoxLayout(level2);
    FCBox = AddBox(*l2, L("PlaceSetup/FC"), setup.FC());
    ObjTypeBox = AddBox(*l2, L("PlaceSetup/ObjType"), setup.ObjectType());
    auto* level3 = new QGroupBox(level + " 3");
    auto* l3 = new QVBoxLayout(level3);
    DeviceBox = AddBox(*l3, L("PlaceSetup/Device"), setup.DeviceBranch);
    root->addWidget(level1);
    root->addWidget(level2);
    root->addWidget(level3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(L("Buttons/OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(L("Buttons/Cancel"));
    root->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TTreeViewsetupForm::OKButtonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(SectionBox, &QCheckBox::toggled, this, [this] { SectionBoxClick(); });
    connect(FloorBox, &QCheckBox::toggled, this, [this] { SectionBoxClick(); });
    // Qt reports -1 when nothing is selected; that is carried as mode 0.
    connect(LevelPlaceDynamicCombo, &QComboBox::currentIndexChanged, this, [this](int i) { sectionTag_ = i < 0 ? 0 : i; });
    // The boxes were filled before their signals were connected, so the enabled states are set
    // once by hand.
    SectionBoxClick();
}

// Floor depends on section, and room on both. Disabling a box leaves its check mark as it was, and
// OKButtonClick reads the mark whether or not the box is enabled.
void TTreeViewsetupForm::SectionBoxClick() {
    FloorBox->setEnabled(SectionBox->isChecked());
    RoomBox->setEnabled(SectionBox->isChecked() && FloorBox->isChecked());
}

void TTreeViewsetupForm::OKButtonClick() {
    TTreeSetupBoxes boxes;
    boxes.DeviceGroup = DeviceGroupBox->isChecked();
    boxes.Section = SectionBox->isChecked();
    boxes.Floor = FloorBox->isChecked();
    boxes.Room = RoomBox->isChecked();
    boxes.FC = FCBox->isChecked();
    boxes.ObjectType = ObjTypeBox->isChecked();
    boxes.Device = DeviceBox->isChecked();
    boxes.SectionTag = sectionTag_;
    // The setup takes the values before accept() ends exec(), so it is already changed when
    // ShowTreeViewSetupDialog returns true.
    setup_.LoadFromCheckBoxes(boxes);
    accept();
}

bool ShowTreeViewSetupDialog(QWidget* owner, TTOLKTreeSetup& setup) {
    // The form keeps a reference to setup, which has to live until exec() returns.
    TTreeViewsetupForm form(owner, setup);
    return form.exec() == QDialog::Accepted;
}
