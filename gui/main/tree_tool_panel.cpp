/*
 * Builds the strip above a device tree: a clickable mark and a tool bar whose buttons are
 * described by a static table and known by their tags. The tree setups reach a button through a
 * small wrapper found by tag, while a user's click leaves through OnToolClick or OnMasterClick.
 * The panel keeps the wrappers and the last look of the mark; the widgets themselves belong to
 * their Qt parents. The panel's own tag is combined with a button's tag at the click, so it may be
 * set after the buttons are built.
 */
#include "gui/main/tree_tool_panel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "core/model/language.h"
#include "gui/common/bgr_color.h"
#include "gui/common/control_tags.h"

namespace {

constexpr int kFindDepth = 3;
constexpr int kToolIconSize = 20;
// The two separator tags have no row in kTools, so AddTool must test for them before it looks a
// tag up.
constexpr int kSeparatorA = 28;
constexpr int kSeparatorB = 29;

// One tool of the tool bar: the tail of its control name, its hint key and shortcut text, and
// its picture.
struct ToolRow {
    int32_t tag;
    const char* name;
    const char* hintKey;
    const char* keyText;
    QStyle::StandardPixmap glyph;
};

// keyText is only appended to the tool tip; no shortcut is registered from this table.
constexpr ToolRow kTools[] = {
    {ttpStateButton, "StateButton", "TreePanel/StateButton", "     (F5)", QStyle::SP_MessageBoxInformation},
    {ttpSetupButton, "SetupButton", "TreePanel/SetupButton", "     (F6)", QStyle::SP_FileDialogDetailedView},
    {ttpPlaceButton, "PlaceButton", "TreePanel/PlaceButton", "     (F7)", QStyle::SP_DirHomeIcon},
    {ttpFilterButton, "FilterButton", "TreePanel/FilterButton", "     (F8)", QStyle::SP_FileDialogContentsView},
    {ttpTreeSetupButton, "TreeSetupButton", "TreePanel/DeviceGroupButton", "", QStyle::SP_FileDialogListView},
    {ttpSearchButton, "SearchButton", "TreePanel/TreeSearch", "     (Ctrl+F)", QStyle::SP_FileDialogStart},
    {ttpIdentButton, "IdentifiButton", "Listening/TreeToolActionHint", "", QStyle::SP_MediaVolume},
};

// Returns a pointer into the static table, valid for the whole run, or null for a tag without a
// row.
const ToolRow* FindTool(int32_t tag) {
    for (const ToolRow& row : kTools)
        if (row.tag == tag) return &row;
    return nullptr;
}

}  // namespace

QIcon TreeToolIcon(int32_t tag) {
    const ToolRow* row = FindTool(tag);
    return row ? QApplication::style()->standardIcon(row->glyph) : QIcon();
}

// A tool button seen by the tree setups. Its visibility belongs to its action in the tool bar.
class TTreeToolPanel::ButtonControl final : public ITreeToolControl {
public:
    // Both pointers are borrowed: the tool bar owns the button and the action.
    ButtonControl(QToolButton* button, QAction* action) : button_(button), action_(action) {}
    bool Visible() const override { return action_->isVisible(); }
    // Hiding the button directly would not do, because a widget placed in a QToolBar is shown and
    // hidden through the action that addWidget returned.
    void SetVisible(bool visible) override { action_->setVisible(visible); }
    bool Enabled() const override { return button_->isEnabled(); }
    void SetEnabled(bool enabled) override { button_->setEnabled(enabled); }
    bool Down() const override { return button_->isChecked(); }
    void SetDown(bool down) override {
        // setChecked is ignored on a button that is not checkable, so this comes first. From the
        // first call on, a user's click also toggles the button.
        button_->setCheckable(true);
        button_->setChecked(down);
    }
    // Emits clicked, so it takes the same path to OnToolClick as a real click; a disabled button
    // ignores it.
    void Click() override { button_->click(); }
    QToolButton* Button() const { return button_; }

private:
    QToolButton* button_;
    QAction* action_;
};

TTreeToolPanel::TTreeToolPanel(const QString& side, const std::vector<int32_t>& tools, QWidget* parent)
    : QWidget(parent) {
    setObjectName(side + "TreeTopPanel");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    masterPanel_ = new QLabel(this);
    masterPanel_->setObjectName(side + "TreeMasterPanel");
    masterPanel_->setAlignment(Qt::AlignCenter);
    masterPanel_->setMargin(2);
    masterPanel_->setMinimumWidth(40);
    masterPanel_->setAutoFillBackground(true);
    // Stays hidden until SetMasterLook asks for it.
    masterPanel_->hide();
    // The mark switches the links view's direction: it shows itself as clickable.
    masterPanel_->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the panel watches the label's events and eventFilter
    // finds the clicks.
    masterPanel_->installEventFilter(this);
    SetControlTag(masterPanel_, ttpMasterPanel);
    layout->addWidget(masterPanel_);
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(side + "TreeToolBar");
    toolBar_->setIconSize(QSize(kToolIconSize, kToolIconSize));
    // The tool bar belongs to its panel: the user neither moves nor hides it.
    toolBar_->setMovable(false);
    toolBar_->toggleViewAction()->setVisible(false);
    SetControlTag(toolBar_, ttpToolBar);
    layout->addWidget(toolBar_, 1);
    for (int32_t tag : tools) AddTool(side, tag);
}

TTreeToolPanel::~TTreeToolPanel() = default;

// Adds one entry at the end of the tool bar, so the order of the calls is the order on screen. A
// tag without a table row is skipped silently.
void TTreeToolPanel::AddTool(const QString& side, int32_t tag) {
    if (tag == kSeparatorA || tag == kSeparatorB) {
        toolBar_->addSeparator();
        return;
    }
    const ToolRow* row = FindTool(tag);
    if (!row) return;
    auto* button = new QToolButton(toolBar_);
    button->setObjectName(side + "TreeTool" + row->name);
    button->setIcon(TreeToolIcon(tag));
    button->setToolTip(QString::fromStdString(LngText(nullptr, row->hintKey) + row->keyText));
    button->setAutoRaise(true);
    SetControlTag(button, tag);
    QAction* action = toolBar_->addWidget(button);
    // The group tag is worked out at the click, so a later SetTag on the panel is taken into
    // account. With no handler set, the click has no further effect.
    connect(button, &QToolButton::clicked, this, [this, button] {
        if (OnToolClick) OnToolClick(GetControlGroupTag(button, true));
    });
    // The map keeps one wrapper for each tag; a tag listed twice would leave only the later one
    // here.
    controls_[tag] = std::make_unique<ButtonControl>(button, action);
}

int32_t TTreeToolPanel::Tag() const { return ControlTag(this); }

void TTreeToolPanel::SetTag(int32_t tag) { SetControlTag(this, tag); }

// Accepts a tag with or without the panel's part: 1121 % 100 and plain 21 both search for 21. Only
// tool buttons have wrappers, so the mark and the tool bar give null although they carry tags too.
ITreeToolControl* TTreeToolPanel::FindControl(int32_t tag) {
    QWidget* control = FindControlByTag(this, tag % 100, kFindDepth);
    for (auto& [buttonTag, wrapper] : controls_)
        if (wrapper->Button() == control) return wrapper.get();
    return nullptr;
}

// Looks the tag up as given, without the reduction that FindControl makes, so it needs the
// button's own tag.
QToolButton* TTreeToolPanel::Button(int32_t tag) const {
    auto it = controls_.find(tag);
    return it == controls_.end() ? nullptr : it->second->Button();
}

// A click counts on release, and only if the pointer is still over the mark, so dragging off
// before letting go cancels it. Returning true stops the label from getting that event; others
// pass on untouched.
bool TTreeToolPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == masterPanel_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        masterPanel_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        if (OnMasterClick) OnMasterClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Compares the wanted look with the last one and touches only what differs, so repeated calls with
// the same look cost little.
void TTreeToolPanel::SetMasterLook(const TMasterPanelLook& look) {
    if (look.Text != master_.Text) masterPanel_->setText(QString::fromStdString(look.Text));
    // The styled property forces the first pass: a first look whose Active equals the initial
    // value would otherwise leave the label without frame, font and colour.
    if (look.Active != master_.Active || !masterPanel_->property("styled").toBool()) {
        masterPanel_->setProperty("styled", true);
        masterPanel_->setFrameStyle(QFrame::Panel | (look.Active ? QFrame::Sunken : QFrame::Raised));
        QFont font = masterPanel_->font();
        font.setBold(look.Active);
        masterPanel_->setFont(font);
        QPalette palette = masterPanel_->palette();
        palette.setColor(QPalette::Window, look.Active ? BgrToQColor(kMasterPanelActiveColor)
                                                       : QApplication::palette().color(QPalette::Button));
        masterPanel_->setPalette(palette);
    }
    // isVisibleTo(this) tells whether the mark would show if the panel did. isVisible() would be
    // false as long as the panel is hidden, even for a mark already switched on.
    if (look.Visible != masterPanel_->isVisibleTo(this)) masterPanel_->setVisible(look.Visible);
    // Stored last, since the comparisons above need the previous look; MasterLook returns this
    // copy.
    master_ = look;
}
