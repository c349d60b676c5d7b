#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali/dali_old_channels.h"

class LanguageDocument;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDaliOldEngine;
class TTOLKElement;
struct TDaliProgressView;

// The older DALI dialog of a radio-to-DALI gateway of the dimmer family: the search panel (three
// search modes, Start, Stop, progress) over the groups page (unassigned lamps and the lists of the
// four channels' groups with their add and remove buttons, a small ON/OFF panel on the selected
// lamp, Write and Discard of group changes) and the lamp page (tree of the interface, groups and
// lamps; parameter grid with its query, store and preset buttons; level tools and a menu). Its step
// engine runs on a 400 ms timer; OK stores the lamps into the element's lamp cache. The groups page
// lives in dali_cfg_form_old_groups.cpp, the lamp page in dali_cfg_form_old_lamps.cpp.
class TDaliCfgFormOld final : public QDialog {
    Q_OBJECT
public:
    TDaliCfgFormOld(QWidget* owner, TTOLKElement& element, bool online);
    ~TDaliCfgFormOld() override;

    void setVisible(bool visible) override;
    // Every close while online sends the state report and waits for the gateway first.
    void done(int result) override;

    // ---- handlers ----
    void AutomatTimerTimer();
    void SearchStartBtnClick();
    void SearchStopBtnClick();
    void WritechangesBtnClick();
    void EraseChangesBtnClick();
    void EraseLostLampsBtnClick();
    void ShortBtnClick(int32_t tag);
    void GroupXListDblClick(int32_t list);
    void GroupXLabelDblClick();
    void BtnsPanelDblClick();
    void OKButtonClick();
    void LampEditReadStateButtonClick();
    // The Query, Store and preset buttons of the parameter grid, each with its Tag.
    enum class TValueButton { Query, Store, Preset };
    void LampEditUniButtonClick(TValueButton kind, int32_t tag);
    void LampEditAPCXButtonClick(int32_t tag);
    void LampEditResetPMNUClick();
    void LampEditSetCurveLinPMNUClick(bool linear);
    void LampEditStateGridDblClick(int row);

    void UpdateGroupLists();
    void UpdateLampTree();
    void UpdateButtons();
    void FillLampStateGrid();
    // The lamp (false) or the group, 16 for broadcast (true), selected on the lamp page; -1 none.
    int32_t SelectedLampIndex(bool groupWanted) const;

    TDaliOldEngine& Engine() { return *engine_; }

    TTOLKElement* Prvek;
    bool Online;
    std::array<int32_t, kDaliOldChannels> ChannelDA{};

    // Search panel.
    QFrame* SearchPanel = nullptr;
    QGroupBox* SearchGroup = nullptr;
    QRadioButton* SearchShortRadio = nullptr;
    QRadioButton* SearchNewRadio = nullptr;
    QRadioButton* SearchAllRadio = nullptr;
    QCheckBox* SearchWithDrawBox = nullptr;
    QPushButton* SearchStartBtn = nullptr;
    QPushButton* SearchStopBtn = nullptr;
    QProgressBar* SearchProgress = nullptr;
    QLabel* SearchProgressLabel = nullptr;
    QLabel* DebugStateLabel = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget* tsGroup = nullptr;
    QWidget* tsLamp = nullptr;
    QWidget* tsDaliCmd = nullptr;

    // Groups page: list 0..3 the channels, list 4 the unassigned lamps.
    static constexpr int kLists = kDaliOldChannels + 1;
    std::array<QLabel*, kLists> GroupLabels{};
    std::array<QListWidget*, kLists> GroupLists{};
    std::array<QToolButton*, kDaliOldChannels> AddButtons{};
    std::array<QToolButton*, kDaliOldChannels> RemoveButtons{};
    QPushButton* WritechangesBtn = nullptr;
    QPushButton* EraseChangesBtn = nullptr;
    QPushButton* EraseLostLampsBtn = nullptr;
    QWidget* ShortPanel = nullptr;
    QPushButton* LampOnBtn = nullptr;
    QPushButton* LampOffBtn = nullptr;

    // Lamp page.
    QLabel* LampTreeLabel = nullptr;
    QTreeWidget* LampEditTree = nullptr;
    QGroupBox* LampParamGroup = nullptr;
    QTableWidget* LampEditStateGrid = nullptr;
    QPushButton* LampEditQueryButton = nullptr;
    QPushButton* LampEditStoreButton = nullptr;
    std::array<QPushButton*, 4> LampEditPresetButtons{};
    QPushButton* LampEditReadStateButton = nullptr;
    std::vector<QToolButton*> LampEditLevelTools;
    QToolButton* LampEditReadAllToolButton = nullptr;
    QToolButton* LampEditMenuButton = nullptr;
    QMenu* LampEditMenu = nullptr;
    QAction* LampEditResetPMNU = nullptr;
    QAction* LampEditSavePersistPMNU = nullptr;
    QAction* LampEditSetCurveLogPMNU = nullptr;
    QAction* LampEditSetCurveLinPMNU = nullptr;

    // Command page.
    QPlainTextEdit* logMemo = nullptr;
    QCheckBox* LogBox = nullptr;

    QWidget* BtnsPanel = nullptr;
    QPushButton* OKButton = nullptr;
    QTimer* AutomatTimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSearchPanel();
    void BuildGroupsPage();
    void BuildLampPage();
    void BuildCommandPage();
    void FormShow();
    void FillTexts();
    void FillGroupTexts();
    void FillLampTexts();
    void FormClose();
    void ShowProgress(const TDaliProgressView& view);
    void Log(const std::string& text);
    void StepDone(const std::string& debugText);
    // The list an installer works in: the focused one, else the last used; -1 none.
    int32_t ActiveList() const;
    int32_t SelectedLampOf(int32_t list) const;
    void PlaceShortPanel(bool allowed);
    void SelectLampNode(QTreeWidgetItem* node);
    void LampEditStateGridSelectCell(int row);
    void UpdateLampPageButtons();
    QString AskText(const QString& title, const QString& prompt, const QString& text, bool& ok);
    const LanguageDocument* Lng() const;

    std::unique_ptr<TDaliOldEngine> engine_;
    std::array<std::string, kDaliOldChannels> channelNames_;
    int32_t lastList_ = -1;
    // The address byte of the selected lamp-page node; -1 none.
    int32_t selectedNode_ = -1;
    bool shown_ = false;
    bool closing_ = false;
    bool busyCursor_ = false;
};

// Opens the older DALI dialog of the device, modally, owned by `AOwner`; offline without the
// search panel and without sending. Its modal result (mrOk or mrCancel).
int32_t ShowDaliCfgDialogOld(TTOLKElement& Prvek, QWidget* AOwner, bool Online);
