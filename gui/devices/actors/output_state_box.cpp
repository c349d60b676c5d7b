/*
 * Maps a known flag and an on flag to a check box's three looks.
 */
#include "gui/devices/actors/output_state_box.h"

#include <QCheckBox>

void ShowOutputState(QCheckBox& box, bool known, bool on) {
    if (!known) {
        box.setCheckState(Qt::PartiallyChecked);
        return;
    }
    // Partial checking turned tristate on; off again, user clicks alternate between ticked and
    // empty only.
    box.setTristate(false);
    box.setChecked(on);
}
