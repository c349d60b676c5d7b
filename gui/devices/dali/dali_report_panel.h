#pragma once
#include <QFrame>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

// The report the DALI engine shows over its dialog after a search: a text and up to three
// buttons (Tags 1..3) of equal width, centred on the dialog.
class TDaliReportPanel final : public QFrame {
    Q_OBJECT
public:
    explicit TDaliReportPanel(QWidget* dialog);

    // Shows the text with the buttons whose captions are not empty; an empty text hides it.
    void ShowReport(const std::string& text, const std::array<std::string, 3>& buttons);
    // Keeps the panel in the middle of the dialog.
    void Centre();

    // A button (1..3) was pressed.
    std::function<void(int32_t tag)> OnButton;

    QPlainTextEdit* SearchMsgMemo = nullptr;
    QWidget* SearchMsgBtnPanel = nullptr;
    std::array<QPushButton*, 3> SearchMsgBtn{};
};
