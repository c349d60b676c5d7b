#pragma once
#include <QFrame>

class QLabel;

// The panel shown over the main window while a project is read or written: its caption is
// the percentage done; the detail line below it (device, count, time) only for developers.
class TFileProcessPanel final : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 463;
    static constexpr int kHeight = 177;

    // A hidden child of the window, outside its layouts.
    explicit TFileProcessPanel(QWidget& window);

    // Centred in the window's client area at its fixed size, in front of everything.
    void ShowCentred(bool withDetail);
    // The texts, painted at once: a load or save gives the event loop no turn.
    void SetTexts(const QString& caption, const QString& detail);

    QLabel* Caption() const { return caption_; }
    QLabel* Detail() const { return detail_; }

private:
    QLabel* caption_ = nullptr;
    QLabel* detail_ = nullptr;
};
