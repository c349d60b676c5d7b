#pragma once
#include <QPixmap>

#include <vector>

// The identification window's image list (24 x 24, drawn by the program): 1 battery good,
// 2 battery low, 3 battery heading, 4..7 signal strength strong to weak (4 also the signal
// heading), 8 device outside the project, 9 device in the project, 10 not found in the tree,
// 12 transmitter, 13 acknowledge, 14 repeater, 15 repeater heading. Others are empty.
std::vector<QPixmap> IdentIconsList();
