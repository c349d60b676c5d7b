#pragma once
#include <QWidget>

// A panel of a link dialog that hosts a transmitter panel (the device model hands it to the
// transmitter's element, which builds the panel in it through the sens-panel port). The panel
// sets the host's height and minimum width; the dialog's layout gives it the rest.
class TPanelHost : public QWidget {
public:
    using QWidget::QWidget;
};
