/*
 * Creates both buttons as children of the dialog, which owns them and deletes them; the returned
 * struct holds plain pointers to them.
 */
#include "gui/common/ok_cancel_buttons.h"

#include <QBoxLayout>
#include <QPushButton>

TOkCancelButtons AddOkCancelButtons(QWidget& dialog, QBoxLayout& row) {
    TOkCancelButtons pair;
    pair.OK = new QPushButton(&dialog);
    pair.OK->setObjectName("OKButton");
    pair.OK->setDefault(true);
    pair.Cancel = new QPushButton(&dialog);
    pair.Cancel->setObjectName("CancelButton");
    row.addWidget(pair.OK);
    row.addWidget(pair.Cancel);
    return pair;
}
