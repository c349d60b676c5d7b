#pragma once
#include <QTabWidget>

class QTreeView;
class TCommPage;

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
    QTreeView* SearchTreeView() const { return searchTree_; }

private:
    QWidget* AddPage(const char* name, const char* captionKey);

    QWidget* searchTab_ = nullptr;
    QWidget* infoTab_ = nullptr;
    QWidget* vazbyTab_ = nullptr;
    QWidget* devCopyTab_ = nullptr;
    QWidget* dosahTab_ = nullptr;
    TCommPage* komTab_ = nullptr;
    QTreeView* searchTree_ = nullptr;
};
