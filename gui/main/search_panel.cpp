/*
 * Lets the user start and stop a search, listen, and set the area searched. Clicks, prompts and
 * drops go to the panel's TSearchView, which keeps the state. The way back is ApplyControls, which
 * copies the view's Controls into the widgets. It runs as part of Refresh, called by the
 * constructor and through a tick hook in the core, and at once after find and stop; the other
 * actions leave the display to the next refresh. Both tick hooks capture the panel, so they are
 * set once the widgets exist and cleared by the destructor.
 */
#include "gui/main/search_panel.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/search_view.h"
#include "core/workspace/dev_similar.h"
#include "core/workspace/search_view_input.h"
#include "gui/common/typed_prompt.h"
#include "gui/main/device_tree_view.h"

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

QToolButton* ToolButton(QWidget* parent, const QString& text, const QString& hint, bool checkable = false) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    return b;
}

}  // namespace

TSearchPanel::TSearchPanel(TMainWindowCore& core, QWidget* parent)
    : QWidget(parent), core_(core), view_(std::make_unique<TSearchView>(core)) {
    setObjectName("SearchPanel");
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);

    auto* tools = new QHBoxLayout;
    add_ = ToolButton(this, "+", Lng("Listening/ToPrBtn"));
    add_->setObjectName("SearchTreeToolAddBtn");
    dg_ = ToolButton(this, "DG", Lng("InfoTab/ColDG"), true);
    dg_->setObjectName("SearchTreeToolDGBtn");
    fc_ = ToolButton(this, "FC", Lng("InfoTab/ColType"), true);
    fc_->setObjectName("SearchTreeToolFCBtn");
    clean_ = ToolButton(this, "x", Lng("Buttons/Clear"));
    clean_->setObjectName("SearchTreeToolCleanBtn");
    found_ = new QLabel(this);
    // Stands for the small grid of found devices: heading and count.
    found_->setObjectName("SearchTreeLeftTopGrid");
    for (QWidget* w : {static_cast<QWidget*>(add_), static_cast<QWidget*>(dg_), static_cast<QWidget*>(fc_),
                       static_cast<QWidget*>(clean_), static_cast<QWidget*>(found_)})
        tools->addWidget(w);
    tools->addStretch();
    listen_ = new QPushButton(this);
    listen_->setObjectName("SearchListenButton");
    listenAll_ = new QCheckBox(Lng("SearchTab/ListenAll"), this);
    listenAll_->setObjectName("SearchListenAllCheckBox");
    tools->addWidget(listen_);
    tools->addWidget(listenAll_);
    rows->addLayout(tools);

    auto* search = new QHBoxLayout;
    find_ = new QPushButton(Lng("SearchTab/FindElement"), this);
    find_->setObjectName("SearchFindButton");
    find_->setToolTip(Lng("SearchTab/FindElementHint"));
    progress_ = new QProgressBar(this);
    progress_->setObjectName("SearchProgress");
    progress_->setRange(0, 100);
    stop_ = new QPushButton(Lng("Buttons/Cancel"), this);
    stop_->setObjectName("SearchStopButton");
    addID_ = new QPushButton(Lng("SearchTab/AddElement"), this);
    addID_->setObjectName("SearchAddIDButton");
    auto* areaLabel = new QLabel(Lng("SearchTab/SearchArea"), this);
    routeEdit_ = new QLineEdit(this);
    routeEdit_->setObjectName("SearchRouteEdit");
    areaLabel->setBuddy(routeEdit_);
    // Not for typing: the route changes through the prompt of AskRoute or through a drop, and
    // ApplyControls writes it here.
    routeEdit_->setReadOnly(true);
    routeEdit_->setToolTip(Lng("SearchTab/SearchAreaHint"));
    routeBtn_ = new QPushButton("+", this);
    routeBtn_->setObjectName("SearchRouteBtn");
    routeBtn_->setFixedWidth(28);
    for (QWidget* w : {static_cast<QWidget*>(find_), static_cast<QWidget*>(progress_), static_cast<QWidget*>(stop_),
                       static_cast<QWidget*>(addID_), static_cast<QWidget*>(areaLabel),
                       static_cast<QWidget*>(routeEdit_), static_cast<QWidget*>(routeBtn_)})
        search->addWidget(w);
    rows->addLayout(search);

    connect(find_, &QPushButton::clicked, this, [this] {
        view_->SearchFindStart();
        ApplyControls();
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        view_->SearchStopButtonClick();
        ApplyControls();
    });
    connect(listen_, &QPushButton::clicked, this,
            [this] { view_->SearchListenButtonClick(listenAll_->isChecked(), listenAll_->isVisible()); });
    connect(add_, &QToolButton::clicked, this, [this] { view_->SearchTreeToolAddBtnClick(); });
    // Qt has already flipped the checkable button when the click arrives. What counts is the
    // grouping the view keeps, which ApplyControls writes back to both buttons.
    connect(dg_, &QToolButton::clicked, this, [this] { view_->SearchTreeToolGroupClick(true); });
    connect(fc_, &QToolButton::clicked, this, [this] { view_->SearchTreeToolGroupClick(false); });
    connect(clean_, &QToolButton::clicked, this, [this] { view_->SearchCleanButtonClick(); });
    connect(addID_, &QPushButton::clicked, this, [this] { AskAddID(); });
    connect(routeBtn_, &QPushButton::clicked, this, [this] { AskRoute(); });
    // Drag events reach the edit only with drops accepted; the filter then takes them before
    // QLineEdit would handle them as text.
    routeEdit_->setAcceptDrops(true);
    routeEdit_->installEventFilter(this);
    core_.TickSteps.SearchViewRefresh = [this](bool accepted) { Refresh(accepted); };
    core_.TickSteps.SearchFindWait = [this](bool accepted) { view_->FindWaitStep(accepted); };
    // Needs every widget above, and fills what the constructor left open, such as the listen
    // button's text, before the first tick.
    Refresh(false);
}

// The hooks live in the core and would otherwise go on calling a destroyed panel.
TSearchPanel::~TSearchPanel() {
    core_.TickSteps.SearchViewRefresh = nullptr;
    core_.TickSteps.SearchFindWait = nullptr;
}

void TSearchPanel::Refresh(bool accepted) {
    view_->Refresh(accepted);
    ApplyControls();
}

void TSearchPanel::ApplyControls() {
    const TSearchViewControls& c = view_->Controls();
    // Set only when it differs: setText moves the cursor and drops the selection, which would
    // disturb the user on every refresh.
    if (routeEdit_->text().toStdString() != c.RouteEditText) routeEdit_->setText(QString::fromStdString(c.RouteEditText));
    routeBtn_->setText(QString::fromStdString(c.RouteBtnCaption));
    routeBtn_->setEnabled(c.RouteBtnEnabled);
    add_->setEnabled(c.AddBtnEnabled);
    find_->setVisible(c.FindVisible);
    find_->setEnabled(c.FindEnabled);
    progress_->setVisible(c.ProgressVisible);
    progress_->setValue(c.Progress);
    // Without a text of its own the bar uses Qt's %p%, the percentage: with the range 0 to 100 a
    // Progress of 40 reads 40%.
    const QString progressText = c.ProgressText.empty() ? QStringLiteral("%p%") : QString::fromStdString(c.ProgressText);
    if (progress_->format() != progressText) progress_->setFormat(progressText);
    stop_->setVisible(c.StopVisible);
    stop_->setEnabled(c.StopEnabled);
    clean_->setEnabled(c.CleanEnabled);
    addID_->setVisible(c.AddIDVisible);
    listenAll_->setVisible(c.ListenAllVisible);
    if (listen_->text().toStdString() != c.ListenCaption) listen_->setText(QString::fromStdString(c.ListenCaption));
    listen_->setEnabled(c.ListenEnabled);
    listenAll_->setEnabled(c.ListenAllEnabled);
    // The box is overwritten only with ListenAllFromKernel set; otherwise the user's own tick
    // stays.
    if (c.ListenAllFromKernel) listenAll_->setChecked(c.ListenAllChecked);
    // setChecked does not emit clicked, the signal connected in the constructor, so writing the
    // state back does not trigger another grouping.
    dg_->setChecked(view_->GroupedByDeviceGroup());
    fc_->setChecked(view_->GroupedByFamily());
    if (found_->text().toStdString() != c.FoundText) found_->setText(QString::fromStdString(c.FoundText));
}

bool TSearchPanel::RouteDrop(QObject* source, bool shift, bool drop) {
    // For a source that is no device tree, or a tree without a model, data stays null and the view
    // gets that null. The drop flag is passed on, so the same call serves the drag and the drop
    // itself.
    auto* tree = qobject_cast<TDeviceTreeView*>(source);
    TEIOClass* data = nullptr;
    if (tree && tree->Tree())
        data = ddGetEIOClass(core_.DragControlOf(*tree->Tree()), eioElement | eioObject, ddsProjectTree | ddsSearchTree);
    // The route edit shows the new route on the next refresh tick.
    return view_->SearchRouteDrop(data, shift, drop);
}

// A device (or an object's device) of the project or search tree dropped on the search area
// becomes its repeater; Shift keeps the repeaters there and appends it.
bool TSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != routeEdit_) return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // A double click on the search area edits the route, as its button does.
    if (type == QEvent::MouseButtonDblClick) {
        AskRoute();
        return true;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QWidget::eventFilter(watched, event);
    // Qt's enter and move events derive from QDropEvent, so one cast serves all three types. Shift
    // is read anew from each event, so its state at the drop counts, not the one at the start.
    auto* drag = static_cast<QDropEvent*>(event);
    const bool drop = type == QEvent::Drop;
    const bool shift = drag->modifiers().testFlag(Qt::ShiftModifier);
    if (RouteDrop(drag->source(), shift, drop)) drag->acceptProposedAction();
    else drag->ignore();
    // Consumed even when refused, so that the line edit's own drop handling does not see it.
    return true;
}

void TSearchPanel::AskAddID() {
    std::string id;
    // The check writes the typed ID into id, which is used only when the prompt returns true;
    // otherwise nothing is added.
    if (AskTypedValue(this, Lng("SearchTab/AddElement"), Lng("SearchTab/InputID"), "??????",
                      [&id](const std::string& typed) { return TakeAddSearchID(typed, id); }))
        view_->SearchAddID(id);
}

// Reached from the route button and from a double click on the edit. The prompt starts with the
// view's present route text, and the query filled by the check is handed on only if the prompt
// returns true.
void TSearchPanel::AskRoute() {
    TRouteQuery query;
    if (AskTypedValue(this, Lng("PopupMenu/RouteChangeTitle") + " [??????]", Lng("PopupMenu/RouteChangeQuery"),
                      QString::fromStdString(view_->RouteQueryText()),
                      [&query](const std::string& typed) { return TakeRouteQuery(typed, query); }))
        view_->SearchRouteQueryAnswer(query);
}
