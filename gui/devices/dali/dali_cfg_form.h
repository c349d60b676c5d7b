#pragma once
#include <QDialog>

#include <cstdint>
#include <memory>

#include "core/devices/dali/dali_search_view.h"

class LanguageDocument;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class ShapeWidget;
class TDALISEARCH;
class TDaliAddressPanel;
class TDaliDebugPages;
class TDaliGroupsPage;
class TDaliLampPage;
class TDaliRawCmdPage;
class TDaliReportPanel;
class TDaliSearchGroup;
class TQtDaliLampDialogs;
class TTOLKElement;
class TTOLKObject;

// The DALI configuration dialog of one gateway: the search panel that drives the commissioning
// engine (search buttons, progress, the 64 address marks, the reconnect banner and the engine's
// report) over the pages of the groups, the lamp and the developer views. The engine lives from
// the first show to the close; a 200 ms timer steps it. OK stores the lamps in the device.
class TDaliCfgForm final : public QDialog, public IDaliSearchView {
    Q_OBJECT
public:
    TDaliCfgForm(QWidget* owner, TTOLKElement& element, bool online);
    ~TDaliCfgForm() override;

    void setVisible(bool visible) override;
    // Closing in any way lets the engine go after bringing the gateway's driver to rest.
    void done(int result) override;

    // ---- IDaliSearchView ----
    void ShowProgress(const TDaliProgressView& view) override;
    void Log(const std::string& text) override;
    void DrawAddressPanel(TDaliPanelMode mode) override;
    void ShowReport(bool aModal, const std::string& sText, const std::string& sCaption, const std::string& sButton1,
                    const std::string& sButton2, const std::string& sButton3) override;

    // One step of the engine and the refresh of the panel (the timer's handler).
    void AutomatTimerTimer();
    void UpdateControls();
    void SearchBtnClick(int32_t tag);
    void DrvReopenBtnClick();
    void OKButtonClick();
    void BtnsPanelDblClick();

    // The engine while the dialog is open; null before the show and after the close.
    TDALISEARCH* DaliSearch() const { return DaliSearch_.get(); }

    TTOLKElement* Prvek;
    bool Online;
    TTOLKObject* DaliACObject = nullptr;

    QFrame* SensPanel = nullptr;
    TDaliSearchGroup* SearchGroup = nullptr;
    QProgressBar* SearchProgress = nullptr;
    QLabel* SearchProgressLAbel = nullptr;
    TDaliAddressPanel* SearchAddrUsedPanel = nullptr;
    QWidget* DrvReopenPanel = nullptr;
    QLabel* DrvReopenLabel = nullptr;
    QPushButton* DrvReopenBtn = nullptr;
    QLabel* DebugStateLabel = nullptr;
    QLabel* DbgDaliACState = nullptr;
    QLabel* DbgPerVarChangedLabel = nullptr;
    QWidget* StredPanel = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsGroups = nullptr;
    TDaliGroupsPage* GroupsPage = nullptr;
    QWidget* tsSvetlo = nullptr;
    TDaliLampPage* LampPage = nullptr;
    QWidget* tsDaliCmd = nullptr;
    TDaliRawCmdPage* RawCmdPage = nullptr;
    QWidget* tsDbgRCache = nullptr;
    QWidget* tsDbgLamps = nullptr;
    QWidget* tsDaliDiag = nullptr;
    QPlainTextEdit* logMemo = nullptr;
    // The grids of the developer pages (record cache, lamp table, diagnostics).
    std::unique_ptr<TDaliDebugPages> DebugPages;
    QLabel* ZkratkyLAbel = nullptr;
    QWidget* BtnsPanel = nullptr;
    QPushButton* OKButton = nullptr;
    TDaliReportPanel* SearchMsgPanel = nullptr;
    QTimer* AutomatTimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSearchPanel();
    void BuildPages();
    void FormShow();
    void FillTexts();
    void ShowDebugLines();
    void ShowLogMemo();
    void FormClose();
    int32_t AddPage(QWidget*& page, const char* name);
    const LanguageDocument* Lng() const;

    std::unique_ptr<TDALISEARCH> DaliSearch_;
    std::unique_ptr<TQtDaliLampDialogs> lampDialogs_;
    bool shown_ = false;
    bool closing_ = false;
    // The engine's tick runs until the close stops it before the driver's stop command.
    bool engineTickOn_ = false;
    bool busyCursor_ = false;
};

// Opens the DALI configuration of the device, modally, owned by `owner`; offline without the
// search panel and everything that sends. Its modal result (mrOk or mrCancel).
int32_t ShowDaliCfgDialog(TTOLKElement& Prvek, QWidget* AOwner, bool Online);
