/*
 * Hides the label first, so that an empty name, a missing file or an unreadable picture can simply
 * return; a picture that loads is scaled to the label's present size with its proportions kept.
 */
#include "gui/common/device_picture.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include "gui/common/bitmap_file.h"

void ShowDevicePicture(QLabel& label, const QString& fileName) {
    label.hide();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return;
    const QImage image = ReadPictureFile(fileName);
    if (image.isNull()) return;
    label.show();
    label.setPixmap(QPixmap::fromImage(image).scaled(label.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
