#pragma once
#include <QMenu>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/workspace/links_view_rules.h"

class TTOLKTxRec;

// The links view's popup menu. Each action item carries its link action bit as data; the flag
// set given at opening (the menu's tag) decides which items show.
class TLinksPopupMenu final : public QMenu {
    Q_OBJECT
public:
    explicit TLinksPopupMenu(QWidget* parent);

    // Captions, visibility and check marks for a tag. record: the record of the current grid
    // row, for the settings' check marks. Items that run a link action stay disabled while
    // actionsConnected is false.
    void Prepare(int32_t tag, const TTOLKTxRec* record, bool actionsConnected);
    int32_t Tag() const { return tag_; }
    QAction* Item(TLinksPopupItem item) const;

    // An action item was chosen (its action bit), a record flag toggled, a local function
    // block chosen (its ID).
    std::function<void(uint32_t action)> OnAction;
    std::function<void(TLinksRecordFlag flag)> OnToggle;
    std::function<void(uint32_t lfbID)> OnLocal;

private:
    struct TEntry {
        TLinksPopupItem item;
        QAction* action;
        const char* key;  // caption key, null for a fixed caption
    };
    QAction* Add(QMenu& menu, TLinksPopupItem item, const char* name, const char* key, uint32_t tag);

    std::vector<TEntry> entries_;
    QMenu* settings_ = nullptr;
    QMenu* local_ = nullptr;
    int32_t tag_ = 0;
};
