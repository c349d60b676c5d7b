#pragma once
#include <QWidget>

#include <initializer_list>
#include <vector>

#include "core/devices/dali/dali_dbg_cmd_items.h"

class LanguageDocument;
class QComboBox;
class QLineEdit;
class QPushButton;
class TDALISEARCH;

// The command panel of the driver command page: a driver command as 24 hex digits (typed or
// taken from a preset) goes to the engine's developer command and is sent, or is started as a
// prepared address-cache write; listing combos name the codes of a command for the developer
// without changing it.
class TDaliDriverCmdPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDaliDriverCmdPage(QWidget* parent);

    void SetTexts(const LanguageDocument* lng);
    void Attach(TDALISEARCH* engine);

    void dbgCmdTypeComboChange();
    void dbgCmdHEXPresetComboChange(int index);
    void dbgCmdHEXEditChange();
    void dbgCmdButtonClick();
    void dbgWrRCacheBtnClick();

    QLineEdit* dbgCmdHEXEdit = nullptr;
    QComboBox* dbgCmdHEXPresetCombo = nullptr;
    QComboBox* dbgCmdTypeCombo = nullptr;
    QComboBox* dbgCMD1Combo = nullptr;
    QComboBox* dbgCMD2Combo = nullptr;
    QComboBox* dbgCmd4Combo = nullptr;
    QComboBox* dbgCmd7Combo = nullptr;
    QPushButton* dbgCmdButton = nullptr;
    QPushButton* dbgWrRCacheBtn = nullptr;

private:
    void dbgCMD1ComboChange();
    void dbgCMD2ComboChange();
    void Fill(QComboBox* combo, const std::vector<TDaliComboItem>& items, int selected);
    void Empty(std::initializer_list<QComboBox*> combos);
    // The hex text when it is a whole driver command; else the edit is marked and false.
    bool CheckHex();
    void MarkHex(bool bad);

    TDALISEARCH* engine_ = nullptr;
    const LanguageDocument* lng_ = nullptr;
    // Change events that a refill causes are not the user's.
    bool refilling_ = false;
};
