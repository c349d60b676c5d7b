#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_grid_editing.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_modbus_view.h"
#include "core/devices/gateways/gatix_setup_frame.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QProgressBar;
class QResizeEvent;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QTextBrowser;
class QTimer;
class QToolButton;
class TModbusCombo;
class TPCBDebugPanel;
class TTOLKElementPCB;

// The setup dialog of the IP gateway: it talks to the gateway itself over Modbus TCP. The
// session does the traffic step by step from the dialog's timer, so the window keeps
// painting; while an operation runs the controls that could start another are disabled,
// the progress bar moves, and every operation ends with the controls enabled again.
// The object pages hang on the frame as TPCBSetupPage (PCBSetupPageFactories()).
class TPCBSetupForm final : public QDialog, public IGatixModbusView {
    Q_OBJECT
public:
    // The pages after the introduction come from the factories, in tab order.
    TPCBSetupForm(QWidget* owner, TTOLKElementPCB& element,
                  const std::vector<TPCBSetupPageFactory>& pageFactories = PCBSetupPageFactories());
    ~TPCBSetupForm() override;

    void setVisible(bool visible) override;
    // Closing is refused while an operation runs (its end enables OK and Cancel again).
    void reject() override;

    // --- the frame's operations ---
    void FormShow();
    void EnableModbusControls(bool Enable) override;
    void UpdateModbusTabs();
    // Either mode radio button: the pages, groups and key-grid columns of the mode chosen.
    void ZevAvirovRadioButtonClick();
    // Shows, extends, refreshes (-1) or clears (0) the pending-change mark; whether it is shown.
    bool SetModbusChangeMarkShown(int32_t Bits);

    // --- what the session shows ---
    void AddLogLine(const std::string& line) override;
    void ShowProgress(int32_t position, int32_t max, GatixProgressState state) override;
    void ShowMessage(const std::string& text) override;
    void AppVariantChanged() override;
    void ShowModbusRFID(const GatixRFIDView& view) override;
    void ShowBattery(const GatixBatteryView& view) override;
    void ShowAppRunState(const GatixRunStateView& view) override;
    void UpdateRTCView(int32_t mode) override;
    void OperationDone(const GatixModbusResult& result) override;
    bool GridsToModbusTemp() override;
    void ModbusTempToGrids() override;
    void SetModbusChangeMark(int32_t Bits) override { SetModbusChangeMarkShown(Bits); }
    void SelectSearchMode(int32_t itemIndex) override;

    // --- editing in the grids: one in-grid list for the whole dialog ---
    // What a grid of a page does with the in-grid list, the keys and the copy menu.
    struct ModbusGridHooks {
        // The grid's double click (and F2, F4, Insert, keypad "+" and "-"): fills the list
        // (SetModbusComboItems) and opens it (ShowModbusCombo).
        std::function<void()> DblClick;
        // A choice from the list; without it the item's text becomes the current cell's text.
        std::function<void(const GatixListItem&)> Commit;
        // A right button press selects the cell under the mouse.
        bool RightClickSelects = false;
        // The grid offers the copy menu of the page shown.
        bool CopyMenu = false;
    };
    void RegisterModbusGrid(QTableWidget* grid, ModbusGridHooks hooks);
    // The pending step a key left for the next opening of the list, reset to 0.
    int32_t TakeModbusStep();
    void SetModbusComboItems(const std::vector<GatixListItem>& items);
    // Opens the list over the cell (table row and column; below 0 the current ones), the
    // item preselected by the cell's object (its Qt::UserRole) or by its text, and stepped.
    void ShowModbusCombo(QTableWidget* Grid, int ACol, int ARow, bool ByObject, bool DropDown, int32_t Step,
                         int32_t MinIndex);
    void ModbusComboCloseUp();
    // Fills the copy menu for the page shown.
    void GridExportIDPopupMenuPopup();
    // A data panel's writes, one register each, and the read after them, run as an
    // operation; `done` gets the outcome when it has ended. False while another runs.
    bool StartDataAccess(std::vector<std::pair<int32_t, uint16_t>> writes, int32_t Start, int32_t Count,
                         std::function<void(const GatixDataAccess&)> done);
    // A page's own operation, which `start` starts on the session; `done` runs when it has
    // ended. False (nothing started) while another runs.
    bool StartPageOperation(const std::function<bool()>& start, std::function<void()> done);

    // The edited element and the connection to its gateway.
    TTOLKElementPCB* Prvek;
    GatixModbusSession Session;
    bool ChangeLabels = false;
    GatixChangeMark ModbusChangeMark;
    const std::vector<TPCBSetupPage*>& Pages() const { return pages_; }
    // Starts the IP-device discovery program, detached; false when it could not be started.
    std::function<bool(const std::string& path)> StartProgram;

    // --- controls ---
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsUvod = nullptr;
    QRadioButton* ZevAvirovRadioButton = nullptr;
    QRadioButton* ModbusRadioButton = nullptr;
    QGroupBox* ModbusCommGroup = nullptr;
    QLabel* ModbusIPAddressLabel = nullptr;
    QLineEdit* ModbusIPAddressEdit = nullptr;
    QLabel* ModbusUnitIDLabel = nullptr;
    QLineEdit* ModbusUnitIDEdit = nullptr;
    QProgressBar* ModbusProgress = nullptr;
    QPushButton* ModbusIPSetupButton = nullptr;
    QPushButton* ModbusUIDSetButton = nullptr;
    QPushButton* ModbusCheckReadButton = nullptr;
    QGroupBox* ModbusAppSetupGroup = nullptr;
    QLabel* ModbusVariantLabelLabel = nullptr;
    QLabel* ModbusVariantLabel = nullptr;
    QLabel* ModbusVersionLabelLabel = nullptr;
    QLabel* ModbusVersionLabel = nullptr;
    QLabel* ModbusRFIDLabelLabel = nullptr;
    QLabel* ModbusRFIDLabel = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QLabel* RTCLabel = nullptr;
    QDateTimeEdit* RTCPicker = nullptr;
    QToolButton* RTCReadButton = nullptr;
    QPushButton* RTCResetButton = nullptr;
    QLabel* RTCDeltaLabel = nullptr;
    QLabel* BattLevelImage = nullptr;
    QToolButton* ModbusResetRFBtn = nullptr;
    QComboBox* VirtualConnectCombo = nullptr;
    QTabWidget* ModbusInfoPageControl = nullptr;
    QWidget* tsImgDesc = nullptr;
    QLabel* ModbusAppImage = nullptr;
    QPlainTextEdit* ModbusAppMemo = nullptr;
    QWidget* tsModbusRegMap = nullptr;
    QTextBrowser* ModbusBrowser = nullptr;
    QWidget* tsLogMemo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TPCBDebugPanel* ModbusDebugPanel = nullptr;
    QWidget* ButtonBar = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ModbusReadButton = nullptr;
    QPushButton* ModbusWriteButton = nullptr;
    QCheckBox* DayPlanReadWriteCheck = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QComboBox* AdvanceCombo = nullptr;
    QPushButton* ModbusCheckReadButton2 = nullptr;
    QFrame* ModbusUnlockPanel = nullptr;
    QLabel* ModbusUnlockImage = nullptr;
    QFrame* ModbusChangePanel = nullptr;
    TModbusCombo* ModbusCombo = nullptr;
    QTableWidget* ActiveModbusGrid = nullptr;
    // Step of the next opening of the list: 0, +1 or -1.
    int32_t ActiveModbusChangeMBAddr = 0;
    QMenu* GridExportIDPopupMenu = nullptr;
    QAction* GridExportIDPopup = nullptr;
    QAction* GridExportIDdecPopup = nullptr;
    QAction* GridExportCODEPopup = nullptr;
    // Runs the session's steps while an operation is under way.
    QTimer* ModbusTickTimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The pages of a newly loaded application may widen the window past the screen's edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The handler whose operation runs (what follows its end).
    enum class Running { None, Check, Read, Write, RTCRead, RTCReset, Debug, Data, UIDSet };

    void BuildIntroPage();
    QWidget* BuildCommGroup();
    QWidget* BuildAppSetupGroup();
    QWidget* BuildInfoPages();
    void BuildButtonBar();
    void BuildPages(const std::vector<TPCBSetupPageFactory>& pageFactories);
    void SetFrameTexts();

    void LabelEditChange() { ChangeLabels = true; }
    void OKButtonClick();
    void ModbusCheckReadButtonClick();
    void ModbusReadButtonClick();
    void ModbusWriteButtonClick();
    void RTCReadButtonClick();
    void RTCResetButtonClick();
    void ModbusDebugWriteBtnClick(QObject* sender);
    void ModbusUIDSetButtonClick();
    void ModbusIPSetupButtonClick();
    void ModbusCommGroupDblClick();
    void Memo1DblClick();
    void PageControl1Change(int index);
    // The service actions: the button gives way to their list (and the simulated gateways'
    // list, with the developer functions); a choice runs on the image.
    void AdvanceBitBtnClick();
    void AdvanceComboChange();
    void VirtualConnectComboChange();

    // Hands the edits to the session, starts the operation and the ticking; false (nothing
    // started) while another operation runs.
    bool Start(Running what, const std::function<bool()>& start);
    void TakeEdits();
    // The element's stored configuration into the session and the edits (when shown).
    void LoadStoredConfig();
    void ShowRTCView();
    void PlaceModbusChangePanel();
    // The check, Read and Write in the button bar, as the mode and the checks so far allow.
    void ShowModbusButtons();
    // Keeps the whole window, its title bar first, on the screen it opens on.
    void KeepOnScreen();
    void BuildGridEditing();
    // Key release and right press in the registered grids; true when taken.
    bool ModbusGridEvent(QObject* watched, QEvent* event);
    void ModbusGridKeyUp(QTableWidget* grid, const QKeyEvent& key);
    void ModbusGridMouseDown(QTableWidget* grid, const QMouseEvent& mouse);

    std::vector<TPCBSetupPage*> pages_;  // owned by their tabs
    std::vector<std::pair<QTableWidget*, ModbusGridHooks>> modbusGrids_;
    std::vector<GatixListItem> comboItems_;
    std::function<void()> dataDone_;
    Running running_ = Running::None;
    bool shown_ = false;
    // A connection check has reached the gateway: Read and Write take the check's place.
    bool modbusReached_ = false;
};
