#pragma once
#include <QWidget>

#include <cstdint>
#include <string>

class LanguageDocument;
class QFormLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class TDALISEARCH;

// The raw DALI command page: any forward frame, composed from an address and a command list or
// a level or DTR value, goes through the gateway's DALI object to its bus under the page's own
// sequence counter, and is logged with the driver's reply.
class TDaliRawCmdPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDaliRawCmdPage(QWidget* parent);

    void SetTexts(const LanguageDocument* lng);
    // The engine whose DALI object carries the frames and whose last reply the page shows; null
    // when there is none.
    void Attach(TDALISEARCH* engine);
    // Shows the reply to the frame last sent (the dialog's refresh, every tick).
    void Refresh();

    // Mode 0 the hints, 1 the selected command, 2 the level, 3 the DTR.
    void RcmDaliCommand(int32_t mode);
    void rcmDaliSendClick(int32_t tag);

    QListWidget* RcmDaliAddressListBox = nullptr;
    QListWidget* RcmDaliCmdListBox = nullptr;
    QSpinBox* RcmDaliARCSpinEdit = nullptr;
    QSlider* RcmDaliARCTrackBar = nullptr;
    QPushButton* RcmDaliARCButton = nullptr;
    QSpinBox* RcmDaliDTRSpinEdit = nullptr;
    QSlider* RcmDaliDTRTrackBar = nullptr;
    QPushButton* RcmDaliDTRButton = nullptr;
    QSpinBox* RcmDaliSearchAddrSpinEdit = nullptr;
    QPushButton* RcmDaliSendButton = nullptr;
    QSpinBox* RcmDaliSendSpinEdit = nullptr;
    QLabel* RcmDaliReplyLabel = nullptr;
    QPlainTextEdit* RcmDaliLogMemo = nullptr;

private:
    QWidget* BuildEditors();
    struct TValueEditor {
        QSpinBox** spin;
        QSlider** track;
        QPushButton** button;
    };
    QPushButton* SendButton(const char* name, int32_t tag);
    // A value editor row: spin edit, track bar and its send button; returns the row's label.
    QLabel* ValueRow(QFormLayout* form, TValueEditor editor, const char* name, int32_t tag);
    void rcmDaliOnChange(QObject* sender);
    void SetHint(QWidget* w, const std::string& hint);

    TDALISEARCH* engine_ = nullptr;
    const LanguageDocument* lng_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLabel* commandLabel_ = nullptr;
    QLabel* arcLabel_ = nullptr;
    QLabel* dtrLabel_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QLabel* sequenceLabel_ = nullptr;
    // Ticks left to wait for the reply to the frame last sent (the counter's Tag), and the reply
    // text the engine had when it went.
    int32_t replyWait_ = 0;
    std::string replyBefore_;
    // The editors' own hints ("ARC = C8h"), shown above the frame's.
    std::string arcHint_;
    std::string dtrHint_;
    bool changing_ = false;
};
