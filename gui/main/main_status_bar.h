#pragma once
#include <QStatusBar>

#include <array>
#include <string>

class QLabel;

// The main window's status bar: five panels of 140, 100, 100, 300 and 50 pixels (the last
// one, the project's status, takes the rest of the width). The fourth, where commands tell how
// they ended, grows to hold its whole line as far as the window has room; a line longer than
// that ends in "..." and is shown whole in the panel's tooltip.
class TMainStatusBar final : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanelCount = 5;

    explicit TMainStatusBar(QWidget* parent = nullptr);

    // Written only when the text differs, so the refresh tick repaints nothing unchanged.
    void SetPanelText(int panel, const std::string& text);
    // The whole text of the panel, however much of it the panel's width shows.
    QString PanelText(int panel) const;
    QLabel* Panel(int panel) const;

private:
    std::array<QLabel*, kPanelCount> panels_{};
};
