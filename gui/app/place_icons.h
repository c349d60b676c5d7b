#pragma once
#include <QIcon>

// The place image list of the project settings dialog: three sets of eight icons (root,
// delete, section, floor, room, cabinet and two spare), at bases 0, 8 and 16. An index
// outside the list gives a null icon.
QIcon PlaceIcon(int index);
