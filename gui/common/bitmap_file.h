#pragma once
#include <QImage>
#include <QString>

// Reads a Windows bitmap file (".bmp"); a null picture when the file is missing, is no bitmap,
// or ends before the pixel data its header announces (Qt alone would show a cut file half drawn).
QImage ReadBitmapFile(const QString& fileName);
// Reads a device picture: a ".bmp" file as ReadBitmapFile does, any other as Qt reads it; a null
// picture when there is none to show.
QImage ReadPictureFile(const QString& fileName);
