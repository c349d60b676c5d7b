/*
 * Calls the handler, if one is set, before QGroupBox's own handling.
 */
#include "gui/setup/sens_group_box.h"

#include <QMouseEvent>

void TSensGroupBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (onDoubleClick) onDoubleClick();
    QGroupBox::mouseDoubleClickEvent(event);
}
