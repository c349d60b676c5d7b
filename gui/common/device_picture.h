#pragma once
class QLabel;
class QString;

// Shows a device picture file in a setup dialog's picture label, scaled into it; without a
// picture to show the label is hidden, so its place is not kept empty.
void ShowDevicePicture(QLabel& label, const QString& fileName);
