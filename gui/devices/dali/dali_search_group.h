#pragma once
#include <QGroupBox>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/devices/dali/dali_search_controls.h"

class LanguageDocument;
class QAction;
class QMenu;
class QPushButton;
class QVBoxLayout;

// The search group of the DALI configuration dialog: the search buttons, which carry the engine's
// action codes as Tags, and their twins in the advance menu. The three re-addressing buttons get
// their captions and Tags once, by the gateway's driver; the rest follows the search panel's look.
class TDaliSearchGroup final : public QGroupBox {
    Q_OBJECT
public:
    explicit TDaliSearchGroup(QWidget* parent);

    // Captions and hints; the variable buttons and their twins by the driver's address cache.
    void SetTexts(const LanguageDocument* lng, bool withAddressCache);
    bool TextsSet() const { return textsSet_; }
    // The address-cache answer the variable buttons were set up by.
    bool WithAddressCache() const { return withAddressCache_; }
    // Shows and enables every button and menu item as the look says.
    void Apply(const TDaliSearchLook& look);
    // Opens the advance menu below its button; the developer submenu only when offered.
    void ShowAdvanceMenu(bool developerItems);
    // The group's column below the row of buttons, for the progress, the marks and the banner.
    QVBoxLayout* Body() const { return body_; }

    // A button or menu item with its Tag was chosen.
    std::function<void(int32_t tag)> OnAction;

    QPushButton* SearchSABtn = nullptr;
    QPushButton* searchWritechangesBtn = nullptr;
    QPushButton* SearchNewBtn = nullptr;
    QPushButton* SearchEraseChangesBtn = nullptr;
    QPushButton* SearchAllBtn = nullptr;
    QPushButton* SearchRepareGroupBtn = nullptr;
    QPushButton* SearchEraseLostLampsBtn = nullptr;
    QPushButton* SearchUnlockBtn = nullptr;
    QPushButton* SearchLockBtn = nullptr;
    QPushButton* SearchStopBtn = nullptr;
    QPushButton* SearchAdvanceBtn = nullptr;

    QMenu* SearchAdvancePopupMenu = nullptr;
    QAction* SearchLockMenu = nullptr;
    QAction* SearchUnlockMenu = nullptr;
    QAction* searchSAmenu = nullptr;
    QAction* searchNewMenu = nullptr;
    QAction* SearchAllMenu = nullptr;
    QAction* SearchEraseLostMenu = nullptr;
    QAction* searchRepareGroupMenu = nullptr;
    QMenu* SearchBetaSubMenu = nullptr;
    QAction* SearchReadDiagMenu = nullptr;

private:
    QPushButton* AddButton(const char* name, int32_t tag);
    QAction* AddItem(QMenu* menu, const char* name, int32_t tag);
    QVBoxLayout* body_ = nullptr;
    std::vector<QPushButton*> buttons_;
    std::vector<QAction*> items_;
    bool textsSet_ = false;
    bool withAddressCache_ = false;
};
