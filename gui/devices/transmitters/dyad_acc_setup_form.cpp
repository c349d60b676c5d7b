/*
 * Builds a label dialog on a shared base: the constructor asks the base for one field per channel
 * and keeps the pointers, and the picture is looked up by the element's ID.
 */
#include "gui/devices/transmitters/dyad_acc_setup_form.h"

#include <QLabel>
#include <QLineEdit>

#include "core/model/element.h"
#include "core/setup/uni_sens_grafika.h"

TDyadAccSetupForm::TDyadAccSetupForm(QWidget* owner, TTOLKElement& element)
    : TTxLabelSetupForm(owner, element, {.NamesRead = true}) {
    setObjectName("DyadAccSetupForm");
    LabelAEdit = AddChannelField(0, "CH1", &LabelA);
    LabelBEdit = AddChannelField(1, "CH2", &LabelB);
    LabelAEdit->setObjectName("LabelAEdit");
    LabelBEdit->setObjectName("LabelBEdit");
}

void TDyadAccSetupForm::LoadPicture() { LoadImage(TUniSensGrafika::GetDefImgFile(Prvek->ID, false, 0)); }
