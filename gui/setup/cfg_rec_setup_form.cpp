#include "gui/setup/cfg_rec_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/setup/cfg_rec_raw_edit.h"
#include "core/setup/element_setup.h"
#include "gui/common/glyph_buttons.h"
#include "gui/devices/lightreg/edit_regli_curve.h"
#include "gui/setup/element_setup_controls.h"

namespace {

constexpr int kLeftPanelWidth = 395;
constexpr int kRightPanelWidth = 592;
constexpr int kRowHeight = 46;
constexpr int kApplyDelayMs = 3000;
constexpr int kDebugPanelHeight = 520;

QString Q(const std::string& text) { return QString::fromStdString(text); }
// The core separates lines with a carriage return.
QString Lines(const std::string& text) { return Q(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Glyph and caption of a row button; glyphs the program has no picture of fall
// back to the style's own icons, so a button without a caption never stands
// blank.
void SetRowButton(QPushButton* button, const std::string& glyph, const std::string& caption, const std::string& hint) {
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
    button->setToolTip(hint == " " ? QString() : Q(hint));
}

QLineEdit* LabelledEdit(QFormLayout* form, const QString& label, int tag) {
    auto* edit = new QLineEdit;
    edit->setProperty("tag", tag);
    form->addRow(label, edit);
    return edit;
}

}  // namespace

TTolkCfgRecSetupForm::TTolkCfgRecSetupForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TolkCfgRecSetupForm"));
    setModal(true);
    BuildControls();
    // Curves are edited over this dialog.
    crUI.EditCurve = [this](TTOLKElement* prvek, TTOLKCfgRecord::Head& list, int32_t param) {
        return EditRegliCurve(this, prvek, list, param);
    };
}

TTolkCfgRecSetupForm::~TTolkCfgRecSetupForm() {
    // An edit losing the focus while the dialog goes must not apply into a
    // half-destroyed form.
    for (QObject* control : std::initializer_list<QObject*>{CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit,
                                                            CfgRecGrid, CfgRecDisableBox})
        control->disconnect(this);
    CfgRecTimer->stop();
}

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
    DevelopBtn->hide();

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { ModeButtonClicked(AdvanceBitBtn); });
    connect(DevelopBtn, &QPushButton::clicked, this, [this] { ModeButtonClicked(DevelopBtn); });

    CfgRecTimer = new QTimer(this);
    CfgRecTimer->setSingleShot(true);
    CfgRecTimer->setInterval(kApplyDelayMs);
    connect(CfgRecTimer, &QTimer::timeout, this, [this] { RawEditApply(pendingTag_); });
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
    RecListSrcoll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RecListSrcoll->setMinimumHeight(4 * kRowHeight);
    auto* rowsHost = new QWidget;
    rowsLayout_ = new QVBoxLayout(rowsHost);
    rowsLayout_->setContentsMargins(4, 4, 4, 4);
    rowsLayout_->setSpacing(0);
    rowsLayout_->addStretch(1);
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

    CfgRecGroup = new QGroupBox(QStringLiteral("Editace vybraneho zaznamu"), page);
    auto* fields = new QFormLayout(CfgRecGroup);
    CfgRecTypeEdit = LabelledEdit(fields, QStringLiteral("Typ záznamu:"), 0);
    CfgRecTypeEdit->setReadOnly(true);
    CfgRecIndexEdit = LabelledEdit(fields, QStringLiteral("Index záznamu:"), 0);
    CfgRecIndexEdit->setReadOnly(true);
    CfgRecHeaderHEXEdit = LabelledEdit(fields, QStringLiteral("Header [HEX]:"), crtHeader);
    CfgRecDataHEXEdit = LabelledEdit(fields, QStringLiteral("Data [HEX]:"), crtData);
    CfgRecDataTXTEdit = LabelledEdit(fields, QStringLiteral("Data [ASCII]:"), crtText);
    CfgRecDisableBox = new QCheckBox(QStringLiteral("Rec_Disable"), CfgRecGroup);
    fields->addRow(QString(), CfgRecDisableBox);
    pageLayout->addWidget(CfgRecGroup);

    auto* tools = new QFrame(page);
    tools->setObjectName(QStringLiteral("CfgRecToolPanel"));
    auto* toolLayout = new QHBoxLayout(tools);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    CfgRecToolAddCombo = new QComboBox(tools);
    for (const char* entry : kCfgRecAddListEntries) CfgRecToolAddCombo->addItem(QString::fromUtf8(entry));
    CfgRecToolClearBtn = new QPushButton(QStringLiteral("Vyčistit"), tools);
    CfgRecToolCutBtn = new QPushButton(QStringLiteral("Vyjmout ze seznamu !!!"), tools);
    toolLayout->addWidget(CfgRecToolAddCombo, 1);
    toolLayout->addWidget(CfgRecToolClearBtn);
    toolLayout->addWidget(CfgRecToolCutBtn);
    pageLayout->addWidget(tools);

    CfgRecGrid = new QTableWidget(page);
    CfgRecGrid->setObjectName(QStringLiteral("CfgRecGrid"));
    CfgRecGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CfgRecGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CfgRecGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CfgRecGrid->verticalHeader()->hide();
    pageLayout->addWidget(CfgRecGrid, 1);
    right->addWidget(PageControl1, 1);

    auto* usage = new QFrame(RightDebugPanel);
    usage->setObjectName(QStringLiteral("CfgRecUsagePanel"));
    usage->setAutoFillBackground(true);
    QPalette green = usage->palette();
    green.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
    usage->setPalette(green);
    auto* usageLayout = new QHBoxLayout(usage);
    CfgRecSizeGauge = new QProgressBar(usage);
    CfgRecSizeGauge->setObjectName(QStringLiteral("CfgRecSizeGauge"));
    CfgRecSizeGauge->setStyleSheet(
        QStringLiteral("QProgressBar { background: #800000; color: white; } "
                       "QProgressBar::chunk { background: #00FF00; }"));
    CfgRecSizeGauge->setFormat(QStringLiteral("%v / %m"));
    usageLayout->addWidget(CfgRecSizeGauge);
    right->addWidget(usage);
    RightDebugPanel->hide();

    for (QLineEdit* edit : {CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit}) {
        const int32_t tag = edit->property("tag").toInt();
        connect(edit, &QLineEdit::textEdited, this, [this, tag] { RawEditChanged(tag); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { ApplyPendingRawEdit(); });
    }
    connect(CfgRecDisableBox, &QCheckBox::clicked, this, [this] {
        if (filling_) return;
        RawEditChanged(crtDisable);
        ApplyPendingRawEdit();
    });
    connect(CfgRecToolAddCombo, &QComboBox::activated, this, [this](int index) { AddComboChanged(index); });
    connect(CfgRecToolClearBtn, &QPushButton::clicked, this, [this] { ClearClicked(); });
    connect(CfgRecToolCutBtn, &QPushButton::clicked, this, [this] { CutClicked(); });
    connect(CfgRecGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!filling_) ShowRecord(RecordOfGridRow(row));
    });
    connect(CfgRecGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int column) { CfgRecGrid->resizeColumnToContents(column); });
    return RightDebugPanel;
}

void TTolkCfgRecSetupForm::Bind(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode, int32_t RqFreeSize) {
    crUI.SetCfgRec(&CfgRec, nPrvek);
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
    if (shown_) return;
    shown_ = true;
    if (!ESetup) ESetup = std::make_unique<TTOLKElementSetup>();
    setWindowTitle(GrGetFormCaption(*ESetup, OKButton, CancelButton, AdvanceBitBtn));
    AdvanceBitBtn->show();
    GrDevelopBtn(*ESetup, DevelopBtn, true, false);
    RecListGroup->setTitle(Q(TTOLKCfgRecUI::getText(91)));
    RecUsedGroup->setTitle(Q(TTOLKCfgRecUI::getText(92)));
    grRefresh();
    adjustSize();
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        move(owner.center() - rect().center());
    }
}

TTolkCfgRecSetupForm::TRowControls TTolkCfgRecSetupForm::CreateRow(int32_t tagIndex) {
    TRowControls row;
    row.Panel = new QFrame;
    row.Panel->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(row.Panel);
    layout->setContentsMargins(8, 8, 8, 8);
    row.Gauge = new QProgressBar(row.Panel);
    row.Gauge->setRange(0, 100);
    row.Gauge->setFixedSize(56, 20);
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
    rowsLayout_->insertWidget(rowsLayout_->count() - 1, row.Panel);
    return row;
}

void TTolkCfgRecSetupForm::UpdateRow(TRowControls& row, const TTOLKCfgRecInfo& info) {
    const bool gauge = crUI.showUsagePercent && info.UsagePerc >= 0;
    row.Gauge->setVisible(gauge);
    if (info.UsagePerc >= 0) row.Gauge->setValue(std::min(info.UsagePerc, 100));
    SetRowButton(row.MainBtn, info.ImageResStr[0], info.Caption[0], info.Hint[0]);
    if (info.Cmd[1] != criCmdNone) {
        SetRowButton(row.SecondBtn, info.ImageResStr[1], info.Caption[1], info.Hint[1]);
        row.SecondBtn->show();
    } else {
        row.SecondBtn->hide();
    }
    row.Panel->setVisible(info.Visible);
}

void TTolkCfgRecSetupForm::grRefresh() {
    crUI.CfgRecInfoUpdate(0);
    size_t shown = 0;
    for (const TTOLKCfgRecInfo& info : crUI.iCRI) {
        if (!info.Visible || info.TagIndex < 0) continue;
        const auto k = static_cast<size_t>(info.TagIndex);
        while (rows_.size() <= k) rows_.push_back(CreateRow(static_cast<int32_t>(rows_.size())));
        UpdateRow(rows_[k], info);
        shown = std::max(shown, k + 1);
    }
    // A row's own button may have started this refresh: its panel goes once the
    // click is over.
    while (rows_.size() > shown) {
        QFrame* panel = rows_.back().Panel;
        rowsLayout_->removeWidget(panel);
        panel->hide();
        panel->deleteLater();
        rows_.pop_back();
    }
    crUI.WarningUpdate();
    WarningRefresh();
    RecUsedGauge->setValue(std::clamp(crUI.UsedPercent(), 0, 100));
    RecUsedLabel->setText(Lines(crUI.UsageLabelText()));
    RecUsedLabel->setToolTip(Q(crUI.UsageLabelHint()));
}

void TTolkCfgRecSetupForm::WarningRefresh() {
    RequestLabel->setText(Lines(crUI.WarningString));
    RequestPanel->setVisible(crUI.WarningVisible);
}

void TTolkCfgRecSetupForm::RowButtonClicked(int32_t tagIndex, int32_t button) {
    const int32_t index = crUI.RowOfTagIndex(tagIndex);
    if (index < 0 || button < 1 || button > 3) return;
    const TTOLKCfgRecInfoCommand cmd = crUI.iCRI[static_cast<size_t>(index)].Cmd[static_cast<size_t>(button - 1)];
    if (cmd == criCmdNone) return;
    if (crUI.CfgRecCommand(index, cmd)) RecUsedLabelClick();
}

void TTolkCfgRecSetupForm::RecUsedLabelClick() {
    grRefresh();
    RawListRefresh(nullptr);
    ShowRecord(nullptr);
}

bool TTolkCfgRecSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RecUsedLabel && event->type() == QEvent::MouseButtonRelease) {
        RecUsedLabelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTolkCfgRecSetupForm::ModeButtonClicked(QObject* sender) {
    if (!ESetup) return;
    if (sender == DevelopBtn) {
        const bool develop = DevelopBtnClick(*ESetup, DevelopBtn, false);
        RightDebugPanel->setVisible(develop);
        if (develop) {
            const int width = LeftPanel->width() + RightDebugPanel->width() + layout()->spacing() +
                              layout()->contentsMargins().left() + layout()->contentsMargins().right();
            if (debugPanelWidthSeen_ != RightDebugPanel->width()) {
                debugPanelWidthSeen_ = RightDebugPanel->width();
                move(x() - RightDebugPanel->width() / 2, y());
                resize(std::max(width, this->width()), std::max(kDebugPanelHeight, height()));
            } else {
                resize(std::max(width, this->width()), height());
            }
            RawListRefresh(nullptr);
        }
    } else {
        AdvanceBtnClick(*ESetup, AdvanceBitBtn);
    }
    crUI.showUsagePercent = ESetup->AdvanceMode;
    crUI.showAllRec = ESetup->DevelopMode;
    grRefresh();
}

// ---- the raw editor ----

TTOLKCfgRecord* TTolkCfgRecSetupForm::RecordOfGridRow(int row) const {
    if (row < 0 || row >= CfgRecGrid->rowCount()) return nullptr;
    const QTableWidgetItem* item = CfgRecGrid->item(row, 0);
    if (!item) return nullptr;
    auto* rec = static_cast<TTOLKCfgRecord*>(item->data(Qt::UserRole).value<void*>());
    return InList(rec) ? rec : nullptr;
}

bool TTolkCfgRecSetupForm::InList(const TTOLKCfgRecord* rec) const {
    if (!rec || !crUI.CfgRec) return false;
    for (const TTOLKCfgRecord* r = crUI.CfgRec->get(); r; r = r->Next())
        if (r == rec) return true;
    return false;
}

void TTolkCfgRecSetupForm::RawListRefresh(TTOLKCfgRecord* select) {
    static const QStringList titles = {QStringLiteral("No."), QStringLiteral("T/I"), QStringLiteral("Size"),
                                       QStringLiteral("Header"), QStringLiteral("Data")};
    filling_ = true;
    if (CfgRecGrid->columnCount() != 5) {
        CfgRecGrid->setColumnCount(5);
        CfgRecGrid->setHorizontalHeaderLabels(titles);
        const int widths[] = {32, 64, 90, 200, 600};
        for (int c = 0; c < 5; ++c) CfgRecGrid->setColumnWidth(c, widths[c]);
    }
    const int32_t memSize = crUI.Prvek ? crUI.Prvek->MemConfig.ByteCount() : 0;
    TTOLKCfgRecord::Head noList;
    const int32_t free = std::max(0, TTOLKCfgRecord::Analyse(crUI.CfgRec ? *crUI.CfgRec : noList, crUI.Prvek, 0, 0));
    CfgRecSizeGauge->setRange(0, std::max(memSize, 1));
    CfgRecSizeGauge->setValue(std::clamp(memSize - free, 0, std::max(memSize, 1)));
    CfgRecSizeGauge->setProperty("tag", free);

    const int keepRow = CfgRecGrid->currentRow();
    int rows = 0;
    int selectRow = -1;
    for (TTOLKCfgRecord* r = crUI.CfgRec ? crUI.CfgRec->get() : nullptr; r; r = r->Next()) ++rows;
    CfgRecGrid->setRowCount(std::max(rows, 1));
    if (rows == 0)
        for (int c = 0; c < 5; ++c) CfgRecGrid->setItem(0, c, new QTableWidgetItem);
    int row = 0;
    for (TTOLKCfgRecord* r = crUI.CfgRec ? crUI.CfgRec->get() : nullptr; r; r = r->Next(), ++row) {
        const auto texts = CfgRecRawRow(*r, row + 1);
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(Q(texts[static_cast<size_t>(c)]));
            if (c == 0) item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(r)));
            CfgRecGrid->setItem(row, c, item);
        }
        if (r == select) selectRow = row;
    }
    CfgRecGrid->resizeColumnsToContents();
    if (selectRow < 0) selectRow = std::clamp(keepRow, 0, std::max(rows - 1, 0));
    CfgRecGrid->setCurrentCell(selectRow, 0);
    filling_ = false;
    ShowRecord(RecordOfGridRow(selectRow));
}

void TTolkCfgRecSetupForm::ShowRecord(TTOLKCfgRecord* rec) {
    if (filling_ && rec != nullptr) return;
    const bool wasFilling = filling_;
    filling_ = true;
    editedRec_ = rec;
    const bool editable = rec && crUI.CfgRec && CfgRecRawEditable(*crUI.CfgRec, rec);
    const std::string codePage = Ctx().ansiCodePage;
    if (rec) {
        const auto type = static_cast<size_t>(rec->GetRecType() + 1);
        CfgRecTypeEdit->setText(QString::fromUtf8(kCfgRecAddListEntries[type]));
        CfgRecIndexEdit->setText(QString::number(rec->Index));
        CfgRecDisableBox->setChecked(rec->IsDisabled());
        CfgRecHeaderHEXEdit->setText(Q(CfgRecHeaderHexText(*rec)));
        CfgRecDataHEXEdit->setText(Q(CfgRecDataHexText(*rec)));
        CfgRecDataTXTEdit->setText(Q(CfgRecDataEscText(*rec, codePage)));
        for (QLineEdit* edit : {CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit}) edit->setCursorPosition(0);
    } else {
        for (QLineEdit* edit :
             {CfgRecTypeEdit, CfgRecIndexEdit, CfgRecHeaderHEXEdit, CfgRecDataHEXEdit, CfgRecDataTXTEdit})
            edit->clear();
        CfgRecDisableBox->setChecked(true);
    }
    const bool zero = rec && CfgRecDataHasZero(*rec);
    CfgRecDisableBox->setEnabled(editable);
    CfgRecHeaderHEXEdit->setEnabled(editable);
    CfgRecDataHEXEdit->setEnabled(editable);
    CfgRecDataTXTEdit->setReadOnly(zero || !editable);
    CfgRecDataTXTEdit->setEnabled(editable && !zero);
    QPalette palette = CfgRecDataTXTEdit->palette();
    palette.setColor(QPalette::Base, zero ? QApplication::palette().color(QPalette::ToolTipBase)
                                          : QApplication::palette().color(QPalette::Base));
    CfgRecDataTXTEdit->setPalette(palette);
    CfgRecToolClearBtn->setEnabled(editable);
    CfgRecToolCutBtn->setEnabled(editable);
    filling_ = wasFilling;
}

void TTolkCfgRecSetupForm::RawEditChanged(int32_t tag) {
    if (filling_) return;
    pendingTag_ = tag;
    CfgRecTimer->start();
}

void TTolkCfgRecSetupForm::ApplyPendingRawEdit() {
    if (!CfgRecTimer->isActive()) return;
    CfgRecTimer->stop();
    RawEditApply(pendingTag_);
}

void TTolkCfgRecSetupForm::RawEditApply(int32_t tag) {
    CfgRecTimer->stop();
    TTOLKCfgRecord* rec = InList(editedRec_) ? editedRec_ : nullptr;
    if (rec && CfgRecRawEditable(*crUI.CfgRec, rec)) {
        std::string text;
        switch (tag) {
            case crtHeader: text = CfgRecHeaderHEXEdit->text().toStdString(); break;
            case crtData: text = CfgRecDataHEXEdit->text().toStdString(); break;
            case crtText: text = CfgRecDataTXTEdit->text().toStdString(); break;
            default: break;
        }
        const TCfgRawEditResult result = CfgRecApplyRawEditInRoom(*crUI.CfgRec, crUI.CfgMemSize, *rec, tag, text,
                                                                  CfgRecDisableBox->isChecked(), Ctx().ansiCodePage);
        // The refill below shows the record as it stays.
        if (result == TCfgRawEditResult::NoRoom) TellNoRoom();
    }
    crUI.ChangeCfgMem = true;
    RawListRefresh(rec);
    grRefresh();
}

void TTolkCfgRecSetupForm::TellNoRoom() {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(LngText(nullptr, "Base/Config/CfgRec/NoRoom"),
                                                            windowTitle().toStdString(), MB_OK | MB_ICONWARNING));
}

void TTolkCfgRecSetupForm::AddComboChanged(int index) {
    if (index <= 0 || !crUI.CfgRec) return;
    CfgRecToolAddCombo->setCurrentIndex(0);
    CfgRecGrid->setFocus();
    if (!CfgRecRoomForNewRecord(*crUI.CfgRec, crUI.CfgMemSize, index - 1)) {
        TellNoRoom();
        return;
    }
    TTOLKCfgRecord* added = TTOLKCfgRecord::AddRec(*crUI.CfgRec, index - 1, TTOLKCfgRecord::kMaxRecordsOfType);
    crUI.ChangeCfgMem = true;
    RawListRefresh(added);
    grRefresh();
}

void TTolkCfgRecSetupForm::ClearClicked() {
    TTOLKCfgRecord* rec = RecordOfGridRow(CfgRecGrid->currentRow());
    if (!rec || !CfgRecRawEditable(*crUI.CfgRec, rec)) return;
    CfgRecRawClear(*rec);
    crUI.ChangeCfgMem = true;
    RawListRefresh(rec);
    grRefresh();
}

void TTolkCfgRecSetupForm::CutClicked() {
    TTOLKCfgRecord* rec = RecordOfGridRow(CfgRecGrid->currentRow());
    if (!rec || !CfgRecRawEditable(*crUI.CfgRec, rec)) return;
    TTOLKCfgRecord::DeleteRec(*crUI.CfgRec, rec);
    editedRec_ = nullptr;
    crUI.ChangeCfgMem = true;
    RawListRefresh(nullptr);
    grRefresh();
}

bool TQtCfgRecEditorPort::ShowCfgRecEditor(TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode,
                                           int32_t RqFreeSize) {
    TTolkCfgRecSetupForm form(owner_ ? owner_ : QApplication::activeWindow());
    form.Bind(nPrvek, CfgRec, Mode, RqFreeSize);
    form.exec();
    return form.crUI.ChangeCfgMem;
}

void grInitCfgRecSetupBtn(QPushButton* aCfgRecListBtn, int32_t /*aMode*/, bool aVisible) {
    if (!aCfgRecListBtn) return;
    aCfgRecListBtn->setIcon(QIcon());
    SetBitBtnGlyph(aCfgRecListBtn, QStringLiteral("BTN_CRV"), 2, Q(" " + TTOLKCfgRecUI::getText(71)));
    aCfgRecListBtn->setToolTip(Q(TTOLKCfgRecUI::getText(72)));
    aCfgRecListBtn->setVisible(aVisible);
}
