#pragma once
#include <QObject>

#include <functional>
#include <string>

#include "core/devices/dali/dali_engine_grids.h"

class LanguageDocument;
class QComboBox;
class QGroupBox;
class QPushButton;
class QWidget;
class TDALISEARCH;
class TDaliDriverCmdPage;
class TDaliTextGrid;

// The developer pages of the DALI configuration dialog as grids of the engine's texts: the mirror
// of the driver's record cache (its group captioned with the engine's debug line) beside the
// driver command panel, the engine's lamp table with its lamp commands and the driver's
// diagnostic records with the diagnostics command. The grids are children of the pages they are
// given; a grid is refreshed only while it can be seen.
class TDaliDebugPages final : public QObject {
    Q_OBJECT
public:
    TDaliDebugPages(QWidget* cachePage, QWidget* lampsPage, QWidget* diagPage);
    ~TDaliDebugPages() override;

    void SetTexts(const LanguageDocument* lng);
    // The engine the pages command; null when the dialog has none.
    void Attach(TDALISEARCH* engine);
    void Refresh(TDALISEARCH& engine);

    // Tool buttons of the cache page.
    void dbgMem6ReadBtnClick();
    void dbgMem6WriteBtnClick();
    void dbgRCacheRefreshBtnClick();
    void dbgShowCmdBtnClick();
    // Lamp-table page.
    void dbgLampsPanelDblClick();
    void dbgLampsCmdComboChange(QComboBox* combo, int index);
    // Diagnostics page.
    void DDiagReadDrvDataBtnClick();
    void DDiagCmd1BtnClick();
    void DDiagCmdRstPwrComboChange();
    void DDiagDataGridDblClick(int column);

    QGroupBox* dbgRCacheGroup = nullptr;
    TDaliTextGrid* dbgRCacheGrid = nullptr;
    QPushButton* dbgMem6ReadBtn = nullptr;
    QPushButton* dbgMem6WriteBtn = nullptr;
    QPushButton* dbgRCacheRefreshBtn = nullptr;
    QPushButton* dbgShowCmdBtn = nullptr;
    QPushButton* dbgShowLogBtn = nullptr;
    TDaliDriverCmdPage* dbgCmdPanel = nullptr;

    QWidget* dbgLampsPanel = nullptr;
    QPushButton* dbgLampsRefreshBtn = nullptr;
    QComboBox* dbgLampsGrCombo = nullptr;
    QComboBox* dbgLampsRSCombo = nullptr;
    QComboBox* dbgLampsCSCombo = nullptr;
    TDaliTextGrid* dbgLampsGrid = nullptr;

    QPushButton* DDiagReadDrvDataBtn = nullptr;
    QPushButton* DDiagCmd1Btn = nullptr;
    QComboBox* DDiagCmdRstPwrCombo = nullptr;
    QComboBox* DDiagCmdMeasCombo = nullptr;
    QComboBox* DDiagCmdTestCombo = nullptr;
    QComboBox* DDiagCmdClrCombo = nullptr;
    TDaliTextGrid* DDiagDataGrid = nullptr;

    // The log button: the dialog shows the engine's log beside the pages.
    std::function<void()> OnShowLog;
    // After a lamp command: the dialog redraws its address panel.
    std::function<void()> OnLampsChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCachePage(QWidget* page);
    void BuildLampsPage(QWidget* page);
    void BuildDiagPage(QWidget* page);
    void FillLampCombos();
    void ShowLamps();
    void UpdateLampCombos();

    TDALISEARCH* engine_ = nullptr;
    const LanguageDocument* lng_ = nullptr;
    TDaliGridText texts_;
    std::string cacheCaption_;
};
