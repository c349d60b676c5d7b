#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>

#include "core/devices/lightreg/luvo2_lamp_errors.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TLuvo2SetupModel;

// The lamp errors of the second-generation regulator's state page: a show button and the group it
// opens, with the 64 short-address cells of the DALI controller marked by the lamp-error state,
// the note on scanning, the rescan button that counts the scan's seconds down and, at the end of
// the scan, clicks the page's Read button, and a hide button. The group folds to its caption on a
// double click.
class TLuvo2LampErrGroup final : public QWidget {
    Q_OBJECT
public:
    // `readButton`: the state page's Read button, clicked when a scan's time is up.
    TLuvo2LampErrGroup(TLuvo2SetupModel& model, QPushButton* readButton, QWidget* parent);

    // The opening: texts, the first drawing of the cells, what is shown (nothing without DALIAC).
    void Load();
    // The state refresh: the cells and the rescan button.
    void UpdateLampErrors();
    // One online state-timer tick: the scan's countdown.
    void LampErrorCountdown();

    void DaliAcStateShowBtnClick(bool show);
    void DaliAcStateGroupDblClick();
    void DaliAcStateRescanBtnClick();

    TLuvo2LampErrors Scan;
    // Whether Ctrl is held (replaced by tests).
    std::function<bool()> CtrlDown;
    // Starts a scan on the controller (mask, advanced command); its expected duration in ms, 0
    // when it did not start (replaced by tests).
    std::function<int32_t(int32_t mask, uint32_t command)> StartScan;
    // The group was shown, hidden or changed its height: the page makes room for it.
    std::function<void()> Resized;

    QPushButton* DaliAcStateShowBtn = nullptr;
    QGroupBox* DaliAcStateGroup = nullptr;
    QWidget* DaliAcStatePanel = nullptr;
    QLabel* LampErrNote = nullptr;
    QPushButton* DaliAcStateRescanBtn = nullptr;
    QPushButton* DaliAcStateHideBtn = nullptr;
    // The group's height: TLuvo2LampErrors::kFullHeight or kFoldedHeight.
    int32_t GroupHeight = TLuvo2LampErrors::kFoldedHeight;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRescanButton();
    void DrawCells(int mode, bool scanning);
    void SetGroupHeight(int32_t height);
    bool ReadAvailable() const;
    void ClickRead();

    TLuvo2SetupModel& model_;
    QPushButton* readButton_;
};
