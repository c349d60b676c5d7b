/*
 * Runs the modal dialog that shows a device's configuration records as rows of buttons, with the
 * memory usage, a warning and, in develop mode, the raw editor beside them. crUI holds the state:
 * Bind gives it the list, row buttons send it commands, and grRefresh copies its row data into
 * widgets that are made and dropped as needed. The raw editor works on the same list, so a change
 * on one side refreshes the other. Changes go into the caller's list as they are made; OK settles
 * typed text and closes, and crUI.ChangeCfgMem is what the caller gets back. Bind must come before
 * the dialog is shown.
 */
#include "gui/setup/cfg_rec_setup_form.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/setup/element_setup.h"
#include "gui/common/glyph_buttons.h"
#include "gui/devices/lightreg/edit_regli_curve.h"
#include "gui/setup/cfg_rec_raw_panel.h"
#include "gui/setup/element_setup_controls.h"

namespace {

// Both side panels have fixed widths, and ModeButtonClicked adds them up to size the dialog.
constexpr int kLeftPanelWidth = 395;
constexpr int kRightPanelWidth = 592;
// Fixed for each row; the scroll area is at least four rows high, 4 * 46 = 184 pixels.
constexpr int kRowHeight = 46;
constexpr int kDebugPanelHeight = 520;

QString Q(const std::string& text) { return QString::fromStdString(text); }
// The core separates lines with a carriage return.
QString Lines(const std::string& text) { return Q(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Glyph and caption of a row button; glyphs the program has no picture of fall
// back to the style's own icons, so a button without a caption never stands
// blank.
void SetRowButton(QPushButton* button, const std::string& glyph, const std::string& caption, const std::string& hint) {
    // Cleared first, so that a null icon after the next call means no picture was found for this
    // glyph and not that an old one was left.
    button->setIcon(QIcon());
    // The program draws its glyphs one per picture.
    SetBitBtnGlyph(button, Q(glyph), 1, Q(" " + caption));
    if (button->icon().isNull()) {
        QStyle* style = button->style();
        if (glyph == "BTN_CLEAN")
            button->setIcon(style->standardIcon(QStyle::SP_DialogResetButton));
        else if (glyph == "BTN_ADD")
            button->setIcon(style->standardIcon(QStyle::SP_FileDialogNewFolder));
        else if (glyph == "BTN_SET")
            button->setIcon(style->standardIcon(QStyle::SP_FileDialogDetailedView));
        else if (glyph == "BTN_CANCEL")
            button->setIcon(style->standardIcon(QStyle::SP_DialogDiscardButton));
    }
    // A hint of one space stands for no tooltip.
    button->setToolTip(hint == " " ? QString() : Q(hint));
}

}  // namespace

// Builds the widgets without captions or data; Bind supplies the list and the first showEvent
// fills in the texts.
TTolkCfgRecSetupForm::TTolkCfgRecSetupForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TolkCfgRecSetupForm"));
    setModal(true);
    BuildControls();
    // Curves are edited over this dialog.
    crUI.EditCurve = [this](TTOLKElement* prvek, TTOLKCfgRecord::Head& list, int32_t param) {
        return EditRegliCurve(this, prvek, list, param);
    };
}

// Defined here, where TTOLKElementSetup is a complete type, which deleting the object held by
// ESetup requires.
TTolkCfgRecSetupForm::~TTolkCfgRecSetupForm() = default;

void TTolkCfgRecSetupForm::BuildControls() {
    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(BuildLeftPanel());
    top->addWidget(BuildRightPanel());
    main->addLayout(top, 1);

    BtnsPanel = new QFrame(this);
    auto* buttons = new QHBoxLayout(BtnsPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    DevelopBtn = new QPushButton(BtnsPanel);
    DevelopBtn->setObjectName(QStringLiteral("DevelopBtn"));
    AdvanceBitBtn = new QPushButton(BtnsPanel);
    AdvanceBitBtn->setObjectName(QStringLiteral("AdvanceBitBtn"));
    OKButton = new QPushButton(BtnsPanel);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter presses this button, which leads through OKButtonClick and its check of the typed
    // fields.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(BtnsPanel);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->hide();
    buttons->addWidget(DevelopBtn);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addWidget(BtnsPanel);
    // Stays hidden until showEvent hands it to GrDevelopBtn.
    DevelopBtn->hide();

    // Not connected to accept directly, because typed text that does not read has to keep the
    // dialog open.
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { ModeButtonClicked(AdvanceBitBtn); });
    connect(DevelopBtn, &QPushButton::clicked, this, [this] { ModeButtonClicked(DevelopBtn); });
}

QWidget* TTolkCfgRecSetupForm::BuildLeftPanel() {
    LeftPanel = new QFrame(this);
    LeftPanel->setObjectName(QStringLiteral("LeftPanel"));
    LeftPanel->setFixedWidth(kLeftPanelWidth);
    auto* left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(0, 0, 0, 0);

    RecListGroup = new QGroupBox(LeftPanel);
    auto* listLayout = new QVBoxLayout(RecListGroup);
    RecListSrcoll = new QScrollArea(RecListGroup);
    RecListSrcoll->setObjectName(QStringLiteral("RecListSrcoll"));
    RecListSrcoll->setWidgetResizable(true);
    // With the horizontal bar off and a resizable widget, the rows take the width of the panel.
    RecListSrcoll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RecListSrcoll->setMinimumHeight(4 * kRowHeight);
    auto* rowsHost = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHost);
    rowsLayout_->setContentsMargins(4, 4, 4, 4);
    rowsLayout_->setSpacing(0);
    // The stretch stays the last item and pushes the rows to the top; CreateRow inserts in front
    // of it.
    rowsLayout_->addStretch(1);
    // Set after the layout is in place, as QScrollArea expects. The scroll area then owns the host
    // widget.
    RecListSrcoll->setWidget(rowsHost);
    listLayout->addWidget(RecListSrcoll);
    left->addWidget(RecListGroup, 1);

    RecUsedGroup = new QGroupBox(LeftPanel);
    auto* used = new QHBoxLayout(RecUsedGroup);
    RecUsedGauge = new QProgressBar(RecUsedGroup);
    RecUsedGauge->setObjectName(QStringLiteral("RecUsedGauge"));
    RecUsedGauge->setRange(0, 100);
    RecUsedGauge->setValue(0);
    RecUsedGauge->setFixedSize(56, 20);
    RecUsedGauge->setTextVisible(false);
    // Money green behind the gauge.
    RecUsedGauge->setStyleSheet(QStringLiteral("QProgressBar { background: #C0DCC0; }"));
    RecUsedLabel = new QLabel(RecUsedGroup);
    RecUsedLabel->setObjectName(QStringLiteral("RecUsedLabel"));
    RecUsedLabel->setWordWrap(true);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
    RecUsedLabel->installEventFilter(this);
    used->addWidget(RecUsedGauge, 0, Qt::AlignTop);
    used->addWidget(RecUsedLabel, 1);
    left->addWidget(RecUsedGroup);

    RequestPanel = new QFrame(LeftPanel);
    RequestPanel->setObjectName(QStringLiteral("RequestPanel"));
    RequestPanel->setFrameShape(QFrame::StyledPanel);
    auto* request = new QHBoxLayout(RequestPanel);
    RequestImage = new QLabel(RequestPanel);
    RequestImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    RequestLabel = new QLabel(RequestPanel);
    RequestLabel->setObjectName(QStringLiteral("RequestLabel"));
    RequestLabel->setWordWrap(true);
    request->addWidget(RequestImage, 0, Qt::AlignTop);
    request->addWidget(RequestLabel, 1);
    // WarningRefresh shows the panel once crUI has a warning.
    RequestPanel->hide();
    left->addWidget(RequestPanel);
    return LeftPanel;
}

QWidget* TTolkCfgRecSetupForm::BuildRightPanel() {
    RightDebugPanel = new QFrame(this);
    RightDebugPanel->setObjectName(QStringLiteral("RightDebugPanel"));
    RightDebugPanel->setFixedWidth(kRightPanelWidth);
    RightDebugPanel->setAutoFillBackground(true);
    QPalette sky = RightDebugPanel->palette();
    sky.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    RightDebugPanel->setPalette(sky);
    auto* right = new QVBoxLayout(RightDebugPanel);

    PageControl1 = new QTabWidget(RightDebugPanel);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    PageControl1->addTab(page, QStringLiteral("CfgRec Editor"));

    RawPanel = new TCfgRecRawPanel(page);
    // The raw editor has already refilled its own grid when it calls this, so only the change flag
    // and the rows on the left need updating.
    RawPanel->OnChanged = [this] {
        crUI.ChangeCfgMem = true;
        grRefresh();
    };
    pageLayout->addWidget(RawPanel, 1);
    right->addWidget(PageControl1, 1);
    RightDebugPanel->hide();

    return RightDebugPanel;
}

// Hands the same list to crUI and to the raw editor, both of which keep its address, so it must
// outlive the dialog's use. Nothing is drawn yet: rows come with the first showEvent, and the raw
// grid when its panel is opened.
void TTolkCfgRecSetupForm::Bind(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode, int32_t RqFreeSize) {
    crUI.SetCfgRec(&CfgRec, nPrvek);
    RawPanel->Bind(&CfgRec, nPrvek, Fields);
    // Cleared here, so the flag reports changes made from this call on.
    crUI.ChangeCfgMem = false;
    crUI.iMode = Mode;
    crUI.iRqFreeSize = RqFreeSize;
    // The engine only supplies the captions and the mode buttons: no shadows are
    // taken.
    ESetup = std::make_unique<TTOLKElementSetup>();
    ESetup->Element = nPrvek;
}

void TTolkCfgRecSetupForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events can come again after the dialog was hidden; captions, size and position are set
    // the first time only, which keeps a place the user has chosen.
    if (shown_) return;
    shown_ = true;
    // Without a preceding Bind an empty setup still lets the caption calls below run.
    if (!ESetup) ESetup = std::make_unique<TTOLKElementSetup>();
    setWindowTitle(GrGetFormCaption(*ESetup, OKButton, CancelButton, AdvanceBitBtn));
    AdvanceBitBtn->show();
    GrDevelopBtn(*ESetup, DevelopBtn, true, false);
    RecListGroup->setTitle(Q(TTOLKCfgRecUI::getText(91)));
    RecUsedGroup->setTitle(Q(TTOLKCfgRecUI::getText(92)));
    grRefresh();
    // Comes after grRefresh, when the rows exist and count towards the size, and before the
    // centring, which needs the final size.
    adjustSize();
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        // rect().center() is half the dialog's own size: an owner centred at 500, 400 and a dialog
        // of 400 by 300 give the corner 301, 251.
        move(owner.center() - rect().center());
    }
}

// The buttons capture the tag index and not a position in crUI.iCRI; RowButtonClicked looks the
// position up at the click, so a row stays usable while its contents change.
TTolkCfgRecSetupForm::TRowControls TTolkCfgRecSetupForm::CreateRow(int32_t tagIndex) {
    TRowControls row;
    row.Panel = new QFrame;
    row.Panel->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(row.Panel);
    layout->setContentsMargins(8, 8, 8, 8);
    row.Gauge = new QProgressBar(row.Panel);
    row.Gauge->setRange(0, 100);
    row.Gauge->setFixedSize(56, 20);
    // %p is replaced by the number and the second percent sign stays, giving for example 45 %.
    row.Gauge->setFormat(QStringLiteral("%p %"));
    row.Gauge->hide();
    row.MainBtn = new QPushButton(row.Panel);
    row.MainBtn->setFixedHeight(30);
    row.MainBtn->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px;"));
    row.SecondBtn = new QPushButton(row.Panel);
    row.SecondBtn->setFixedSize(30, 30);
    row.SecondBtn->hide();
    layout->addWidget(row.Gauge);
    layout->addWidget(row.MainBtn, 1);
    layout->addWidget(row.SecondBtn);
    connect(row.MainBtn, &QPushButton::clicked, this, [this, tagIndex] { RowButtonClicked(tagIndex, 1); });
    connect(row.SecondBtn, &QPushButton::clicked, this, [this, tagIndex] { RowButtonClicked(tagIndex, 2); });
    // Inserted before the closing stretch, so new rows are added at the bottom of the list in tag
    // order.
    rowsLayout_->insertWidget(rowsLayout_->count() - 1, row.Panel);
    return row;
}

void TTolkCfgRecSetupForm::UpdateRow(TRowControls& row, const TTOLKCfgRecInfo& info) {
    // The gauge needs both the percent display switched on and a usage figure; a negative
    // UsagePerc means there is none.
    const bool gauge = crUI.showUsagePercent && info.UsagePerc >= 0;
    row.Gauge->setVisible(gauge);
    // Capped because QProgressBar ignores a value outside its range: 130 would leave the previous
    // row's figure standing instead of a full bar.
    if (info.UsagePerc >= 0) row.Gauge->setValue(std::min(info.UsagePerc, 100));
    SetRowButton(row.MainBtn, info.ImageResStr[0], info.Caption[0], info.Hint[0]);
    // The second button appears only if the row has a second command.
    if (info.Cmd[1] != criCmdNone) {
        SetRowButton(row.SecondBtn, info.ImageResStr[1], info.Caption[1], info.Hint[1]);
        row.SecondBtn->show();
    } else {
        row.SecondBtn->hide();
    }
    row.Panel->setVisible(info.Visible);
}

// Brings rows, warning and usage in line with crUI. Existing row widgets are reused by tag index,
// missing ones are created and surplus ones dropped from the end.
void TTolkCfgRecSetupForm::grRefresh() {
    crUI.CfgRecInfoUpdate(0);
    size_t shown = 0;
    for (const TTOLKCfgRecInfo& info : crUI.iCRI) {
        // Hidden entries and those without a tag index get no row widget.
        if (!info.Visible || info.TagIndex < 0) continue;
        const auto k = static_cast<size_t>(info.TagIndex);
        while (rows_.size() <= k) rows_.push_back(CreateRow(static_cast<int32_t>(rows_.size())));
        UpdateRow(rows_[k], info);
        // Ends as the highest tag index used plus one: tags 0, 1 and 2 give 3, so of five existing
        // rows the last two are removed below.
        shown = std::max(shown, k + 1);
    }
    // A row's own button may have started this refresh: its panel goes once the
    // click is over.
    while (rows_.size() > shown) {
        QFrame* panel = rows_.back().Panel;
        // Taken out of the layout and hidden at once, so the list closes up now although the panel
        // itself is deleted later.
        rowsLayout_->removeWidget(panel);
        panel->hide();
        panel->deleteLater();
        rows_.pop_back();
    }
    // Must precede WarningRefresh, which reads the text and visibility from crUI.
    crUI.WarningUpdate();
    WarningRefresh();
    // Clamped for the same reason as the row gauges: an overfull memory shows a full bar and not
    // the old value.
    RecUsedGauge->setValue(std::clamp(crUI.UsedPercent(), 0, 100));
    RecUsedLabel->setText(Lines(crUI.UsageLabelText()));
    RecUsedLabel->setToolTip(Q(crUI.UsageLabelHint()));
}

void TTolkCfgRecSetupForm::WarningRefresh() {
    RequestLabel->setText(Lines(crUI.WarningString));
    RequestPanel->setVisible(crUI.WarningVisible);
}

void TTolkCfgRecSetupForm::RowButtonClicked(int32_t tagIndex, int32_t button) {
    // The command refreshes the raw editor: a text typed there that was not taken is said first.
    if (RawPanel->RefuseTyped()) return;
    // Looked up after RefuseTyped, since taking a typed text can refresh the rows. A negative
    // index means the row no longer exists.
    const int32_t index = crUI.RowOfTagIndex(tagIndex);
    if (index < 0 || button < 1 || button > 3) return;
    // Buttons count from 1 and commands from 0, so the second button runs Cmd[1].
    const TTOLKCfgRecInfoCommand cmd = crUI.iCRI[static_cast<size_t>(index)].Cmd[static_cast<size_t>(button - 1)];
    if (cmd == criCmdNone) return;
    // The views are rebuilt only when the command returns true.
    if (crUI.CfgRecCommand(index, cmd)) RecUsedLabelClick();
}

// Also serves as the full refresh after a row command. The order matters: RawListRefresh ends by
// loading the current row's record, so the editor has to be emptied after it.
void TTolkCfgRecSetupForm::RecUsedLabelClick() {
    grRefresh();
    RawListRefresh(nullptr);
    RawPanel->ShowRecord(nullptr);
}

// Returning true ends the handling of the release on the label, also when typed text stopped the
// refresh.
bool TTolkCfgRecSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RecUsedLabel && event->type() == QEvent::MouseButtonRelease) {
        if (!RawPanel->RefuseTyped()) RecUsedLabelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTolkCfgRecSetupForm::ModeButtonClicked(QObject* sender) {
    if (!ESetup) return;
    // Hiding the raw editor hides its edits: a text typed there that was not taken is said first.
    if (sender == DevelopBtn && RightDebugPanel->isVisible() && RawPanel->RefuseTyped()) return;
    if (sender == DevelopBtn) {
        // The click switches the mode in ESetup and returns the new state, which decides whether
        // the panel is shown.
        const bool develop = DevelopBtnClick(*ESetup, DevelopBtn, false);
        RightDebugPanel->setVisible(develop);
        if (develop) {
            // The two panels make 395 + 592 = 987 pixels, to which spacing and margins are added.
            const int width = LeftPanel->width() + RightDebugPanel->width() + layout()->spacing() +
                              layout()->contentsMargins().left() + layout()->contentsMargins().right();
            // At the first opening with this panel width the dialog moves left by half of it, 296
            // pixels, so it grows to both sides, and gets its minimum height. Later openings leave
            // the position and height alone.
            if (debugPanelWidthSeen_ != RightDebugPanel->width()) {
                debugPanelWidthSeen_ = RightDebugPanel->width();
                move(x() - RightDebugPanel->width() / 2, y());
                resize(std::max(width, this->width()), std::max(kDebugPanelHeight, height()));
            } else {
                resize(std::max(width, this->width()), height());
            }
            // The grid is not kept filled while the panel is hidden by Bind or the row refresh, so
            // it is filled on opening.
            RawListRefresh(nullptr);
        }
    } else {
        AdvanceBtnClick(*ESetup, AdvanceBitBtn);
    }
    // Copied after the click has changed the modes and before grRefresh, which uses them to decide
    // on gauges and rows.
    crUI.showUsagePercent = ESetup->AdvanceMode;
    crUI.showAllRec = ESetup->DevelopMode;
    grRefresh();
}

// Goes through every typed field of the dialog, the raw edits included, so text still waiting for
// the timer is settled before closing.
void TTolkCfgRecSetupForm::OKButtonClick() {
    if (!Fields.Refuse()) accept();
}

// ---- the raw editor ----

void TTolkCfgRecSetupForm::RawListRefresh(TTOLKCfgRecord* select) { RawPanel->RawListRefresh(select); }

void TTolkCfgRecSetupForm::ApplyPendingRawEdit() { RawPanel->ApplyPendingRawEdit(); }

bool TQtCfgRecEditorPort::ShowCfgRecEditor(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode,
                                           int32_t RqFreeSize) {
    // Without an owner the active window becomes the parent, so the dialog stays above it and is
    // centred on it.
    TTolkCfgRecSetupForm form(owner_ ? owner_ : QApplication::activeWindow());
    form.Bind(nPrvek, CfgRec, Mode, RqFreeSize);
    form.exec();
    // The answer is whether the list was changed, not how the dialog was closed, because edits are
    // already in the caller's list by then.
    return form.crUI.ChangeCfgMem;
}

// Prepares a button that opens the record setup; a null button is accepted and ignored.
void grInitCfgRecSetupBtn(QPushButton* aCfgRecListBtn, int32_t /*aMode*/, bool aVisible) {
    if (!aCfgRecListBtn) return;
    aCfgRecListBtn->setIcon(QIcon());
    // The leading space keeps the caption apart from the glyph. The glyph count is 2 here, where
    // the row buttons pass 1.
    SetBitBtnGlyph(aCfgRecListBtn, QStringLiteral("BTN_CRV"), 2, Q(" " + TTOLKCfgRecUI::getText(71)));
    aCfgRecListBtn->setToolTip(Q(TTOLKCfgRecUI::getText(72)));
    aCfgRecListBtn->setVisible(aVisible);
}
