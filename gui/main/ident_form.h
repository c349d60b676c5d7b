#pragma once
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/workspace/ident_form_port.h"
#include "core/workspace/ident_settings.h"
#include "core/workspace/ident_table.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTimer;
class TDeviceTreeView;
class TMainWindowCore;

// The listening window that identifies transmitters on site: a live table of the
// transmitters heard, refreshed every 200 ms. Non-modal, on top, at most one.
class TIdentForm : public QWidget {
    Q_OBJECT
public:
    TIdentForm(TIdentTable& table, TMainWindowCore& core, QWidget* parent);
    ~TIdentForm() override;

    // The transmitter ID of the grid's current row, 0 when none.
    int32_t CurrentDevID() const;
    // One refresh step: names, grid, status, signal grid and layout.
    void RefreshStep();
    void SelectTopRow();
    // The add button's work: the grid dropped onto the left tree when it shows, else onto
    // the project tree, as a user's drag would drop it.
    void AddCurrentToTree();
    // Whether a drag from source (a device tree) may drop here, and with drop the drop.
    bool TreeDrop(QObject* source, bool drop);
    // The hint of a grid cell: its whole text when the column cuts it, else empty.
    QString CellHint(int row, int col) const;
    // The options the window keeps in the settings file.
    const TIdentSettings& Settings() const { return settings_; }

    // A tree entry dropped on the window, or a transmitter typed by its ID: the object
    // joins the table (set by the main window's side).
    std::function<void(TTOLKObject*)> OnAddObject;

    QLabel* IdentHeaderLabel = nullptr;
    QProgressBar* IdentHeaderProgress = nullptr;
    QLabel* IdentFiltrLabel = nullptr;
    QTabBar* IdentFiltrTabControl = nullptr;
    QPushButton* IdentAdvanceButton = nullptr;
    QWidget* IdentTopPanel = nullptr;
    QTableWidget* IdentGrid = nullptr;
    QWidget* IdentInfoTopPanel = nullptr;
    QPushButton* IdentInfoLeftButton = nullptr;
    QPushButton* IdentInfoAddButton = nullptr;
    QPushButton* IdentInfoDeleteButton = nullptr;
    QGroupBox* IdentInfoGroup = nullptr;
    QWidget* IdentInfoBottonPanel = nullptr;
    QLabel* IdentInfoText = nullptr;
    QGroupBox* IdentRssiGroup = nullptr;
    QTableWidget* IdentRssiGrid = nullptr;
    QMenu* IdentConfigPopup = nullptr;
    QAction* IdentPopupAddTx = nullptr;
    QMenu* IdentPopupSizeMenu = nullptr;
    QTimer* IdentRefreshTimer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGrid();
    void FillRssiGrid();
    void UpdateStatus();
    void UpdateLayout();
    void SelectCurrentInTree();
    void ClearCurrent();
    void AddTxByID();
    void BuildGrid();
    void BuildLowerPanels();
    void BuildConfigPopup();
    void ConfigPopupShow();
    bool GridMouse(QEvent* event);
    bool GridToolTip(QEvent* event);
    TIdentRec* CurrentEntry() const;

    TIdentTable& table_;
    TMainWindowCore& core_;
    TIdentSettings settings_;
    QPoint dragStart_;
    bool dragArmed_ = false;
    bool filling_ = false;
};

// The main window's side of the identification window: owns the table, which outlives
// the window, and opens, feeds and closes the window.
class TQtIdentFormPort final : public IIdentFormPort {
public:
    TQtIdentFormPort(TMainWindowCore& core, QWidget* mainForm);
    ~TQtIdentFormPort() override;

    void CloseIdentForm() override;
    void ShowIdentForm(TTOLKObject* object, int32_t flags) override;
    int32_t IdentFormSelectedID() const override;
    bool IdentFormActive() const override;
    bool IdentFormOpenedFromTree() const override;
    void IdentFormAddMessage(TTOLKMessage& message, TTOLKObject* object, int32_t flags) override;

    TIdentForm* Form() const { return form_; }
    TIdentTable& Table() { return *table_; }

private:
    TMainWindowCore& core_;
    QWidget* mainForm_;
    std::unique_ptr<TIdentTable> table_;
    QPointer<TIdentForm> form_;
    bool openedFromTree_ = false;
};
