/*
 * Sets up the shared label dialog through two options and an object name.
 */
#include "gui/devices/transmitters/single_tx_setup_form.h"

TSingleTxSetupForm::TSingleTxSetupForm(QWidget* owner, TTOLKElement& element)
    : TTxLabelSetupForm(owner, element, {.LabelToObject0 = true, .NamesRead = true}) {
    setObjectName("SingleTxSetupForm");
}
