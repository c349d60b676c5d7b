#pragma once
#include <QWidget>

class QLabel;

// What lies over the four-channel regulator's picture: with the device's trimmers in charge of
// time and light, two indicators with the values set on them; otherwise a picture of the
// trimmers struck through (PirTrimDisabledImage), saying the dialog's values rule.
class TQuvexTrimPicture final : public QWidget {
public:
    explicit TQuvexTrimPicture(QWidget* parent = nullptr);

    void Show(bool trimOn, const QString& timeText, const QString& lightText);

    QLabel* TimeIndicator = nullptr;
    QLabel* LightIndicator = nullptr;
    QLabel* PirTrimDisabledImage = nullptr;
};
