#pragma once
#include <QPointer>
#include <QWidget>

#include <memory>

#include "core/workspace/ident_form_port.h"
#include "core/workspace/ident_table.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTimer;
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
    // One refresh step: names, grid, status and layout.
    void RefreshStep();
    void SelectTopRow();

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
    QMenu* IdentConfigPopup = nullptr;
    QTimer* IdentRefreshTimer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillGrid();
    void UpdateStatus();
    void UpdateLayout();
    void UpdateButtons();
    void SelectCurrentInTree();
    void ClearCurrent();
    void BuildConfigPopup();

    TIdentTable& table_;
    TMainWindowCore& core_;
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
