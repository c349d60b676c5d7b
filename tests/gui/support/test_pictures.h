#pragma once
#include <unistd.h>

#include <QDir>
#include <QIODevice>
#include <QPixmap>
#include <QSaveFile>
#include <QString>

#include <cstdlib>

// Where the tests leave pictures of windows for a reviewer: $VORNA_PICTURES, else a folder of
// the user's own in the temporary folder (another user's picture of the same name there could
// not be replaced).
inline QString TestPicturesFolder() {
    if (const char* folder = std::getenv("VORNA_PICTURES")) return QString::fromLocal8Bit(folder);
    const QString folder = QDir::tempPath() + "/vorna_pictures_" + QString::number(::getuid());
    QDir().mkpath(folder);
    return folder;
}

// Saves a picture whole or not at all: the suites of two checkouts run at once write the same
// names, and neither may leave the other a half-written file. Whether it was saved.
inline bool SaveTestPicture(const QPixmap& picture, const QString& name) {
    QSaveFile file(TestPicturesFolder() + "/" + name);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}
