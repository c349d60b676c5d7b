/*
 * Lets the user pick one of two keypad modes in a label dialog and records the choice in the
 * configuration of object 0. The base form drives it: the first show calls WindowCaption,
 * LoadPicture and then ShowMore, and OK calls StoreMore. ModeChanged links the two ends, so a
 * dialog confirmed without a click on a mode leaves the configuration alone.
 */
#include "gui/devices/transmitters/tkbd_setup_form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/devices/transmitters/element_tkbd.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TTKBDSetupForm::TTKBDSetupForm(QWidget* owner, TTOLKElement& element) : TTxLabelSetupForm(owner, element, {}) {
    setObjectName("TKBDSetupForm");
    ModeGroup = new QGroupBox(this);
    ModeGroup->setObjectName("ModeGroup");
    ModeRadio0 = new QRadioButton(ModeGroup);
    ModeRadio0->setObjectName("ModeRadio0");
    ModeRadio1 = new QRadioButton(ModeGroup);
    ModeRadio1->setObjectName("ModeRadio1");
    auto* layout = new QVBoxLayout(ModeGroup);
    layout->addWidget(ModeRadio0);
    layout->addWidget(ModeRadio1);
    ModeButtons = new QButtonGroup(this);
    ModeButtons->addButton(ModeRadio0, 0);
    ModeButtons->addButton(ModeRadio1, 1);
    // idClicked comes from a click on a button, while setChecked does not emit it, so ShowMore can
    // select a mode without marking it as changed.
    connect(ModeButtons, &QButtonGroup::idClicked, this, [this] { ModeChanged = true; });
    AddRow(ModeGroup);
}

std::string TTKBDSetupForm::WindowCaption() {
    // The mask keeps the low 24 bits, so the number fits six hex digits: 0x12345678 becomes
    // 345678.
    const std::string id = IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6);
    return TTxLabelSetupForm::WindowCaption() + " (ID:" + id + ")";
}

void TTKBDSetupForm::LoadPicture() { LoadImage(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, 0)); }

void TTKBDSetupForm::ShowMore() {
    ModeGroup->setTitle(Q(LngText(Lng(), "TKEYBOARD/Config/Mode")));
    ModeRadio0->setText(Q(LngText(Lng(), "TKEYBOARD/Config/Mode0")));
    ModeRadio1->setText(Q(LngText(Lng(), "TKEYBOARD/Config/Mode1")));
    const bool singleKeys = Prvek->DejTyp(Prvek->ObjectOfIndex(0), true) == TTOLKElementTKBD::kSingleKeyType;
    (singleKeys ? ModeRadio0 : ModeRadio1)->setChecked(true);
    ModeChanged = false;
}

void TTKBDSetupForm::StoreMore() {
    TTOLKObject* channel = Prvek->ObjectOfIndex(0);
    if (!ModeChanged || !channel) return;
    // checkedId is -1 when no button is checked and would give the code type; ShowMore has checked
    // one by then.
    const auto type = static_cast<uint8_t>(ModeButtons->checkedId() == 0 ? TTOLKElementTKBD::kSingleKeyType
                                                                          : TTOLKElementTKBD::kCodeType);
    // Only byte 0 is replaced and any bytes after it stay; an empty configuration grows to one
    // byte.
    if (channel->MemConfig.empty()) channel->MemConfig.push_back(type);
    else channel->MemConfig[0] = type;
}
