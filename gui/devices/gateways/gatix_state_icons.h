#pragma once
#include <QPixmap>

// The IP gateway dialog's battery and run-state icons: 1 battery good, 2 battery weak, 3
// battery at its limit; 5 application running, 6 running with the TCP pipe active, 7
// configuration unlocked (application suspended). A null pixmap for any other index.
QPixmap GatixStateIcon(int index);
