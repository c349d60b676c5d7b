/*
 * Builds the controls of the device page once and then carries values both ways between them and a
 * TActorDevicePage. ShowPage writes the page's state into the controls; the handlers copy the
 * controls back into the page and call its matching method, which decides what follows. While
 * ShowPage runs, showing_ makes the handlers return at once, so values being shown are not taken
 * for changes by the user. The constructor sets neither captions nor values: FillTexts and
 * ShowPage bring them.
 */
#include "gui/devices/actors/actor_device_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/devices/actor_device_page.h"
#include "core/model/language.h"
#include "core/model/name_slot.h"
#include "core/model/retranslator_value.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/spin_box_typing.h"
#include "gui/setup/search_mode_combo.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The page is held by reference and has to outlive this box. The controls belong to their Qt
// parents, so the public pointers to them are valid as long as the box is.
TActorDevicePageBox::TActorDevicePageBox(TActorDevicePage& page, QWidget* parent) : QWidget(parent), page_(page) {
    setObjectName("ActorDevicePage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    ElementBox = new QGroupBox(this);
    ElementBox->setObjectName("ElementBox");
    auto* names = new QGridLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    ElementLabel->setObjectName("Label0");
    LabelEdit0 = new QLineEdit(ElementBox);
    LabelEdit0->setObjectName("LabelEdit0");
    // A first limit only; ShowPage sets the one that belongs to the page shown.
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    ElementLabel->setBuddy(LabelEdit0);
    // textChanged also fires when ShowPage sets the name, so the handler has to check showing_ or
    // the shown name would go back to the page as an edit.
    connect(LabelEdit0, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        page_.DeviceName = text.toStdString();
        page_.LabelEditChange();
    });
    names->addWidget(ElementLabel, 0, 0);
    names->addWidget(LabelEdit0, 0, 1);
    layout->addWidget(ElementBox);

    auto* options = new QHBoxLayout;
    ManualBox = new QGroupBox(this);
    ManualBox->setObjectName("ManualBox");
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManProgBox->setObjectName("ManProgBox");
    ManControlBox = new QCheckBox(ManualBox);
    ManControlBox->setObjectName("ManControlBox");
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    // clicked comes from a user's click and not from setChecked, so showing the page does not
    // raise it.
    connect(ManProgBox, &QCheckBox::clicked, this, &TActorDevicePageBox::ConfigClick);
    connect(ManControlBox, &QCheckBox::clicked, this, &TActorDevicePageBox::ConfigClick);
    options->addWidget(ManualBox);

    SearchBox = new QGroupBox(this);
    SearchBox->setObjectName("SearchBox");
    auto* search = new QVBoxLayout(SearchBox);
    SearchModeLabel = new QLabel(SearchBox);
    SearchModeLabel->setObjectName("SearchModeLabel");
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName("SearchCombo");
    SearchModeLabel->setBuddy(SearchCombo);
    search->addWidget(SearchModeLabel);
    search->addWidget(SearchCombo);
    connect(SearchCombo, &QComboBox::activated, this, &TActorDevicePageBox::ConfigClick);
    options->addWidget(SearchBox);
    layout->addLayout(options);

    RetrGroup = new QGroupBox(this);
    RetrGroup->setObjectName("RetrGroup");
    auto* grid = new QGridLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrActiveBox->setObjectName("RetrActiveBox");
    connect(RetrActiveBox, &QCheckBox::clicked, this, &TActorDevicePageBox::RetrChange);
    RetrAutoBox = new QCheckBox(RetrGroup);
    RetrAutoBox->setObjectName("RetrAutoBox");
    connect(RetrAutoBox, &QCheckBox::clicked, this, &TActorDevicePageBox::RetrAutoBoxClick);
    grid->addWidget(RetrActiveBox, 0, 0, 1, 2);
    grid->addWidget(RetrAutoBox, 1, 0, 1, 2);
    RetrGroupLabel = new QLabel(RetrGroup);
    RetrGroupLabel->setObjectName("RetrGroupLabel");
    RetrGroupEdit = new QSpinBox(RetrGroup);
    RetrGroupEdit->setObjectName("RetrGroupEdit");
    RetrGroupEdit->setRange(kRetrGroupMin, kRetrGroupMax);
    RetrGroupLabel->setBuddy(RetrGroupEdit);
    TSpinBoxTyping::Keep(*RetrGroupEdit);
    // Unlike clicked, valueChanged fires for setValue as well as for typing and the arrows, which
    // is why ShowPage also blocks this box's signals.
    connect(RetrGroupEdit, &QSpinBox::valueChanged, this, &TActorDevicePageBox::RetrChange);
    grid->addWidget(RetrGroupLabel, 2, 0);
    grid->addWidget(RetrGroupEdit, 2, 1);
    RetrRadios = new QButtonGroup(this);
    auto* radios = new QHBoxLayout;
    // The button ids 0..2 are the values of the page's Repeater, while object names and caption
    // keys count from 1: id 0 is RetrI1Radio and takes its text from RetrSens/Retr1.
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(RetrGroup);
        r->setObjectName(QString("RetrI%1Radio").arg(i + 1));
        RetrRadios->addButton(r, i);
        radios->addWidget(r);
        RetrRadio[static_cast<size_t>(i)] = r;
    }
    connect(RetrRadios, &QButtonGroup::idClicked, this, &TActorDevicePageBox::RetrChange);
    grid->addLayout(radios, 3, 0, 1, 2);
    layout->addWidget(RetrGroup);
}

void TActorDevicePageBox::FillTexts(const LanguageDocument* lng) {
    ElementBox->setTitle(Q(LngText(lng, "Config/Element")));
    ElementLabel->setText(Q(LngText(lng, "Config/Label")));
    ManualBox->setTitle(Q(LngText(lng, "Config/ManualBox")));
    ManProgBox->setText(Q(LngText(lng, "Config/ManualProg")));
    ManControlBox->setText(Q(LngText(lng, "Config/ManualControl")));
    SearchBox->setTitle(Q(LngText(lng, "Config/SearchBox")));
    SearchModeLabel->setText(Q(LngText(lng, "Config/SearchMode")));
    // The search items are texts of the language too, so the list is filled here. ShowPage can
    // select an item only in a filled list, so the texts have to come first.
    FillSearchModeCombo(*SearchCombo, TActorDevicePage::kSearchItems, lng);
    RetrGroup->setTitle(Q(LngText(lng, "RetrSens/RetrDeviceSetup")));
    RetrActiveBox->setText(Q(LngText(lng, "RetrSens/Active")));
    RetrAutoBox->setText(Q(LngText(lng, "RetrSens/Factory")));
    RetrGroupLabel->setText(Q(LngText(lng, "RetrSens/Group")));
    for (int i = 0; i < 3; ++i)
        RetrRadio[static_cast<size_t>(i)]->setText(Q(LngText(lng, "RetrSens/Retr" + std::to_string(i + 1))));
}

void TActorDevicePageBox::ShowPage() {
    // Stays set until the last control is written. A return added in between would leave the
    // handlers dead, as nothing else clears it.
    showing_ = true;
    const QSignalBlocker blockGroup(RetrGroupEdit);
    // The limit goes before the text, so that the name is entered under this page's room and not
    // under that of a page shown earlier.
    LimitLabelEdit(*LabelEdit0, page_.NameRoom);
    LabelEdit0->setText(Q(page_.DeviceName));
    ManProgBox->setChecked(page_.ManProg);
    ManControlBox->setChecked(page_.ManControl);
    ManControlBox->setVisible(page_.Variant.ManualControlShown);
    ShowSearchIndex(*SearchCombo, page_.SearchItem);
    // These four follow one switch of the page and are enabled or greyed together.
    for (QWidget* w : {static_cast<QWidget*>(ManProgBox), static_cast<QWidget*>(ManControlBox),
                       static_cast<QWidget*>(SearchModeLabel), static_cast<QWidget*>(SearchCombo)})
        w->setEnabled(page_.ModeEnabled);
    RetrActiveBox->setChecked(page_.RetrActive);
    RetrActiveBox->setEnabled(page_.RetrActiveEnabled);
    RetrAutoBox->setChecked(page_.RetrAuto);
    RetrAutoBox->setEnabled(page_.RetrSettingEnabled);
    RetrGroupEdit->setValue(page_.RetrGroup);
    // Repeater is used as an index here and has to be 0..2. The button group is exclusive, so
    // checking one radio clears the one checked before.
    RetrRadio[static_cast<size_t>(page_.Repeater)]->setChecked(true);
    // Asked once, so that the group number, its label and the three radios agree.
    const bool manual = page_.RetrManualEnabled();
    RetrGroupLabel->setEnabled(manual);
    RetrGroupEdit->setEnabled(manual);
    for (QRadioButton* r : RetrRadio) r->setEnabled(manual);
    showing_ = false;
}

// window() is looked up at the call, so the message belongs to the dialog that holds the page by
// then, while the page itself is what is searched.
bool TActorDevicePageBox::Refuse() const { return RefuseKeptSpinValue(*window(), this); }

// Serves both check boxes and the search list. It copies all three whichever was used, so the page
// has the full state before it reacts.
void TActorDevicePageBox::ConfigClick() {
    if (showing_) return;
    page_.ManProg = ManProgBox->isChecked();
    page_.ManControl = ManControlBox->isChecked();
    page_.SearchItem = ShownSearchIndex(*SearchCombo, page_.SearchItem);
    page_.ConfigClick();
}

void TActorDevicePageBox::RetrAutoBoxClick() {
    if (showing_) return;
    page_.RetrAuto = RetrAutoBox->isChecked();
    page_.RetrAutoBoxClick();
    // The page may have changed other values or what may be edited, so everything is shown again
    // from it.
    ShowPage();
}

// Serves the active box, the group number and the radios, copying all three before the page is
// told. RetrAuto is left out, as its own handler carries it.
void TActorDevicePageBox::RetrChange() {
    if (showing_) return;
    page_.RetrActive = RetrActiveBox->isChecked();
    page_.RetrGroup = RetrGroupEdit->value();
    // checkedId gives -1 when no radio is checked; that becomes 0, so Repeater stays a valid index
    // for ShowPage.
    page_.Repeater = std::max(RetrRadios->checkedId(), 0);
    page_.RetrChange();
}
