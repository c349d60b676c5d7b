/*
 * Adapts the shared label dialog: an option passes the label to object 0, and the override picks
 * the picture by device ID.
 */
#include "gui/devices/transmitters/glazo_rf_setup_form.h"

#include "core/devices/transmitters/element_glazo_rf.h"

TGlazoRFSetupForm::TGlazoRFSetupForm(QWidget* owner, TTOLKElement& element)
    : TTxLabelSetupForm(owner, element, {.LabelToObject0 = true}) {
    setObjectName("GlazoRFSetupForm");
}

void TGlazoRFSetupForm::LoadPicture() { LoadImage(TTOLKElementGlazoRF::PictureOfID(Prvek->ID)); }
