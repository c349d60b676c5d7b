/*
 * Edits one lamp's name, user flag, groups and address on a shadow copy and applies them together
 * at the end. Handlers pass the user's input to Shadow, which decides the new state, and
 * RefreshLampEdit then sets the controls from it, so the widgets hold no state of their own. The
 * first showing fills the form through FormShow. While refreshing_ is set, handlers ignore the
 * signals that the refresh itself causes.
 */
#include "gui/devices/dali/dali_lamp_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/dali/dali_search.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kGroups = 16;
// The tool bar's buttons in two rows of eight.
constexpr int kGroupColumns = 8;

}  // namespace

// Only builds the controls; texts and values follow at the first showing. The engine is kept by
// pointer and must outlive the form.
TDaliLampEditForm::TDaliLampEditForm(QWidget* owner, TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex,
                                     uint32_t cmd)
    : QDialog(owner), DaliACObject(daliACObject), DaliSearch(&engine), Shadow(engine, lampIndex, cmd) {
    setObjectName("DaliLampEditForm");
    BuildControls();
}

void TDaliLampEditForm::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    ActLampGroup = new QGroupBox(this);
    ActLampGroup->setObjectName("ActLampGroup");
    auto* grid = new QGridLayout(ActLampGroup);
    int row = 0;

    ActLampSAPanel = new QLabel(ActLampGroup);
    ActLampSAPanel->setObjectName("ActLampSAPanel");
    ActLampSAPanel->setFrameShape(QFrame::Panel);
    ActLampSAPanel->setFrameShadow(QFrame::Sunken);
    ActLampSAPanel->setAlignment(Qt::AlignCenter);
    // Room for a sample address text, so that the layout need not shift when a text of that length
    // replaces a shorter one.
    ActLampSAPanel->setMinimumWidth(ActLampSAPanel->fontMetrics().horizontalAdvance(QStringLiteral("A63<<A63")));
    // QLabel has no double-click signal; eventFilter supplies it.
    ActLampSAPanel->installEventFilter(this);
    ActLampNameLabel = new QLabel(ActLampGroup);
    ActLampNameLabel->setObjectName("ActLampNameLabel");
    ActLampNameEdit = new QLineEdit(ActLampGroup);
    ActLampNameEdit->setObjectName("ActLampNameEdit");
    ActLampNameLabel->setBuddy(ActLampNameEdit);
    // textEdited fires for typing only, not for the setText in RefreshLampEdit.
    connect(ActLampNameEdit, &QLineEdit::textEdited, this, &TDaliLampEditForm::ActLampNameEditChange);
    grid->addWidget(ActLampSAPanel, row, 0);
    grid->addWidget(ActLampNameLabel, row, 1);
    // The row number moves on with the last widget of each row, so new rows can be put in between
    // without renumbering.
    grid->addWidget(ActLampNameEdit, row++, 2);

    ActLampLockBox = new QCheckBox(ActLampGroup);
    ActLampLockBox->setObjectName("ActLampLockBox");
    connect(ActLampLockBox, &QCheckBox::clicked, this, &TDaliLampEditForm::ActLampLockBoxClick);
    grid->addWidget(ActLampLockBox, row++, 2);

    ActLampGroupLabel = new QLabel(ActLampGroup);
    ActLampGroupLabel->setObjectName("ActLampGroupLabel");
    GroupsToolBar = new QWidget(ActLampGroup);
    GroupsToolBar->setObjectName("GroupsToolBar");
    auto* buttons = new QGridLayout(GroupsToolBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (int g = 0; g < kGroups; ++g) {
        auto* b = new QToolButton(GroupsToolBar);
        b->setObjectName(QStringLiteral("GroupButton%1").arg(g));
        b->setText(QStringLiteral("G%1").arg(g));
        b->setCheckable(true);
        b->setAutoRaise(false);
        SetControlTag(b, g);
        connect(b, &QToolButton::clicked, this, [this, g] { ToolButtonClick(g); });
        // Group 11 lands in row 1, column 3, since 11 / 8 is 1 with 3 left over.
        buttons->addWidget(b, g / kGroupColumns, g % kGroupColumns);
        GroupButtons[static_cast<size_t>(g)] = b;
    }
    grid->addWidget(ActLampGroupLabel, row, 0, 1, 2, Qt::AlignTop);
    grid->addWidget(GroupsToolBar, row++, 2);

    ChangeSAPanel = new QWidget(ActLampGroup);
    ChangeSAPanel->setObjectName("ChangeSAPanel");
    auto* change = new QGridLayout(ChangeSAPanel);
    change->setContentsMargins(0, 0, 0, 0);
    ChangeSALabel1 = new QLabel(ChangeSAPanel);
    ChangeSALabel1->setObjectName("ChangeSALabel1");
    ChangeSACombo = new QComboBox(ChangeSAPanel);
    ChangeSACombo->setObjectName("ChangeSACombo");
    ChangeSACombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ChangeSALabel1->setBuddy(ChangeSACombo);
    // Unlike the clicked signals, this one also fires when code changes the selection, so it is
    // the one that needs refreshing_ most.
    connect(ChangeSACombo, &QComboBox::currentIndexChanged, this, &TDaliLampEditForm::ChangeSAComboClick);
    ChangeSABtn = new QPushButton(ChangeSAPanel);
    ChangeSABtn->setObjectName("ChangeSABtn");
    ChangeSABtn->setAutoDefault(false);
    connect(ChangeSABtn, &QPushButton::clicked, this, &TDaliLampEditForm::ChangeSABtnClick);
    ChangeSAWarningLabel = new QLabel(ChangeSAPanel);
    ChangeSAWarningLabel->setObjectName("ChangeSAWarningLabel");
    QPalette warn = ChangeSAWarningLabel->palette();
    warn.setColor(QPalette::WindowText, Qt::red);
    ChangeSAWarningLabel->setPalette(warn);
    change->addWidget(ChangeSALabel1, 0, 0);
    change->addWidget(ChangeSACombo, 0, 1);
    change->addWidget(ChangeSABtn, 0, 2);
    change->addWidget(ChangeSAWarningLabel, 1, 0, 1, 3);
    change->setColumnStretch(3, 1);
    grid->addWidget(ChangeSAPanel, row++, 0, 1, 3);
    layout->addWidget(ActLampGroup);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    OkFlagButton = new QPushButton(this);
    OkFlagButton->setObjectName("OkFlagButton");
    OkFlagButton->setAutoDefault(false);
    connect(OkFlagButton, &QPushButton::clicked, this, [this] { OKButtonClick(true); });
    bottom->addWidget(OkFlagButton);
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    // The other push buttons are not auto-default, so Enter in the name field presses this one.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(false); });
    bottom->addWidget(OKButton);
    layout->addLayout(bottom);
    // Lets the dialog shrink and grow as the group and address parts are hidden or shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Showing the dialog, also by exec, comes through here. The form is filled before the base class
// shows it, so it appears with its final content and size; shown_ keeps a later showing from
// discarding edits.
void TDaliLampEditForm::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TDaliLampEditForm::FormShow() {
    // Comes first, because the texts, limits and address list below are read from Shadow.
    const TDaliLampEdit::TFocus focus = Shadow.FormShow();
    // The fixed texts of the editor.
    ActLampNameLabel->setText(QStringLiteral("Name"));
    ActLampLockBox->setText(QStringLiteral("User flag"));
    ActLampGroupLabel->setText(QStringLiteral("Groups:"));
    ChangeSALabel1->setText(QStringLiteral("Change address to"));
    ChangeSABtn->setText(QStringLiteral("Replace"));
    OKButton->setText(QStringLiteral("Set"));
    OkFlagButton->setText(QStringLiteral("Set with flag"));
    setWindowTitle(Q(Shadow.Caption()));
    ActLampNameEdit->setMaxLength(Shadow.NameLength());
    for (int g = 0; g < kGroups; ++g) {
        // A group that drives an active DALI channel stands out.
        QFont f = GroupButtons[static_cast<size_t>(g)]->font();
        f.setBold(Shadow.GroupDrivesChannel(g));
        GroupButtons[static_cast<size_t>(g)]->setFont(f);
    }
    // The first item added to an empty combo box becomes current and fires the signal, which would
    // count as the user choosing an address.
    refreshing_ = true;
    ChangeSACombo->clear();
    for (const TDaliLampEdit::TComboItem& item : Shadow.ComboItems()) ChangeSACombo->addItem(Q(item.text), item.index);
    refreshing_ = false;
    RefreshLampEdit();
    // Set after the refresh, which enables or disables the address list: a disabled widget does
    // not accept the focus.
    if (focus == TDaliLampEdit::TFocus::Address) ChangeSACombo->setFocus();
    else ActLampNameEdit->setFocus();
}

void TDaliLampEditForm::RefreshLampEdit() {
    refreshing_ = true;
    ActLampSAPanel->setText(Q(Shadow.AddressText()));
    // Setting an equal text would still throw the cursor to the end, so the field is left alone
    // unless it differs.
    if (ActLampNameEdit->text().toStdString() != Shadow.shadowName) ActLampNameEdit->setText(Q(Shadow.shadowName));
    ActLampLockBox->setChecked(Shadow.shadowLock);
    OkFlagButton->setVisible(Shadow.SetWithFlagVisible());
    for (int g = 0; g < kGroups; ++g) GroupButtons[static_cast<size_t>(g)]->setChecked(Shadow.GroupDown(g));
    ActLampGroupLabel->setVisible(Shadow.showGroups);
    GroupsToolBar->setVisible(Shadow.showGroups);
    ChangeSAPanel->setVisible(Shadow.AddressChangeVisible());
    for (QWidget* w : {static_cast<QWidget*>(ChangeSALabel1), static_cast<QWidget*>(ChangeSACombo),
                       static_cast<QWidget*>(ChangeSABtn)})
        w->setEnabled(Shadow.EditSAAble);
    // Shadow holds the item's data value, not its row. If data 12 stands in row 3, findData gives
    // 3; a negative value or one not found leaves nothing selected.
    ChangeSACombo->setCurrentIndex(Shadow.shadowNewSAIndex >= 0 ? ChangeSACombo->findData(Shadow.shadowNewSAIndex) : -1);
    ChangeSABtn->setVisible(Shadow.ReplaceVisible());
    ChangeSAWarningLabel->setText(Q(Shadow.WarningText()));
    refreshing_ = false;
}

// No refresh follows, as the field already shows what was typed.
void TDaliLampEditForm::ActLampNameEditChange() {
    if (refreshing_) return;
    Shadow.SetName(ActLampNameEdit->text().toStdString());
}

// The box's own new state is not read: Shadow flips its flag and the refresh sets the box to
// match.
void TDaliLampEditForm::ActLampLockBoxClick() {
    if (refreshing_) return;
    Shadow.ToggleLock();
    RefreshLampEdit();
}

void TDaliLampEditForm::ActLampSAPanelDblClick() {
    Shadow.OfferAddressChange();
    RefreshLampEdit();
}

// A checkable button flips itself on a click; the refresh then sets all of them to what Shadow
// made of it.
void TDaliLampEditForm::ToolButtonClick(int32_t group) {
    if (refreshing_) return;
    Shadow.GroupClick(group);
    RefreshLampEdit();
}

void TDaliLampEditForm::ChangeSAComboClick() {
    if (refreshing_) return;
    // With no row selected -1 is passed on, the same value that stands for no choice in the
    // refresh.
    Shadow.ChooseAddress(ChangeSACombo->currentIndex() >= 0 ? ComboSelectedData(ChangeSACombo) : -1);
    RefreshLampEdit();
}

// The dialog stays open and shows the state after the replacement.
void TDaliLampEditForm::ChangeSABtnClick() {
    Shadow.ReplaceClick();
    RefreshLampEdit();
}

// The only place that calls Apply, so closing the dialog in another way leaves the shadow copy
// unapplied.
void TDaliLampEditForm::OKButtonClick(bool withFlag) {
    Shadow.Apply(withFlag);
    accept();
}

bool TDaliLampEditForm::eventFilter(QObject* watched, QEvent* event) {
    // The event still goes on to the base class, so the label handles it as usual.
    if (watched == ActLampSAPanel && event->type() == QEvent::MouseButtonDblClick) ActLampSAPanelDblClick();
    return QDialog::eventFilter(watched, event);
}

// Blocks until the dialog closes. The result is dropped, so the caller cannot tell whether
// anything was applied.
void ShowDaliLampEditDialog(QWidget* owner, TTOLKObject* daliACObject, TDALISEARCH& engine, int32_t lampIndex, uint32_t cmd) {
    TDaliLampEditForm form(owner, daliACObject, engine, lampIndex, cmd);
    form.exec();
}
