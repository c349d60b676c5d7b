#pragma once
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>

#include <cstdint>

class TCommPage;
class TDeviceTreeView;

// The middle page control: search and listening (with the search tree), info, links, device
// copy (never shown), radio range and communication. The views fill their pages.
class TMiddlePages final : public QTabWidget {
    Q_OBJECT
public:
    explicit TMiddlePages(QWidget* parent = nullptr);

    QWidget* SearchTab() const { return searchTab_; }
    QWidget* InfoTab() const { return infoTab_; }
    QWidget* VazbyTab() const { return vazbyTab_; }
    QWidget* DevCopyTab() const { return devCopyTab_; }
    QWidget* DosahTab() const { return dosahTab_; }
    TCommPage* KomTab() const { return komTab_; }
    TDeviceTreeView* SearchTreeView() const { return searchTree_; }
    // The view mode of a page (info 1, links 2, communication 7, search 8, radio range 9,
    // device copy 10; 0 for none) and the page of a view mode.
    int32_t PageMode(const QWidget* page) const;
    QWidget* PageOfMode(int32_t mode) const;

    // The info page holds the left trees panel while the info view shows, so that the project
    // tree with its info columns fills the page; given back, the panel takes its place in its
    // splitter again with the width it had there.
    void HoldTreesPanel(QWidget& panel, bool hold);
    bool HoldsTreesPanel() const { return held_ != nullptr; }
    // The panel's width in its splitter, remembered while the info page holds it.
    int HeldTreesPanelWidth() const { return heldWidth_; }
    void SetHeldTreesPanelWidth(int width);

private:
    QWidget* AddPage(const char* name, const char* captionKey);

    QWidget* searchTab_ = nullptr;
    QWidget* infoTab_ = nullptr;
    QWidget* vazbyTab_ = nullptr;
    QWidget* devCopyTab_ = nullptr;
    QWidget* dosahTab_ = nullptr;
    TCommPage* komTab_ = nullptr;
    TDeviceTreeView* searchTree_ = nullptr;
    QWidget* held_ = nullptr;
    QPointer<QSplitter> heldSplitter_;
    int heldIndex_ = 0;
    int heldWidth_ = 210;
};
