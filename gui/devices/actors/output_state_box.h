#pragma once

class QCheckBox;

// A relay output's state box: ticked when the output is on, empty when off, and neither (a
// partly ticked box) while its state was not read from the device.
void ShowOutputState(QCheckBox& box, bool known, bool on);
