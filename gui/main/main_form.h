#pragma once
#include <QIcon>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QSplitter;
struct TMainControls;
class QTimer;
class TCommPage;
class TDebugLine;
class TFileProcessPanel;
class TMainActions;
class TMainMenuCommands;
class TMainFormShell;
class TMainTrees;
class TMainStatusBar;
class TMainWindowCore;
class TLinksView;
class TLogView;
class TLogViewCore;
class TRadioRange;
class TRadioRangeView;
class TMiddlePages;
class TRF868ComKernel;
class TRF868SnifferKernel;
class TTOLKKernel;
class TTreesPanel;
class TTxRecGrid;
class TWorkPanel;

// The main window of the program: a shell around the window core that owns one widget per
// view and runs the core's timers.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // False when the language could not be loaded: the window then holds nothing.
    bool IsBuilt() const { return built_; }
    // Everything of the window that is not drawing (null when the window holds nothing).
    TMainWindowCore* Core() const { return core_.get(); }
    // The communication kernel of the transceiver, the message layer on it and the
    // command-session kernel on the layer.
    TRF868ComKernel* ComKernel() const;
    TRF868SnifferKernel* SnifferKernel() const;
    TTOLKKernel* TolkKernel() const;

    TMainActions* Actions() const { return actions_; }
    // The commands of the menus and toolbar, and the windows they open.
    TMainMenuCommands* MenuCommands() const { return menuCommands_; }
    TMainStatusBar* StatusPanels() const { return statusBar_; }
    TTreesPanel* LeftTreesPanel() const { return leftPanel_; }
    TTreesPanel* RightTreesPanel() const { return rightPanel_; }
    TMiddlePages* MiddlePageControl() const { return middle_; }
    // The message log and radio range views (the tree popup's range commands reach the latter).
    TLogView* LogView() const { return logView_; }
    // The message filter dialog registers itself on the log view's core (SetFilterFormPort).
    TLogViewCore* LogViewCore() const { return logCore_.get(); }
    TRadioRange* RadioRange() const { return range_.get(); }
    TRadioRangeView* RadioRangeView() const { return rangeView_; }
    TDebugLine* DebugLine() const { return debugLine_; }
    // The four device trees wired to the core.
    TMainTrees* Trees() const { return trees_.get(); }
    TWorkPanel* WorkPanel() const { return workPanel_; }
    // The link grids of the device-copy page (the page is never shown).
    TTxRecGrid* DevCopyLinksInGrid() const { return devCopyLinksIn_; }
    TTxRecGrid* DevCopyLinksOutGrid() const { return devCopyLinksOut_; }

    // Puts the language texts on the window's captions, hints and headings and rebuilds the
    // manuals of the Help menu; at first show and after a forced language.
    // At first show the log keeps its fixed headings; a forced language gives it the language's.
    void LngTextsUpdate(bool firstShow = false);

    // Applies the actions' rules to the window's state now.
    void UpdateActions();
    // The toolbar, work panel and developer line as the core wants them, and the actions'
    // rules (main_form_controls.cpp).
    void ApplyControls(const TMainControls& controls);
    // A line of the raw transceiver traffic.
    void AddTrafficLine(const std::string& line);

    // ---- project files (main_form_files.cpp) ----
    TFileProcessPanel* FileProcessPanel() const { return fileProcessPanel_; }
    // The recent-file items show these names (entry 1 first).
    void SetRecentFileCaptions(const std::array<std::string, 10>& names);
    // Hides the three main trees, or shows those of the view mode.
    void SetTreesVisible(bool visible, int32_t viewMode);

signals:
    // The window was closed and its settings written.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Files dropped from the desktop: project files are offered for opening.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildLayout();
    void WireCommands();
    void CreateTimers();
    void FirstShow();
    // Widths between the core's settings and the widgets.
    void ApplyLayout();
    void StoreLayout();
    // Tree panels without a stored width fit the captions of their trees.
    void FitTreePanels();
    // The user changed the middle page: the view follows it.
    void MiddlePageControlChange();
    void WireLinksView();
    void WireLogAndRangeViews();
    void BuildDevCopyGrids();
    void TolkKernelTick();
    // The developer line's choice and the toolbar's double-click reach the core.
    void WireControls();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The file commands on their actions and the progress panel (main_form_files.cpp).
    void WireProjectFiles();

    bool built_ = false;
    bool shownOnce_ = false;
    bool closed_ = false;
    TMainStatusBar* statusBar_ = nullptr;
    std::unique_ptr<TMainFormShell> shell_;
    std::unique_ptr<TMainWindowCore> core_;
    TMainActions* actions_ = nullptr;
    TMainMenuCommands* menuCommands_ = nullptr;
    TWorkPanel* workPanel_ = nullptr;
    TTreesPanel* leftPanel_ = nullptr;
    TTreesPanel* rightPanel_ = nullptr;
    QSplitter* leftSplitter_ = nullptr;
    QSplitter* rightSplitter_ = nullptr;
    TMiddlePages* middle_ = nullptr;
    TLinksView* linksView_ = nullptr;
    TTxRecGrid* devCopyLinksIn_ = nullptr;
    TTxRecGrid* devCopyLinksOut_ = nullptr;
    std::unique_ptr<TLogViewCore> logCore_;
    TLogView* logView_ = nullptr;
    std::unique_ptr<TRadioRange> range_;
    TRadioRangeView* rangeView_ = nullptr;
    std::unique_ptr<TMainTrees> trees_;
    TDebugLine* debugLine_ = nullptr;
    TFileProcessPanel* fileProcessPanel_ = nullptr;
    // The kernels' clocks: communication kernel and message layer 10 ms, session kernel 200 ms
    // (or the interval it asks for); the window's refresh and element-processing timers 100 ms.
    QTimer* comKernelTimer_ = nullptr;
    QTimer* snifferTimer_ = nullptr;
    QTimer* tolkTimer_ = nullptr;
    QTimer* refreshTimer_ = nullptr;
    QTimer* elementsTimer_ = nullptr;
    // The toolbar pictures the core names by number: save 2 and (autosave due) 13, connect 9
    // and disconnect 8; the numbers shown now.
    QIcon saveIcon_;
    QIcon saveDueIcon_;
    QIcon connectIcon_;
    QIcon disconnectIcon_;
    int shownSaveImage_ = 2;
    int shownConnectImage_ = 9;
};
