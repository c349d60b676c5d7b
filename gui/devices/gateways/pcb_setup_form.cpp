// The IP gateway setup dialog: its controls, their layout and the texts set when it is shown.
#include "gui/devices/gateways/pcb_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_stored_config.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/named_widgets.h"
#include "gui/common/screen_fit.h"
#include "gui/devices/gateways/pcb_debug_panel.h"
#include "gui/devices/gateways/pcb_ip_from_transceiver.h"
#include "gui/devices/gateways/pcb_setup_page.h"

namespace {

// Interval of ModbusTickTimer in milliseconds. The timer fires in the GUI event loop, so
// Session.Tick has to return quickly or the dialog stops repainting and taking input.
constexpr int kTickMs = 2;
constexpr int kIconSide = 24;
// SetFrameTexts reads this many search mode texts, with keys ending in 0, 1 and 2.
// LoadStoredConfig checks the stored index against the resulting item count, so changing this
// number also changes which stored values are accepted.
constexpr int kSearchModes = 3;

QString Q(const std::string& text) { return QString::fromStdString(text); }
// Looks a text up without a language source of its own; texts that belong to the element go
// through LngText with Prvek->lngSoubor instead.
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

}  // namespace

// Widgets are built first and connected last, because connect takes the pointer as it is at that
// moment and a button created later would stay without a handler. PageControl1 has to exist before
// the page builders, which add tabs to it. Texts and stored values are left to FormShow. The
// element is kept by pointer, so it must outlive the dialog.
TPCBSetupForm::TPCBSetupForm(QWidget* owner, TTOLKElementPCB& element,
                             const std::vector<TPCBSetupPageFactory>& pageFactories)
    : QDialog(owner), Prvek(&element), Session(this) {
    setObjectName("PCBSetupForm");
    Session.ElementDeviceID = element.IDwithFC();
    Session.ElementShownID = element.ID;
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    ElementLabel = Named(new QLabel(this), "ElementLabel");
    LabelEdit0 = Named(new QLineEdit(this), "LabelEdit0");
    LimitLabelEdit(*LabelEdit0, element, -1);
    ElementLabel->setBuddy(LabelEdit0);
    nameRow->addWidget(ElementLabel);
    nameRow->addWidget(LabelEdit0, 1);
    layout->addLayout(nameRow);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    BuildIntroPage();
    // Runs after BuildIntroPage, so the intro page keeps tab index 0 and the factory pages follow
    // it.
    BuildPages(pageFactories);
    layout->addWidget(PageControl1, 1);
    BuildButtonBar();
    layout->addWidget(ButtonBar);
    BuildGridEditing();
    new TPCBIPFromTransceiver(*this);

    ModbusTickTimer = Named(new QTimer(this), "ModbusTickTimer");
    // Sets the interval without starting the timer; no ticks arrive until start is called on it.
    ModbusTickTimer->setInterval(kTickMs);
    connect(ModbusTickTimer, &QTimer::timeout, this, [this] { Session.Tick(); });

    // textChanged also fires for setText, so filling the label in SetFrameTexts runs
    // LabelEditChange as if the user had typed. FormShow clears ChangeLabels after that.
    connect(LabelEdit0, &QLineEdit::textChanged, this, &TPCBSetupForm::LabelEditChange);
    connect(OKButton, &QPushButton::clicked, this, &TPCBSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPCBSetupForm::reject);
    // The check button in the connection group and the one in the button bar share a handler,
    // which is not told which of them was pressed.
    connect(ModbusCheckReadButton, &QPushButton::clicked, this, &TPCBSetupForm::ModbusCheckReadButtonClick);
    connect(ModbusCheckReadButton2, &QPushButton::clicked, this, &TPCBSetupForm::ModbusCheckReadButtonClick);
    connect(ModbusReadButton, &QPushButton::clicked, this, &TPCBSetupForm::ModbusReadButtonClick);
    connect(ModbusWriteButton, &QPushButton::clicked, this, &TPCBSetupForm::ModbusWriteButtonClick);
    connect(RTCReadButton, &QToolButton::clicked, this, &TPCBSetupForm::RTCReadButtonClick);
    connect(RTCResetButton, &QPushButton::clicked, this, &TPCBSetupForm::RTCResetButtonClick);
    connect(ModbusUIDSetButton, &QPushButton::clicked, this, &TPCBSetupForm::ModbusUIDSetButtonClick);
    connect(ModbusIPSetupButton, &QPushButton::clicked, this, &TPCBSetupForm::ModbusIPSetupButtonClick);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, &TPCBSetupForm::AdvanceBitBtnClick);
    // activated fires when the user picks an entry, even the one already current, and not when
    // code changes the index. VirtualConnectCombo below uses currentIndexChanged, which also
    // reacts to changes made in code but not to picking the same entry again.
    connect(AdvanceCombo, &QComboBox::activated, this, [this] { AdvanceComboChange(); });
    connect(VirtualConnectCombo, &QComboBox::currentIndexChanged, this, [this] { VirtualConnectComboChange(); });
    // The path is passed whole as the program with an empty argument list, so spaces in it do not
    // split it. The started process is detached and goes on after the dialog closes; the result
    // tells whether it could be started.
    StartProgram = [](const std::string& path) { return QProcess::startDetached(Q(path), {}); };
    // The three buttons share one handler, which receives the pressed button to tell them apart.
    // The casts give the list a single element type. The lambda copies the pointer, so each
    // connection keeps its own button after the loop moves on.
    for (QAbstractButton* debug : {static_cast<QAbstractButton*>(ModbusDebugPanel->ModbusDebugReadBtn),
                                   static_cast<QAbstractButton*>(ModbusDebugPanel->ModbusDebugWriteBtn),
                                   static_cast<QAbstractButton*>(ModbusResetRFBtn)})
        connect(debug, &QAbstractButton::clicked, this, [this, debug] { ModbusDebugWriteBtnClick(debug); });
    // The two radio buttons share a parent and exclude each other, so watching one of them catches
    // a switch in either direction. Unlike clicked, toggled also fires when code changes the
    // state.
    connect(ModbusRadioButton, &QRadioButton::toggled, this, [this] { ZevAvirovRadioButtonClick(); });
    // Connected after the tabs are added: the first addTab already emits currentChanged, and an
    // earlier connection would call the handler on a half-built dialog.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TPCBSetupForm::PageControl1Change);
    ModbusCommGroup->installEventFilter(this);
    // A text edit receives its mouse events on the viewport, so a filter on Memo1 itself would
    // miss the double click.
    Memo1->viewport()->installEventFilter(this);
    ButtonBar->installEventFilter(this);
}

// The widgets need no deletion here: Qt parents own them, and addTab has handed the pages over to
// PageControl1.
TPCBSetupForm::~TPCBSetupForm() = default;

// tsUvod is created without a parent and gets one from addTab at the end. It must exist before the
// three nested builders run, as they create their widgets as its children.
void TPCBSetupForm::BuildIntroPage() {
    tsUvod = Named(new QWidget, "tsUvod");
    auto* row = new QHBoxLayout(tsUvod);
    auto* left = new QVBoxLayout;
    ZevAvirovRadioButton = Named(new QRadioButton(tsUvod), "ZevAvirovRadioButton");
    ModbusRadioButton = Named(new QRadioButton(tsUvod), "ModbusRadioButton");
    left->addWidget(ZevAvirovRadioButton);
    left->addWidget(ModbusRadioButton);
    left->addWidget(BuildCommGroup());
    left->addWidget(BuildAppSetupGroup());
    VirtualConnectCombo = Named(new QComboBox(tsUvod), "VirtualConnectCombo");
    VirtualConnectCombo->hide();
    left->addWidget(VirtualConnectCombo);
    left->addStretch(1);
    row->addLayout(left);
    row->addWidget(BuildInfoPages(), 1);
    PageControl1->addTab(tsUvod, QString());
}

QWidget* TPCBSetupForm::BuildCommGroup() {
    ModbusCommGroup = Named(new QGroupBox(tsUvod), "ModbusCommGroup");
    auto* grid = new QGridLayout(ModbusCommGroup);
    ModbusIPAddressLabel = Named(new QLabel(ModbusCommGroup), "ModbusIPAddressLabel");
    // This address and the unit number below are starting texts; LoadStoredConfig replaces both
    // before the dialog is first shown.
    ModbusIPAddressEdit = Named(new QLineEdit(QStringLiteral("192.168.1.1"), ModbusCommGroup), "ModbusIPAddressEdit");
    ModbusUnitIDLabel = Named(new QLabel(ModbusCommGroup), "ModbusUnitIDLabel");
    ModbusUnitIDEdit = Named(new QLineEdit(QStringLiteral("1"), ModbusCommGroup), "ModbusUnitIDEdit");
    ModbusIPAddressLabel->setBuddy(ModbusIPAddressEdit);
    ModbusUnitIDLabel->setBuddy(ModbusUnitIDEdit);
    ModbusProgress = Named(new QProgressBar(ModbusCommGroup), "ModbusProgress");
    ModbusProgress->setTextVisible(false);
    ModbusProgress->setMaximumHeight(12);
    ModbusIPSetupButton = NamedButton(ModbusCommGroup, "ModbusIPSetupButton");
    ModbusUIDSetButton = NamedButton(ModbusCommGroup, "ModbusUIDSetButton");
    ModbusCheckReadButton = NamedButton(ModbusCommGroup, "ModbusCheckReadButton");
    grid->addWidget(ModbusIPAddressLabel, 0, 0);
    grid->addWidget(ModbusIPAddressEdit, 0, 1, 1, 2);
    grid->addWidget(ModbusUnitIDLabel, 1, 0);
    grid->addWidget(ModbusUnitIDEdit, 1, 1, 1, 2);
    grid->addWidget(ModbusProgress, 2, 0, 1, 3);
    grid->addWidget(ModbusIPSetupButton, 3, 0);
    grid->addWidget(ModbusUIDSetButton, 3, 1);
    grid->addWidget(ModbusCheckReadButton, 3, 2);
    return ModbusCommGroup;
}

QWidget* TPCBSetupForm::BuildAppSetupGroup() {
    ModbusAppSetupGroup = Named(new QGroupBox(tsUvod), "ModbusAppSetupGroup");
    auto* grid = new QGridLayout(ModbusAppSetupGroup);
    // Adds one caption and value row and stores both labels in the members passed by reference.
    // The row number is read before anything is added, so the two share a row. An empty
    // QGridLayout already counts one row, so the three calls fill rows 1, 2 and 3, and row 0 stays
    // free for the icons.
    auto pair = [this, grid](const char* captionName, const char* valueName, QLabel*& caption, QLabel*& value) {
        const int row = grid->rowCount();
        caption = Named(new QLabel(ModbusAppSetupGroup), captionName);
        value = Named(new QLabel(ModbusAppSetupGroup), valueName);
        // Lets the user select the value with the mouse and copy it.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1, 1, 2);
    };
    pair("ModbusVariantLabelLabel", "ModbusVariantLabel", ModbusVariantLabelLabel, ModbusVariantLabel);
    pair("ModbusVersionLabelLabel", "ModbusVersionLabel", ModbusVersionLabelLabel, ModbusVersionLabel);
    pair("ModbusRFIDLabelLabel", "ModbusRFIDLabel", ModbusRFIDLabelLabel, ModbusRFIDLabel);

    BattLevelImage = Named(new QLabel(ModbusAppSetupGroup), "BattLevelImage");
    BattLevelImage->setFixedSize(kIconSide, kIconSide);
    BattLevelImage->hide();
    ModbusResetRFBtn = Named(new QToolButton(ModbusAppSetupGroup), "ModbusResetRFBtn");
    ModbusResetRFBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ModbusResetRFBtn->hide();
    auto* icons = new QHBoxLayout;
    icons->addStretch(1);
    icons->addWidget(BattLevelImage);
    icons->addWidget(ModbusResetRFBtn);
    grid->addLayout(icons, 0, 3);

    // With rows 0 to 3 taken this is 4, and clockRow below becomes 5. Adding another pair above
    // shifts both without further edits.
    const int searchRow = grid->rowCount();
    SearchModeLabel = Named(new QLabel(ModbusAppSetupGroup), "SearchModeLabel");
    SearchCombo = Named(new QComboBox(ModbusAppSetupGroup), "SearchCombo");
    SearchModeLabel->setBuddy(SearchCombo);
    grid->addWidget(SearchModeLabel, searchRow, 0);
    grid->addWidget(SearchCombo, searchRow, 1, 1, 3);
    // SearchComboChange: the visibility register follows the combo.
    connect(SearchCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The register holds the index plus one: entries 0, 1 and 2 give 1, 2 and 3, and no
        // selection (-1) gives 0. The signal also fires when code refills or sets the combo, so
        // SetFrameTexts and LoadStoredConfig can write here too. A change made while the session
        // is busy is not stored.
        if (!Session.Busy()) Session.ModbusTemp()[94] = static_cast<uint16_t>(index + 1);
    });

    const int clockRow = grid->rowCount();
    RTCLabel = Named(new QLabel(ModbusAppSetupGroup), "RTCLabel");
    RTCPicker = Named(new QDateTimeEdit(ModbusAppSetupGroup), "RTCPicker");
    RTCPicker->setDisplayFormat(QStringLiteral("HH:mm:ss d.M.yyyy"));
    RTCPicker->setReadOnly(true);
    RTCPicker->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The minimum stands for "unknown" and shows the empty clock.
    RTCPicker->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    RTCPicker->setSpecialValueText(QStringLiteral("--:--:-- --.--.----"));
    // The special text appears only while the value equals the minimum. Without this line the
    // field would keep Qt's default of 1.1.2000 and look like a real reading.
    RTCPicker->setDateTime(RTCPicker->minimumDateTime());
    RTCReadButton = Named(new QToolButton(ModbusAppSetupGroup), "RTCReadButton");
    RTCReadButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    RTCResetButton = NamedButton(ModbusAppSetupGroup, "RTCResetButton");
    RTCDeltaLabel = Named(new QLabel(ModbusAppSetupGroup), "RTCDeltaLabel");
    grid->addWidget(RTCLabel, clockRow, 0);
    grid->addWidget(RTCPicker, clockRow, 1, 1, 2);
    grid->addWidget(RTCReadButton, clockRow, 3);
    grid->addWidget(RTCResetButton, clockRow + 1, 0);
    grid->addWidget(RTCDeltaLabel, clockRow + 1, 1, 1, 3);
    // Column 2 takes the spare width, which keeps the captions and the icon column narrow.
    grid->setColumnStretch(2, 1);
    // The clock widgets start hidden as a group, and hidden widgets take no room in the grid. A
    // new clock widget has to be added to this list as well, or it would show alone.
    for (QWidget* clock : {static_cast<QWidget*>(RTCLabel), static_cast<QWidget*>(RTCPicker),
                           static_cast<QWidget*>(RTCReadButton), static_cast<QWidget*>(RTCResetButton),
                           static_cast<QWidget*>(RTCDeltaLabel)})
        clock->hide();
    return ModbusAppSetupGroup;
}

// Adds the tabs in a fixed order: description 0, register map 1, log 2. The setTabVisible calls
// here use these numbers, so inserting a tab in between means changing them. Hiding a tab keeps
// its index, so the later ones do not shift.
QWidget* TPCBSetupForm::BuildInfoPages() {
    ModbusInfoPageControl = Named(new QTabWidget(tsUvod), "ModbusInfoPageControl");
    tsImgDesc = Named(new QWidget, "tsImgDesc");
    auto* desc = new QVBoxLayout(tsImgDesc);
    ModbusAppImage = Named(new QLabel(tsImgDesc), "ModbusAppImage");
    ModbusAppImage->setAlignment(Qt::AlignCenter);
    ModbusAppImage->hide();
    ModbusAppMemo = Named(new QPlainTextEdit(tsImgDesc), "ModbusAppMemo");
    ModbusAppMemo->setReadOnly(true);
    desc->addWidget(ModbusAppImage);
    desc->addWidget(ModbusAppMemo, 1);
    ModbusInfoPageControl->addTab(tsImgDesc, QString());

    tsModbusRegMap = Named(new QWidget, "tsModbusRegMap");
    auto* regMap = new QVBoxLayout(tsModbusRegMap);
    ModbusBrowser = Named(new QTextBrowser(tsModbusRegMap), "ModbusBrowser");
    // Keeps the browser from following links itself; a click is still reported through
    // anchorClicked.
    ModbusBrowser->setOpenLinks(false);
    regMap->addWidget(ModbusBrowser);
    ModbusInfoPageControl->addTab(tsModbusRegMap, QString());
    ModbusInfoPageControl->setTabVisible(1, false);

    tsLogMemo = Named(new QWidget, "tsLogMemo");
    auto* log = new QVBoxLayout(tsLogMemo);
    Memo1 = Named(new QPlainTextEdit(tsLogMemo), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Has to be built before the constructor's connections, which take the read and write buttons
    // from this panel.
    ModbusDebugPanel = new TPCBDebugPanel(tsLogMemo);
    log->addWidget(Memo1, 1);
    log->addWidget(ModbusDebugPanel);
    ModbusInfoPageControl->addTab(tsLogMemo, QString());
    ModbusInfoPageControl->setTabVisible(2, false);
    ModbusInfoPageControl->setMinimumWidth(380);
    return ModbusInfoPageControl;
}

// Creates the bar with the unlock panel, the advance list and the day plan check hidden. Hidden
// widgets take no space in the layout, so the others close up until these are shown.
void TPCBSetupForm::BuildButtonBar() {
    ButtonBar = Named(new QWidget(this), "ButtonBar");
    auto* bar = new QHBoxLayout(ButtonBar);
    bar->setContentsMargins(8, 6, 8, 6);
    ModbusUnlockPanel = Named(new QFrame(ButtonBar), "ModbusUnlockPanel");
    auto* unlock = new QHBoxLayout(ModbusUnlockPanel);
    unlock->setContentsMargins(0, 0, 0, 0);
    ModbusUnlockImage = Named(new QLabel(ModbusUnlockPanel), "ModbusUnlockImage");
    ModbusUnlockImage->setFixedSize(kIconSide, kIconSide);
    unlock->addWidget(ModbusUnlockImage);
    ModbusUnlockPanel->hide();
    AdvanceBitBtn = NamedButton(ButtonBar, "AdvanceBitBtn");
    AdvanceCombo = Named(new QComboBox(ButtonBar), "AdvanceCombo");
    AdvanceCombo->hide();
    DayPlanReadWriteCheck = Named(new QCheckBox(ButtonBar), "DayPlanReadWriteCheck");
    DayPlanReadWriteCheck->hide();
    ModbusCheckReadButton2 = NamedButton(ButtonBar, "ModbusCheckReadButton2");
    ModbusReadButton = NamedButton(ButtonBar, "ModbusReadButton");
    ModbusWriteButton = NamedButton(ButtonBar, "ModbusWriteButton");
    // Read and Write come after the first check that reached the gateway.
    ModbusReadButton->hide();
    ModbusWriteButton->hide();
    OKButton = NamedButton(ButtonBar, "OKButton");
    CancelButton = NamedButton(ButtonBar, "CancelButton");
    bar->addWidget(ModbusUnlockPanel);
    bar->addWidget(AdvanceBitBtn);
    bar->addWidget(AdvanceCombo);
    bar->addWidget(DayPlanReadWriteCheck);
    bar->addStretch(1);
    bar->addWidget(ModbusCheckReadButton2);
    bar->addWidget(ModbusReadButton);
    bar->addWidget(ModbusWriteButton);
    bar->addSpacing(24);
    bar->addWidget(OKButton);
    bar->addWidget(CancelButton);

    // Outside the layout: it is placed around the buttons it marks, under them.
    ModbusChangePanel = Named(new QFrame(ButtonBar), "ModbusChangePanel");
    // The selector matches the object name, so the border applies to this frame alone; renaming
    // the widget without changing this string would lose it.
    ModbusChangePanel->setStyleSheet(QStringLiteral("#ModbusChangePanel { border: 2px solid #E07000; border-radius: 3px; }"));
    // Lets clicks pass through the frame, so it cannot block the buttons it surrounds.
    ModbusChangePanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    ModbusChangePanel->hide();
}

// Makes one tab per factory that returns a page; a null result is skipped without leaving a gap.
// Factories giving A, null and B produce A at tab 1 and B at tab 2, after the intro page. Titles
// stay empty until SetFrameTexts.
void TPCBSetupForm::BuildPages(const std::vector<TPCBSetupPageFactory>& pageFactories) {
    for (const TPCBSetupPageFactory& factory : pageFactories) {
        std::unique_ptr<TPCBSetupPage> page = factory();
        if (!page) continue;
        // pages_ holds plain pointers for later calls and does not own them. The pointer must be
        // taken before release passes the page to the tab widget, which becomes its owner.
        pages_.push_back(page.get());
        PageControl1->addTab(page.release(), QString());
    }
}

// show, open and exec all arrive here, so the filling happens whichever way the dialog is opened.
// shown_ is never reset in this method, so hiding and showing again keeps the entered values.
void TPCBSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        // Set before FormShow, so a nested setVisible(true) during the filling cannot start it a
        // second time.
        shown_ = true;
        FormShow();
        // Takes the larger of the current size and the layout's hint in each direction, now that
        // the texts are in place, and passes it through SizeOnScreen.
        resize(SizeOnScreen(*this, size().expandedTo(sizeHint())));
    }
    QDialog::setVisible(visible);
}

// Resets the session state, then fills the dialog. The order matters: SetFrameTexts creates the
// search entries that LoadStoredConfig selects from, and the pages get their FormShow once the
// stored configuration is in the session.
void TPCBSetupForm::FormShow() {
    ModbusChangeMark.SetTag(0);
    Session.ModbusAppRunState = -1;
    Session.ModbusConnectOK = false;
    Session.UpdateRTCView(-1);
    EnableModbusControls(isEnabled());

    PageControl1->setCurrentWidget(tsUvod);
    ModbusInfoPageControl->setCurrentWidget(tsImgDesc);
    const bool developer = DbgFcnTest(2);
    // Found by widget, not by number. This overrides the hidden state set in BuildInfoPages, and
    // the same test decides whether the advance button shows.
    ModbusInfoPageControl->setTabVisible(ModbusInfoPageControl->indexOf(tsLogMemo), developer);
    AdvanceBitBtn->setVisible(developer);
    ZevAvirovRadioButton->show();

    SetFrameTexts();
    LoadStoredConfig();
    for (TPCBSetupPage* page : pages_) page->FormShow(*this);
    ModbusRadioButton->setChecked(true);
    // setChecked emits toggled only when the state changes, so this call covers a button that was
    // already checked. On the first show the handler runs twice and must allow for that.
    ZevAvirovRadioButtonClick();
    // Comes last because filling the label edit above has already triggered LabelEditChange;
    // setting it earlier would let the dialog's own filling count as an edit.
    ChangeLabels = false;
}

// Takes the address and unit texts from the session after the load call, and the search index and
// mark bits from the returned fields.
void TPCBSetupForm::LoadStoredConfig() {
    const GatixStoredFields stored = LoadModbusConfigFromElement(Session, *Prvek);
    ModbusIPAddressEdit->setText(Q(Session.ModbusIPAddressText));
    ModbusUnitIDEdit->setText(Q(Session.ModbusUnitIDText));
    // An index outside the list selects nothing: with three entries 0 to 2 are kept, while 3 or a
    // negative number becomes -1.
    SearchCombo->setCurrentIndex(stored.SearchIndex >= 0 && stored.SearchIndex < SearchCombo->count() ? stored.SearchIndex
                                                                                                     : -1);
    // Replaces the zero from FormShow with the stored bits once the fields are filled.
    ModbusChangeMark.SetTag(stored.MarkBits);
    SetModbusChangeMarkShown(-1);
}

// Assigns the texts the builders left empty. Running it again on an open dialog would overwrite a
// label being typed and drop the search selection, so the stored values would have to be loaded
// again after it.
void TPCBSetupForm::SetFrameTexts() {
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Lng("Buttons/OK"));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Lng("Buttons/Cancel"));
    AdvanceBitBtn->setText(Lng("Buttons/Advance"));
    // The list that takes the button's place names itself while no action is chosen.
    AdvanceCombo->setPlaceholderText(AdvanceBitBtn->text());
    ElementLabel->setText(Q(LngText(Prvek->lngSoubor, "Config/Label")));
    LabelEdit0->setText(Q(Prvek->Nazev(-1, false, false, false)));
    setWindowTitle(Q(Prvek->GetFormCaption(Prvek->lngSoubor, "%cfg", false, false, false, " - ")));

    PageControl1->setTabText(PageControl1->indexOf(tsUvod), Lng("Gatix/Config/Intro"));
    ZevAvirovRadioButton->setText(Lng("Gatix/Config/HwModeRadio"));
    ModbusRadioButton->setText(Lng("Gatix/Config/ModbusModeRadio"));
    ModbusCommGroup->setTitle(Lng("Gatix/Config/ModbusSheet/ModbusTCPTitle"));
    ModbusIPAddressLabel->setText(Lng("Gatix/Config/ModbusSheet/ModbusIP"));
    ModbusUnitIDLabel->setText(Lng("Gatix/Config/ModbusSheet/ModbusUID"));
    ModbusCheckReadButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPCheck"));
    ModbusCheckReadButton2->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPCheck"));
    ModbusReadButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPRead"));
    ModbusWriteButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPWrite"));
    ModbusIPSetupButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusTCPSetup"));
    ModbusUIDSetButton->setText(Lng("Gatix/Config/ModbusSheet/ModbusUIDSet"));
    ModbusAppSetupGroup->setTitle(Lng("Gatix/Config/ModbusSheet/ModbusAppSetup"));
    ModbusInfoPageControl->setTabText(ModbusInfoPageControl->indexOf(tsImgDesc),
                                      Lng("Gatix/Config/ModbusSheet/ModbusAppDescTab"));
    ModbusInfoPageControl->setTabText(ModbusInfoPageControl->indexOf(tsModbusRegMap),
                                      Lng("Gatix/Config/ModbusSheet/ModbusAppRegMap"));
    ModbusInfoPageControl->setTabText(ModbusInfoPageControl->indexOf(tsLogMemo), Lng("Gatix/Config/ModbusSheet/LogTab"));
    SearchModeLabel->setText(Q(LngText(Prvek->lngSoubor, "Config/SearchMode")));
    // Clearing first keeps a repeated call from doubling the entries. Refilling moves the current
    // index and so triggers the combo's handler; LoadStoredConfig makes the final selection
    // afterwards.
    SearchCombo->clear();
    for (int i = 0; i < kSearchModes; ++i)
        SearchCombo->addItem(Q(LngText(Prvek->lngSoubor, "Config/SearchMode" + std::to_string(i))));
    ModbusVariantLabelLabel->setText(Lng("Gatix/Config/ModbusSheet/ModbusAppVariant"));
    ModbusVersionLabelLabel->setText(Lng("Gatix/Config/ModbusSheet/ModbusAppVersion"));
    ModbusRFIDLabelLabel->setText(Lng("Gatix/Config/ModbusSheet/ModbusAppRFID"));
    ModbusResetRFBtn->setToolTip(Lng("Gatix/Config/ModbusSheet/ModbusResetRFHint"));
    RTCReadButton->setToolTip(Lng("Gatix/Config/ModbusSheet/ModbusTCPRead"));
    DayPlanReadWriteCheck->setText(Lng("Gatix/Config/DayPlanSheet/DPRWEnabled"));
    ModbusDebugPanel->SetTexts();
    // Each page supplies the key of its title. The tab is looked up by widget, so skipped
    // factories do not upset the match.
    for (TPCBSetupPage* page : pages_) PageControl1->setTabText(PageControl1->indexOf(page), Lng(page->TitleKey().c_str()));
    ShowRTCView();
}

// ModbusGridEvent is asked first, and an event it takes goes no further. A resize or layout
// request of the button bar is seen here before the bar has handled it, so the button positions
// are still the old ones; the zero timer delays placing the mark until control returns to the
// event loop.
bool TPCBSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (ModbusGridEvent(watched, event)) return true;
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The double click is not consumed here, so the group box still gets its normal handling.
        if (watched == ModbusCommGroup) ModbusCommGroupDblClick();
        else if (watched == Memo1->viewport()) {
            Memo1DblClick();
            // Consumes the double click, so the log does not also select the word under the mouse.
            return true;
        }
    } else if (watched == ButtonBar && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
        // The mark follows the buttons wherever the layout puts them.
        QTimer::singleShot(0, this, [this] { PlaceModbusChangePanel(); });
    }
    return QDialog::eventFilter(watched, event);
}
