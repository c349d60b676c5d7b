/*
 * Supplies the shared label form with three channel fields and with the default picture that
 * belongs to the element's ID.
 */
#include "gui/devices/transmitters/biko_setup_form.h"

#include <QLineEdit>

#include "core/model/element.h"
#include "core/setup/uni_sens_grafika.h"

TBikoSetupForm::TBikoSetupForm(QWidget* owner, TTOLKElement& element)
    : TTxLabelSetupForm(owner, element, {.NamesRead = true}) {
    setObjectName("BikoSetupForm");
    // Channel 0 is the field for both contacts together, so the single contacts follow as 1 and 2.
    LabelAEdit = AddChannelField(0, "CH1+2", &LabelA);
    LabelBEdit = AddChannelField(1, "CH1", &LabelB);
    LabelCEdit = AddChannelField(2, "CH2", &LabelC);
    LabelAEdit->setObjectName("LabelAEdit");
    LabelBEdit->setObjectName("LabelBEdit");
    LabelCEdit->setObjectName("LabelCEdit");
}

void TBikoSetupForm::LoadPicture() { LoadImage(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, 0)); }
