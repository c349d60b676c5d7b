#pragma once
#include <QImage>

// The radio range picture's device symbols (images 0-15 of the symbol list), 32 x 32 pixels on
// maroon, the picture's transparent colour. Images 9-13 are unused and drawn as the plain device.
inline constexpr int kDosahSymbolSize = 32;
QImage DosahSymbolPicture(int image);
