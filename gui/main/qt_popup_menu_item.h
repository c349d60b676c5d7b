#pragma once
#include <QPointer>

#include "core/model/popup_obj_cmd.h"

class QAction;

// A menu entry of the object context menu as the popup commands update it.
class QtPopupMenuItem final : public IPopupMenuItem {
public:
    explicit QtPopupMenuItem(QAction* action);
    void SetCaption(const std::string& caption) override;
    void SetVisible(bool visible) override;

private:
    QPointer<QAction> action_;  // the menu owns the action
};
