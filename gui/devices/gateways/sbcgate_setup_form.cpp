/*
 * Builds a two-sided settings dialog in code and drives it. The constructor creates all widgets
 * once, and the first show runs FormShow, which sets the texts and empties the working data. The
 * channels in z9Channels refer by number to points in PIDs: choosing a channel lists its slots,
 * choosing a slot makes its point SelectedPoint, and the write buttons copy the edits back into
 * that point. The label under chTSVLabel shows the encoded lines of whatever was last chosen or
 * entered. OK stores the label in Prvek, while the channels and points are handed over by
 * ExportConfig.
 */
#include "gui/devices/gateways/sbcgate_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cctype>

#include "core/devices/gateways/gatix_dest_list.h"
#include "core/devices/gateways/sbcgate_export.h"
#include "core/devices/gateways/sbcgate_openhab_item.h"
#include "core/devices/gateways/sbcgate_view_texts.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "core/radio/tolk_kernel.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/spin_box_typing.h"
#include "gui/common/validated_edits.h"

namespace {

constexpr int kLeftWidth = 480;
constexpr int kRightWidth = 430;
// The largest 16-bit value, so the casts of spin box values to uint16_t in chSelPIDsetBtnClick
// lose nothing.
constexpr int kMaxPID = 0xFFFF;
constexpr int32_t kAllLists = 0x7FFF;
// One role with two meanings: in chSelPIDsList it holds the point's PID, or 0 for none; in
// OHItemList it holds an index into FreeItems.
constexpr int kPointRole = Qt::UserRole;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
// Looks the key up without an element's language file, unlike the texts in FormShow that pass
// Prvek->lngSoubor.
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// Returns the same pointer with its own type, so creation and naming fit in one assignment. The
// widget has no parent yet; it gets its owner when a layout or tab widget takes it in.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QComboBox* Combo(const char* name, const QStringList& entries, bool editable) {
    auto* combo = Named(new QComboBox, name);
    combo->setEditable(editable);
    combo->addItems(entries);
    return combo;
}

// The range has to be set before a value is shown: a QSpinBox stops at 99 by default, so PID 300
// would appear as 99.
QSpinBox* Spin(const char* name) {
    auto* spin = Named(new QSpinBox, name);
    spin->setRange(0, kMaxPID);
    return spin;
}

}  // namespace

// Keeps a pointer to the element, which must therefore outlive the dialog. Keyboard state, text
// input and object search go through callable members, so the handlers don't depend on where the
// answers come from.
TSbcgateSetupForm::TSbcgateSetupForm(QWidget* owner, TTOLKElement& element) : QDialog(owner), Prvek(&element) {
    setObjectName(QStringLiteral("SbcgateSetupForm"));
    ShiftKeyDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); };
    // The value comes in as the suggested text and is replaced only when the input is confirmed;
    // cancelling leaves it as it was and returns false.
    InputQuery = [this](const std::string& caption, const std::string& prompt, std::string& value) {
        bool ok = false;
        const QString text = QInputDialog::getText(this, Q(caption), Q(prompt), QLineEdit::Normal, Q(value), &ok);
        if (ok) value = S(text);
        return ok;
    };
    // When there is a kernel, its answer is final, even if it finds nothing. The project's
    // elements are searched only without a kernel, and with neither the result is null.
    FindObject = [](int32_t address) -> TTOLKObject* {
        if (const TTOLKKernel* kernel = Ctx().tolkKernel) return kernel->HledejID(address);
        const TTOLKElements* elements = ProjectElements();
        return elements ? elements->SearchID(address, kAllLists) : nullptr;
    };

    BuildLeftPanel();
    BuildRightPanel();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(LeftPanel, 0, Qt::AlignTop);
    layout->addWidget(RightPanel, 0, Qt::AlignTop);
    // Ties the dialog's size to its layout, so it grows and shrinks as ShowAdvanced shows or hides
    // the right panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TSbcgateSetupForm::~TSbcgateSetupForm() = default;

// Creates the left side, which stays visible in both modes, and connects its signals last, when
// every widget they use exists. Captions passed as an empty QString are filled in by FormShow.
void TSbcgateSetupForm::BuildLeftPanel() {
    LeftPanel = Named(new QWidget, "LeftPanel");
    LeftPanel->setFixedWidth(kLeftWidth);
    auto* left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(0, 0, 0, 0);

    PageControl1 = Named(new QTabWidget, "PageControl1");
    PageControl1->setMinimumHeight(330);
    tsUvod = Named(new QWidget, "tsUvod");
    UvodLabel = Named(new QLabel, "UvodLabel");
    UvodLabel->setWordWrap(true);
    UvodLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    (new QVBoxLayout(tsUvod))->addWidget(UvodLabel);
    PageControl1->addTab(tsUvod, QString());

    tsListen = Named(new QWidget, "tsListen");
    ListenCheckList = Named(new QListWidget, "ListenCheckList");
    (new QVBoxLayout(tsListen))->addWidget(ListenCheckList);
    PageControl1->addTab(tsListen, QString());

    tsDEST = Named(new QWidget, "tsDEST");
    DestList = Named(new QListWidget, "DestList");
    (new QVBoxLayout(tsDEST))->addWidget(DestList);
    PageControl1->addTab(tsDEST, QString());

    tsZ9ch = Named(new QWidget, "tsZ9ch");
    auto* channels = new QVBoxLayout(tsZ9ch);
    chViewGroup = Named(new QGroupBox(QStringLiteral("  asociovane z9 kanaly")), "chViewGroup");
    chViewList = Named(new QListWidget, "chViewList");
    (new QVBoxLayout(chViewGroup))->addWidget(chViewList);
    chAddGroup = Named(new QGroupBox(QStringLiteral(" pridani dalsiho kanalu z9")), "chAddGroup");
    // A double-click on this group reaches eventFilter, which refills the add list and the channel
    // list.
    chAddGroup->installEventFilter(this);
    chAddCombo = Named(new QComboBox, "chAddCombo");
    chAddButton = Named(new QPushButton(QStringLiteral("add")), "chAddButton");
    auto* add = new QHBoxLayout(chAddGroup);
    add->addWidget(chAddCombo, 1);
    add->addWidget(chAddButton);
    channels->addWidget(chViewGroup, 1);
    channels->addWidget(chAddGroup);
    PageControl1->addTab(tsZ9ch, QString());
    left->addWidget(PageControl1);

    chTSVLabel = Named(new QLabel, "chTSVLabel");
    chTSVLabel->setWordWrap(true);
    // Room for a data point's two lines, each wrapped over up to three rows.
    chTSVLabel->setFixedHeight(chTSVLabel->fontMetrics().lineSpacing() * 6 + 4);
    chTSVLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    chTSVLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    left->addWidget(chTSVLabel);

    ElementGroup = Named(new QGroupBox, "ElementGroup");
    ElementLabel = Named(new QLabel, "ElementLabel");
    LabelEdit0 = Named(new QLineEdit, "LabelEdit0");
    // The limit is for slot -1, the same slot OKButtonClick checks with LabelRefusal before
    // storing the text.
    LimitLabelEdit(*LabelEdit0, *Prvek, -1);
    ElementLabel->setBuddy(LabelEdit0);  // a refused label is said with the field's name
    auto* element = new QHBoxLayout(ElementGroup);
    element->addWidget(ElementLabel);
    element->addWidget(LabelEdit0, 1);
    left->addWidget(ElementGroup);

    BtnsPanel = Named(new QWidget, "BtnsPanel");
    OKButton = Named(new QPushButton, "OKButton");
    CancelButton = Named(new QPushButton, "CancelButton");
    AdvanceBitBtn = Named(new QPushButton, "AdvanceBitBtn");
    TSVExportButton = Named(new QPushButton(QStringLiteral("Export")), "TSVExportButton");
    auto* buttons = new QHBoxLayout(BtnsPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addWidget(TSVExportButton);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    left->addWidget(BtnsPanel);
    OKButton->setDefault(true);

    // textEdited is sent for typing only, not for setText, so filling the field in FormShow
    // doesn't count as a change.
    connect(LabelEdit0, &QLineEdit::textEdited, this, [this] { ChangeLabels = true; });
    connect(OKButton, &QPushButton::clicked, this, &TSbcgateSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Opens the right panel and hides this button at once, so there is no way back to the small
    // view while the dialog is open.
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { ShowAdvanced(true, true); });
    connect(TSVExportButton, &QPushButton::clicked, this, [this] { ExportConfig(std::string()); });
    connect(chViewList, &QListWidget::currentRowChanged, this, &TSbcgateSetupForm::chViewListClick);
    connect(chAddButton, &QPushButton::clicked, this, &TSbcgateSetupForm::chAddButtonClick);
    // The add list follows the channel list; it is shown filled when the page is entered.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // A filled list is left alone, which keeps its choice when the page is left and entered
        // again. An empty one is tried again on each entry.
        if (PageControl1->widget(index) == tsZ9ch && chAddCombo->count() == 0) FillAddCombo();
    });
}

// Creates the page for a point's basic fields and returns it for BuildRightPanel to add as a tab.
// Nothing here writes to a point until the button is pressed.
QWidget* TSbcgateSetupForm::BuildPIDPage() {
    tsChSelPIDCfg = Named(new QWidget, "tsChSelPIDCfg");
    chSelPIDIndexEdit = Spin("chSelPIDIndexEdit");
    chSelPIDIndexEdit->setEnabled(false);  // the PID is shown; the point keeps it
    // The position of an entry is the stored ValueType: index 2 is "2 - Float". Reordering or
    // inserting entries would change the meaning of stored types.
    chSelPIDTypeCombo = Combo("chSelPIDTypeCombo",
                              {"0 - Unknown", "1 - Int32", "2 - Float", "3 - Bool", "4 - String"}, false);
    // RW is matched and stored as text, so unlike the type list the order here carries no meaning.
    chSelPIDRWCombo = Combo("chSelPIDRWCombo", {"", "R", "W", "RW"}, false);
    chSelPIDOwnerLabel = Named(new QLabel, "chSelPIDOwnerLabel");
    // Starts empty; chSelPIDsListClick fills it when the first point is shown.
    chSelPIDOwnerCombo = Combo("chSelPIDOwnerCombo", {}, true);
    chSelPIDChangeMaskLabel = Named(new QLabel, "chSelPIDChangeMaskLabel");
    // Each of the eight Drv entries covers two neighbouring bits: Drv c is 0x0030, bits 4 and 5,
    // and all eight together make 0xFFFF. The entries carry no separate data, so on writing the
    // mask is read from the text itself.
    chSelPIDChangeMaskCombo = Combo("chSelPIDChangeMaskCombo",
                                    {"0x0000 None", "0x0003 Drv a", "0x000C Drv b", "0x0030 Drv c", "0x00C0 Drv d",
                                     "0x0300 Drv e", "0x0C00 Drv f", "0x3000 Drv g", "0xC000 Drv h", "0xFFFF All Drv"},
                                    true);
    chSelPIDPrefixEdit = Named(new QLineEdit, "chSelPIDPrefixEdit");
    chSelPIDPostFixEdit = Named(new QLineEdit, "chSelPIDPostFixEdit");
    chSelPIDMinEdit = Named(new QLineEdit, "chSelPIDMinEdit");
    chSelPIDMaxEdit = Named(new QLineEdit, "chSelPIDMaxEdit");
    chSelPIDStepEdit = Named(new QLineEdit, "chSelPIDStepEdit");
    chSelPIDResolutionEdit = Named(new QLineEdit, "chSelPIDResolutionEdit");
    chSelPIDScaleEdit = Named(new QLineEdit, "chSelPIDScaleEdit");
    chSelPIDWriteButton = Named(new QPushButton(QStringLiteral("write")), "chSelPIDWriteButton");

    auto* grid = new QGridLayout(tsChSelPIDCfg);
    grid->addWidget(new QLabel(QStringLiteral("PID")), 0, 0);
    grid->addWidget(chSelPIDIndexEdit, 0, 1);
    grid->addWidget(chSelPIDTypeCombo, 0, 2);
    grid->addWidget(chSelPIDRWCombo, 0, 3);
    grid->addWidget(chSelPIDOwnerLabel, 1, 0);
    grid->addWidget(chSelPIDOwnerCombo, 1, 1, 1, 3);
    grid->addWidget(chSelPIDChangeMaskLabel, 2, 0);
    grid->addWidget(chSelPIDChangeMaskCombo, 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Name")), 3, 0);
    grid->addWidget(chSelPIDPrefixEdit, 3, 1, 1, 2);
    grid->addWidget(chSelPIDPostFixEdit, 3, 3);
    grid->addWidget(new QLabel(QStringLiteral("Min/Max/Step")), 4, 0);
    grid->addWidget(chSelPIDMinEdit, 4, 1);
    grid->addWidget(chSelPIDMaxEdit, 4, 2);
    grid->addWidget(chSelPIDStepEdit, 4, 3);
    grid->addWidget(new QLabel(QStringLiteral("Res./Scale")), 5, 0);
    grid->addWidget(chSelPIDResolutionEdit, 5, 1);
    grid->addWidget(chSelPIDScaleEdit, 5, 2);
    grid->addWidget(chSelPIDWriteButton, 5, 3);
    // The empty row below takes the spare height, so the fields stay together at the top.
    grid->setRowStretch(6, 1);
    // The button passes itself as the sender, because chSelPIDsetBtnClick picks the fields to
    // write by comparing that pointer.
    connect(chSelPIDWriteButton, &QPushButton::clicked, this, [this] { chSelPIDsetBtnClick(chSelPIDWriteButton); });
    return tsChSelPIDCfg;
}

QWidget* TSbcgateSetupForm::BuildQzXmlPage() {
    tsChSelPIDQzXml = Named(new QWidget, "tsChSelPIDQzXml");
    // When the mouse enters the page, eventFilter has chSelPIDsetBtnClick show the point's encoded
    // lines for it.
    tsChSelPIDQzXml->installEventFilter(this);
    chSelPIDLogBox = Named(new QCheckBox(QStringLiteral("Logovat")), "chSelPIDLogBox");
    chSelPIDQzXmlEnabledBox = Named(new QCheckBox, "chSelPIDQzXmlEnabledBox");
    chSelPIDQzXmlEIDEdit = Spin("chSelPIDQzXmlEIDEdit");
    // Editable, so a type outside the list can still be shown and written back.
    chSelPIDQzXmlTypeCombo = Combo("chSelPIDQzXmlTypeCombo",
                                   {"SW", "ACT", "ROLL", "DIMM", "TMPSET", "SIG", "TEMP", "HUMI"}, true);
    chSelPIDQzXmlNameEdit = Named(new QLineEdit, "chSelPIDQzXmlNameEdit");
    chSelPIDQzXmlRangeEdit = Named(new QLineEdit, "chSelPIDQzXmlRangeEdit");
    chSelPIDsetBtn = Named(new QPushButton(QStringLiteral("write")), "chSelPIDsetBtn");

    auto* grid = new QGridLayout(tsChSelPIDQzXml);
    grid->addWidget(chSelPIDLogBox, 0, 0, 1, 2);
    grid->addWidget(chSelPIDQzXmlEnabledBox, 1, 0);
    grid->addWidget(chSelPIDQzXmlEIDEdit, 1, 1);
    grid->addWidget(chSelPIDQzXmlTypeCombo, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Name")), 2, 0);
    grid->addWidget(chSelPIDQzXmlNameEdit, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Range")), 3, 0);
    grid->addWidget(chSelPIDQzXmlRangeEdit, 3, 1, 1, 2);
    grid->addWidget(chSelPIDsetBtn, 4, 2);
    grid->setRowStretch(5, 1);
    connect(chSelPIDsetBtn, &QPushButton::clicked, this, [this] { chSelPIDsetBtnClick(chSelPIDsetBtn); });
    return tsChSelPIDQzXml;
}

// Creates the item page and collects in itemControls_ the widgets that ShowItemControls hides when
// a point has no item.
QWidget* TSbcgateSetupForm::BuildOHIPage() {
    tsChSelPIDOHI = Named(new QWidget, "tsChSelPIDOHI");
    tsChSelPIDOHI->installEventFilter(this);
    chSelPIDOHIEnabledBox = Named(new QCheckBox(QStringLiteral("Enabled (used)")), "chSelPIDOHIEnabledBox");
    chSelPIDOHIPIDRDEdit = Spin("chSelPIDOHIPIDRDEdit");
    chSelPIDOHIPIDWREdit = Spin("chSelPIDOHIPIDWREdit");
    chSelPIDOHIItemTypeCombo = Combo("chSelPIDOHIItemTypeCombo",
                                     {"Number", "String", "Switch", "Dimmer", "Rollershutter", "Contact", "Group", "",
                                      "Call", "Color", "DateTime", "Location", ""},
                                     true);
    chSelPIDOHINameEdit = Named(new QLineEdit, "chSelPIDOHINameEdit");
    chSelPIDOHITextEdit = Named(new QLineEdit, "chSelPIDOHITextEdit");
    chSelPIDOHIIconEdit = Named(new QLineEdit, "chSelPIDOHIIconEdit");
    chSelPIDOHIGroupEdit = Named(new QLineEdit, "chSelPIDOHIGroupEdit");
    chSelPIDOHIActEdit = Named(new QLineEdit, "chSelPIDOHIActEdit");
    chSelPIDOHIWriteButton = Named(new QPushButton(QStringLiteral("write")), "chSelPIDOHIWriteButton");

    auto* grid = new QGridLayout(tsChSelPIDOHI);
    grid->addWidget(chSelPIDOHIEnabledBox, 0, 0, 1, 2);
    grid->addWidget(chSelPIDOHIPIDRDEdit, 1, 0);
    grid->addWidget(chSelPIDOHIPIDWREdit, 1, 1);
    grid->addWidget(chSelPIDOHIItemTypeCombo, 1, 2);
    const std::pair<const char*, QLineEdit*> edits[] = {{"Name", chSelPIDOHINameEdit},
                                                         {"Text", chSelPIDOHITextEdit},
                                                         {"Icon", chSelPIDOHIIconEdit},
                                                         {"Groups", chSelPIDOHIGroupEdit},
                                                         {"Action", chSelPIDOHIActEdit}};
    // The five edits take rows 2 to 6, which leaves row at 7 for the write button and 8 for the
    // stretch. A new edit in the table moves both down by itself.
    int row = 2;
    for (const auto& [caption, edit] : edits) {
        auto* label = new QLabel(QString::fromLatin1(caption));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row++, 1, 1, 2);
        // The caption is collected too, or it would stay on the page when its edit is hidden.
        itemControls_.push_back(label);
    }
    grid->addWidget(chSelPIDOHIWriteButton, row, 2);
    grid->setRowStretch(row + 1, 1);
    // The write button is not in this list, so it stays visible for a point that has no item yet.
    for (QWidget* w : std::initializer_list<QWidget*>{chSelPIDOHIEnabledBox, chSelPIDOHIPIDRDEdit, chSelPIDOHIPIDWREdit,
                                                      chSelPIDOHIItemTypeCombo, chSelPIDOHINameEdit, chSelPIDOHITextEdit,
                                                      chSelPIDOHIIconEdit, chSelPIDOHIGroupEdit, chSelPIDOHIActEdit})
        itemControls_.push_back(w);
    connect(chSelPIDOHIWriteButton, &QPushButton::clicked, this,
            [this] { chSelPIDsetBtnClick(chSelPIDOHIWriteButton); });
    return tsChSelPIDOHI;
}

// Creates the side shown by ShowAdvanced: the selected point's pages above, and below them the
// slot, item and site map lists. Its signals are connected last, so building the lists runs no
// handlers.
void TSbcgateSetupForm::BuildRightPanel() {
    RightPanel = Named(new QWidget, "RightPanel");
    RightPanel->setFixedWidth(kRightWidth);
    auto* right = new QVBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);

    chSelPIDGroup = Named(new QGroupBox, "chSelPIDGroup");
    PageControl2 = Named(new QTabWidget, "PageControl2");
    PageControl2->addTab(BuildPIDPage(), QStringLiteral("PID"));
    PageControl2->addTab(BuildQzXmlPage(), QStringLiteral("Log_QzXml"));
    PageControl2->addTab(BuildOHIPage(), QStringLiteral("OpenHab"));
    (new QVBoxLayout(chSelPIDGroup))->addWidget(PageControl2);
    right->addWidget(chSelPIDGroup);

    GroupBox1 = Named(new QGroupBox, "GroupBox1");
    PageControl3 = Named(new QTabWidget, "PageControl3");
    tsSelChPIDs = Named(new QWidget, "tsSelChPIDs");
    chSelPIDsList = Named(new QListWidget, "chSelPIDsList");
    (new QVBoxLayout(tsSelChPIDs))->addWidget(chSelPIDsList);
    PageControl3->addTab(tsSelChPIDs, QStringLiteral("chPIDs"));

    tsOHI = Named(new QWidget, "tsOHI");
    OHItemList = Named(new QListWidget, "OHItemList");
    Panel2 = Named(new QWidget, "Panel2");
    // The filter sits on the panel around the combo: a double-click there refreshes the texts of
    // the item list.
    Panel2->installEventFilter(this);
    // The first entry is a prompt and not a type; OHItemAddComboChange adds nothing for index 0
    // and goes back to it after each use.
    OHItemAddCombo = Combo("OHItemAddCombo",
                           {"----- pridat itemsu---", "Group", "Number", "String", "Switch", "Dimmer", "Rollershutter",
                            "Contact", "Call", "Color", "DateTime", "Location"},
                           false);
    auto* panel = new QHBoxLayout(Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(OHItemAddCombo);
    panel->addStretch(1);
    auto* items = new QVBoxLayout(tsOHI);
    items->addWidget(OHItemList);
    items->addWidget(Panel2);
    PageControl3->addTab(tsOHI, QString());

    tsOHSiteMaps = Named(new QWidget, "tsOHSiteMaps");
    OHSiteMapList = Named(new QListWidget, "OHSiteMapList");
    // The filter lets the list be refreshed when the mouse enters it.
    OHSiteMapList->installEventFilter(this);
    (new QVBoxLayout(tsOHSiteMaps))->addWidget(OHSiteMapList);
    PageControl3->addTab(tsOHSiteMaps, QString());
    (new QVBoxLayout(GroupBox1))->addWidget(PageControl3);
    right->addWidget(GroupBox1);
    GroupBox1->setMinimumHeight(200);

    connect(chSelPIDsList, &QListWidget::currentRowChanged, this, &TSbcgateSetupForm::chSelPIDsListClick);
    // activated is sent for a user's choice only, so the handler can set the index back to 0
    // without calling itself.
    connect(OHItemAddCombo, &QComboBox::activated, this, &TSbcgateSetupForm::OHItemAddComboChange);
}

// Runs FormShow once, before the first display, so the texts and panel sizes are set when the
// window appears. Hiding and showing the dialog again keeps the channels and points, because
// FormShow would clear them.
void TSbcgateSetupForm::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

// Puts the dialog in its starting state: small view, first page, texts, empty channel and point
// lists, and a new site map. Called a second time it would discard everything added so far.
void TSbcgateSetupForm::FormShow() {
    ShowAdvanced(false, false);
    PageControl1->setCurrentWidget(tsUvod);

    OKButton->setText(Q(LngText(Prvek->lngSoubor, "Buttons/OK")));
    CancelButton->setText(Q(LngText(Prvek->lngSoubor, "Buttons/Cancel")));
    AdvanceBitBtn->setText(Lng("Buttons/Advance"));
    ElementLabel->setText(Q(LngText(Prvek->lngSoubor, "Config/Label")));
    LabelEdit0->setText(Q(Prvek->Nazev(-1, false, false, false)));
    // Only the low 24 bits of the ID are shown, as six hex digits: 0x01ABCDEF appears as ABCDEF.
    // The cast to unsigned comes first, so a negative ID is masked as a plain bit pattern.
    setWindowTitle(Q(Prvek->Nazev(63, false, false, false) + " ( ID: " +
                     IntToHexStrAnsi(static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF, 6) + " )"));
    // Tabs are found by their page and not by a fixed number, so reordering the pages doesn't mix
    // up the titles.
    PageControl1->setTabText(PageControl1->indexOf(tsUvod), Lng("Gatix/Config/Intro"));
    PageControl1->setTabText(PageControl1->indexOf(tsListen), Lng("Gatix/Config/ListenSheet/Title"));
    PageControl1->setTabText(PageControl1->indexOf(tsDEST), Lng("Gatix/Config/DestSheet/Title"));
    PageControl1->setTabText(PageControl1->indexOf(tsZ9ch), Lng("Sbcgate/Config/ChannelSheet"));
    UvodLabel->setText(Lng("Sbcgate/Config/IntroText"));
    GroupBox1->setTitle(Lng("Sbcgate/Config/PointsGroup"));
    PageControl3->setTabText(PageControl3->indexOf(tsOHI), Lng("Sbcgate/Config/ItemsSheet"));
    PageControl3->setTabText(PageControl3->indexOf(tsOHSiteMaps), Lng("Sbcgate/Config/SiteMapSheet"));
    chSelPIDQzXmlEnabledBox->setText(Lng("Sbcgate/Config/QzXmlEnabled"));

    // Cleared before the points are, so the pointer never refers to one that ClearAll has removed.
    SelectedPoint = nullptr;
    PIDs.ClearAll();
    z9Channels.ClearAll();
    // Replaces the whole site map with a new root, then gives it one enabled frame if
    // AddNewElement returns one.
    OpenHABSiteMap = std::make_unique<TOPENHABSITEMAP>();
    if (TOPENHABSITEMAP* frame = OpenHABSiteMap->AddNewElement(-1)) {
        frame->Enabled = true;
        frame->ItemType = "Frame";
        frame->LabelText = "Bexgate - test";
    }
    // Fills listen_ as well as the list on the page. FillAddCombo builds its choices from listen_,
    // so this has to run before the channel page is entered.
    FillSbcgateListenList();
    FillSbcgateDestList();
    FillSiteMapList();
    // Ends the setup with the label unmarked, so pressing OK without typing doesn't write it.
    ChangeLabels = false;
}

// Show switches the right panel and the encoded text together. The button that opens them needs
// DbgFcnTest(2) to succeed and HideButton to be false; without the former it stays hidden even in
// the small view.
void TSbcgateSetupForm::ShowAdvanced(bool HideButton, bool Show) {
    advanced_ = Show;
    AdvanceBitBtn->setVisible(DbgFcnTest(2) && !HideButton);
    RightPanel->setVisible(Show);
    chTSVLabel->setVisible(Show);
    // Comes after the visibility changes, because the new size is worked out from the widgets then
    // shown.
    adjustSize();
}

void TSbcgateSetupForm::FillSbcgateListenList() {
    ListenCheckList->clear();
    listen_.clear();
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function. Without a project both listen_ and the list stay empty.
    if (const TTOLKElements* elements = ProjectElements()) listen_ = ::FillSbcgateListenList(*elements, *Prvek);
    for (const SbcgateListEntry& entry : listen_) ListenCheckList->addItem(Q(entry.Text));
}

// Shows the texts only and keeps no copy of the entries, unlike the listen list. Without a project
// the list is left empty.
void TSbcgateSetupForm::FillSbcgateDestList() {
    DestList->clear();
    const TTOLKElements* elements = ProjectElements();
    if (!elements) return;
    for (const GatixDestItem& item : FillDestList(*elements, Prvek->ID)) DestList->addItem(Q(item.Text));
}

// Rebuilds the choices from the listen entries and the channels already present. Row n of the
// combo is entry n of addList_, which chAddButtonClick relies on when it passes the current index.
void TSbcgateSetupForm::FillAddCombo() {
    chAddCombo->setEnabled(false);
    chAddCombo->clear();
    addList_ = ::FillAddCombo(listen_, z9Channels);
    for (const SbcgateListEntry& entry : addList_) chAddCombo->addItem(Q(entry.Text));
    chAddCombo->setEnabled(true);
    // An empty list has no current row and disables the add button, so a click always comes with a
    // valid index.
    chAddCombo->setCurrentIndex(addList_.empty() ? -1 : 0);
    chAddButton->setEnabled(!addList_.empty());
}

// Turns the choice and the Shift state into addresses, adds them to z9Channels and PIDs, and then
// refreshes both views.
void TSbcgateSetupForm::chAddButtonClick() {
    ShiftDown = ShiftKeyDown && ShiftKeyDown();
    const std::vector<int32_t> addresses = SbcgateChannelsToAdd(addList_, chAddCombo->currentIndex(), ShiftDown);
    // The addresses returned are those whose objects were not found; each one gets its own
    // warning.
    for (int32_t missing : AddSbcgateChannels(addresses, z9Channels, PIDs, FindObject)) {
        MessageRequest request;
        request.text = SbcgateChannelNotFoundText(missing);
        request.icon = MessageIcon::Warning;
        Ctx().messagePort().ShowMessage(request);
    }
    // Both lists are derived from z9Channels, so both are out of date after an addition.
    FillAddCombo();
    FillChannelList();
}

// Updates the rows in place instead of clearing the list, so the current row survives a refresh.
// With three rows and five channels, three texts are replaced and two rows added; with five rows
// and three channels, the last two rows are deleted.
void TSbcgateSetupForm::FillChannelList() {
    // Removing rows can move the current one, which would run chViewListClick on a half-updated
    // list. Signals are held back and the handler is called once at the end.
    const QSignalBlocker block(chViewList);
    int row = 0;
    // Rows follow the order of the chain; chViewListClick counts on this to find a channel from
    // its row number.
    for (const TSBCGATEZ9CH* channel = z9Channels.First(); channel; channel = channel->Next(), ++row) {
        const QString text = Q(SbcgateChannelText(*channel));
        if (row < chViewList->count())
            chViewList->item(row)->setText(text);
        else
            chViewList->addItem(text);
    }
    while (chViewList->count() > row) delete chViewList->takeItem(chViewList->count() - 1);
    chViewListClick();
}

// Finds the channel by walking the chain, shows its encoded line, and lists its slots. It is also
// called directly by FillChannelList, so it must cope with no row being selected.
void TSbcgateSetupForm::chViewListClick() {
    const int row = chViewList->currentRow();
    TSBCGATEZ9CH* channel = z9Channels.First();
    // Row 2 takes two steps from the first channel. Row -1 takes none and leaves channel at the
    // first one, which is why the row is tested again below.
    for (int i = 0; channel && i < row; ++i) channel = channel->Next();
    {
        // Without the blocker, clearing and filling the list could run chSelPIDsListClick, which
        // shows the point group again.
        const QSignalBlocker block(chSelPIDsList);
        chSelPIDsList->clear();
        if (row >= 0 && channel) {
            std::string line;
            channel->EncodeTSVLine(line);
            chTSVLabel->setText(Q(line));
            for (size_t slot = 0; slot < channel->PIDs.size(); ++slot) {
                const uint16_t value = channel->PIDs[slot];
                // Values up to kSbcgateMaxSlotType are not point numbers and are not searched for.
                // Such a slot is listed without a point, as is one whose number PIDs doesn't
                // contain.
                const TSBCGATEPID* point = value > kSbcgateMaxSlotType ? PIDs.Search(value) : nullptr;
                auto* item = new QListWidgetItem(Q(SbcgateSlotText(static_cast<int32_t>(slot), value, point)));
                // The row keeps the number and not the pointer, so the point is looked up afresh
                // when the row is chosen.
                item->setData(kPointRole, point ? static_cast<int>(point->PID) : 0);
                chSelPIDsList->addItem(item);
            }
        }
    }
    // The old selection belonged to the previous slot list, so it is dropped and its pages stay
    // hidden until a slot is chosen.
    SelectedPoint = nullptr;
    chSelPIDGroup->setVisible(false);
}

void TSbcgateSetupForm::ShowItemControls(bool shown) {
    for (QWidget* w : itemControls_) w->setVisible(shown);
}

// Makes the chosen slot's point the selected one and loads all three pages from it. It also runs
// after each write, so the fields, title and encoded line show what was really stored.
void TSbcgateSetupForm::chSelPIDsListClick() {
    const QListWidgetItem* slot = chSelPIDsList->currentItem();
    const int pid = slot ? slot->data(kPointRole).toInt() : 0;
    TSBCGATEPID* point = pid > 0 ? PIDs.Search(static_cast<uint16_t>(pid)) : nullptr;
    SelectedPoint = point;
    // A slot without a point shows the group with no title and disabled pages, so their write
    // buttons can't be pressed.
    PageControl2->setEnabled(point != nullptr);
    chSelPIDGroup->setVisible(true);
    if (!point) {
        chSelPIDGroup->setTitle(QString());
        return;
    }
    chSelPIDIndexEdit->setValue(point->PID);
    // A type beyond the five entries selects nothing: 4 gives "4 - String", while 7 gives -1.
    // Writing with no entry selected leaves the stored type alone.
    chSelPIDTypeCombo->setCurrentIndex(point->ValueType < chSelPIDTypeCombo->count() ? point->ValueType : -1);
    chSelPIDRWCombo->setCurrentIndex(chSelPIDRWCombo->findText(Q(point->RW)));
    chSelPIDOwnerLabel->setText(QString::number(point->OwnerMask));
    chSelPIDChangeMaskLabel->setText(QString::number(point->ChangeMask));

    // The owner entries don't depend on the point, so they are added once. Each carries its mask
    // as item data, which the search below and the write use.
    if (!ownerComboFilled_) {
        ownerComboFilled_ = true;
        for (const SbcgateOwnerEntry& entry : SbcgateOwnerEntries())
            chSelPIDOwnerCombo->addItem(Q(entry.Text), static_cast<int>(entry.Mask));
    }
    const int owner = chSelPIDOwnerCombo->findData(static_cast<int>(point->OwnerMask));
    chSelPIDOwnerCombo->setCurrentIndex(owner);
    // The text is set after the index, because choosing index -1 in an editable combo empties its
    // edit field.
    if (owner < 0) chSelPIDOwnerCombo->setEditText(Q(SbcgateInvalidOwnerText(point->OwnerMask)));
    // Dropping the current entry first leaves the field holding the formatted mask of this point
    // and not the text of a list entry.
    chSelPIDChangeMaskCombo->setCurrentIndex(-1);
    chSelPIDChangeMaskCombo->setEditText(Q(SbcgateChangeMaskText(point->ChangeMask)));

    chSelPIDMinEdit->setText(Q(point->MinValue));
    chSelPIDMaxEdit->setText(Q(point->MaxValue));
    chSelPIDStepEdit->setText(Q(point->Step));
    chSelPIDResolutionEdit->setText(Q(point->Resolution));
    chSelPIDScaleEdit->setText(Q(point->Scale));
    chSelPIDPrefixEdit->setText(Q(point->PrefixName));
    chSelPIDPostFixEdit->setText(Q(point->PostFixName));
    std::string line;
    point->EncodeTSVLine(line, "PID");
    // Takes the place of the channel's line, which returns when a channel is chosen again.
    chTSVLabel->setText(Q(line));
    chSelPIDGroup->setTitle(Q(SbcgatePointTitle(*point)));

    chSelPIDLogBox->setChecked(point->LogEnabled);
    chSelPIDQzXmlEnabledBox->setChecked(point->QzXml.Enabled);
    chSelPIDQzXmlEIDEdit->setValue(point->QzXml.EID);
    chSelPIDQzXmlTypeCombo->setCurrentText(Q(point->QzXml.EType));
    chSelPIDQzXmlNameEdit->setText(Q(point->QzXml.Name));
    chSelPIDQzXmlRangeEdit->setText(Q(point->QzXml.Range));

    // The item is optional. Without one its controls are hidden instead of being filled.
    if (const TOPENHABITEM* item = point->OHItem.get()) {
        chSelPIDOHIEnabledBox->setChecked(item->Enabled);
        chSelPIDOHIPIDRDEdit->setValue(item->PIDRD);
        chSelPIDOHIPIDWREdit->setValue(item->PIDWR);
        chSelPIDOHIItemTypeCombo->setCurrentText(Q(item->ItemType));
        chSelPIDOHINameEdit->setText(Q(item->Name));
        chSelPIDOHITextEdit->setText(Q(item->Text));
        chSelPIDOHIIconEdit->setText(Q(item->Icon));
        chSelPIDOHIGroupEdit->setText(Q(item->Groups));
        chSelPIDOHIActEdit->setText(Q(item->Actions));
        ShowItemControls(true);
    } else {
        ShowItemControls(false);
    }
}

// Handles five senders. The three write buttons copy their page's fields to the selected point and
// reload it; the two pages, passed in by eventFilter, only show encoded lines. With no selected
// point nothing happens.
void TSbcgateSetupForm::chSelPIDsetBtnClick(QObject* sender) {
    TSBCGATEPID* point = SelectedPoint;
    if (!point) return;
    // A number its box kept as the nearest it holds is said before it is written to the point.
    if (sender == chSelPIDsetBtn && RefuseKeptSpinValue(*this, tsChSelPIDQzXml)) return;
    // The first page needs no such check, because its only spin box is disabled.
    if (sender == chSelPIDOHIWriteButton && RefuseKeptSpinValue(*this, tsChSelPIDOHI)) return;
    std::string text;
    if (sender == chSelPIDWriteButton) {
        if (chSelPIDTypeCombo->currentIndex() >= 0)
            point->ValueType = static_cast<uint8_t>(chSelPIDTypeCombo->currentIndex());
        point->RW = S(chSelPIDRWCombo->currentText());
        // An entry chosen from the list gives its mask; a typed text is read as a number,
        // and one that is none keeps the mask the point has.
        const int owner = chSelPIDOwnerCombo->currentIndex();
        // Typing in an editable combo leaves the current index where it was, so the text must also
        // match the entry before its mask is taken.
        if (owner >= 0 && chSelPIDOwnerCombo->currentText() == chSelPIDOwnerCombo->itemText(owner))
            point->OwnerMask = static_cast<uint16_t>(chSelPIDOwnerCombo->itemData(owner).toInt());
        else if (const std::optional<uint16_t> mask = SbcgateMaskFromText(S(chSelPIDOwnerCombo->currentText())))
            point->OwnerMask = *mask;
        // These entries have no item data, so a chosen entry and a typed text are read the same
        // way. A text that gives no number leaves the mask unchanged.
        if (const std::optional<uint16_t> mask = SbcgateMaskFromText(S(chSelPIDChangeMaskCombo->currentText())))
            point->ChangeMask = *mask;
        point->PrefixName = S(chSelPIDPrefixEdit->text());
        point->PostFixName = S(chSelPIDPostFixEdit->text());
        point->MinValue = S(chSelPIDMinEdit->text());
        point->MaxValue = S(chSelPIDMaxEdit->text());
        point->Step = S(chSelPIDStepEdit->text());
        point->Resolution = S(chSelPIDResolutionEdit->text());
        point->Scale = S(chSelPIDScaleEdit->text());
        chSelPIDsListClick();
    } else if (sender == chSelPIDsetBtn) {
        point->LogEnabled = chSelPIDLogBox->isChecked();
        point->QzXml.Enabled = chSelPIDQzXmlEnabledBox->isChecked();
        point->QzXml.EID = chSelPIDQzXmlEIDEdit->value();
        point->QzXml.EType = S(chSelPIDQzXmlTypeCombo->currentText());
        point->QzXml.Name = S(chSelPIDQzXmlNameEdit->text());
        point->QzXml.Range = S(chSelPIDQzXmlRangeEdit->text());
        chSelPIDsListClick();
    } else if (sender == chSelPIDOHIWriteButton) {
        // Config takes all nine fields in one call, so a write always covers the whole page. The
        // reload afterwards shows the item's controls if they were hidden.
        point->AddOHItem(nullptr)->Config(
            chSelPIDOHIEnabledBox->isChecked(), static_cast<uint16_t>(chSelPIDOHIPIDRDEdit->value()),
            static_cast<uint16_t>(chSelPIDOHIPIDWREdit->value()), S(chSelPIDOHIItemTypeCombo->currentText()),
            S(chSelPIDOHINameEdit->text()), S(chSelPIDOHITextEdit->text()), S(chSelPIDOHIIconEdit->text()),
            S(chSelPIDOHIGroupEdit->text()), S(chSelPIDOHIActEdit->text()));
        chSelPIDsListClick();
    } else if (sender == tsChSelPIDQzXml) {
        // The lines are encoded from the point and not from the edits, so typed values appear here
        // only after they are written.
        std::string qzxml;
        point->EncodeTSVLine(text, "z9logd");
        point->EncodeTSVLine(qzxml, "qzxmle");
        chTSVLabel->setText(Q(text + "\n" + qzxml));
    } else if (sender == tsChSelPIDOHI) {
        std::string itemLine;
        // With no item both strings stay empty, and the label shows nothing but the line break.
        if (point->OHItem) {
            point->OHItem->EncodeTSVLine(text, "OHI");
            point->OHItem->EncodeTSVLine(itemLine, "OHILINE");
        }
        chTSVLabel->setText(Q(text + "\n" + itemLine));
    } else {
        chTSVLabel->clear();
    }
}

// Adds a free item when a type is chosen, then refreshes the texts of the whole list. With the
// prompt at index 0 only the refresh is done, which is how the double-click on Panel2 uses it.
void TSbcgateSetupForm::OHItemAddComboChange() {
    const int index = OHItemAddCombo->currentIndex();
    if (index >= 1) {
        const std::string type = S(OHItemAddCombo->currentText());
        // The suggested name is the type's first letter in lower case: "Switch" gives "s". The
        // cast to unsigned char is needed because tolower is undefined for negative char values.
        std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(type[0]))));
        // Cancelling or confirming an empty name adds nothing; the combo still goes back to its
        // prompt.
        if (InputQuery && InputQuery("Add OpenHAB Item", "Input name of new Item:", name) && !name.empty()) {
            auto item = std::make_unique<TOPENHABITEM>();
            item->Config(true, 0, 0, type, name, "", "", "", "");
            auto* entry = new QListWidgetItem(Q(type + " " + name));
            // Read before push_back, when the size equals the position the item is about to take:
            // 0 for the first. Removing an entry from the middle of FreeItems would make the later
            // rows point at the wrong items.
            entry->setData(kPointRole, static_cast<int>(FreeItems.size()));
            FreeItems.push_back(std::move(item));
            OHItemList->addItem(entry);
        }
    }
    // Left on a type, the combo would make the next double-click refresh ask for another item.
    OHItemAddCombo->setCurrentIndex(0);
    for (int i = 0; i < OHItemList->count(); ++i) {
        QListWidgetItem* entry = OHItemList->item(i);
        const QVariant data = entry->data(kPointRole);
        const int at = data.isValid() ? data.toInt() : -1;
        // The index is checked against FreeItems, and a row with missing or out-of-range data
        // passes null for its text.
        entry->setText(Q(SbcgateItemText(at >= 0 && at < static_cast<int>(FreeItems.size())
                                              ? FreeItems[static_cast<size_t>(at)].get()
                                              : nullptr)));
    }
}

// Walks the chain from the root, which is row 0, and updates rows in place like FillChannelList,
// so the current row is kept while it still exists.
void TSbcgateSetupForm::FillSiteMapList() {
    int row = 0;
    for (const TOPENHABSITEMAP* node = OpenHABSiteMap.get(); node; node = node->Next(), ++row) {
        const QString text = Q(SbcgateSiteMapText(*node));
        if (row < OHSiteMapList->count())
            OHSiteMapList->item(row)->setText(text);
        else
            OHSiteMapList->addItem(text);
    }
    while (OHSiteMapList->count() > row) delete OHSiteMapList->takeItem(OHSiteMapList->count() - 1);
}

// Exports the channels and points as they stand; edits not yet written with a page's button are
// not part of them. A failure is shown as a message with the error text and returned as false, and
// the dialog stays open either way.
bool TSbcgateSetupForm::ExportConfig(const std::string& FileName) {
    std::string error;
    if (::ExportConfig(FileName, Ctx().workFolder, z9Channels, PIDs, error)) return true;
    MessageRequest request;
    request.text = error;
    request.icon = MessageIcon::Error;
    Ctx().messagePort().ShowMessage(request);
    return false;
}

// Checks everything that could be refused before storing anything, so a refused value leaves both
// the element and the open dialog as they were.
void TSbcgateSetupForm::OKButtonClick() {
    if (RefuseKeptSpinValue(*this)) return;
    const std::string label = S(LabelEdit0->text());
    // Text that was typed and then changed back to the stored label is not written.
    if (ChangeLabels && label != Prvek->Nazev(-1, false, false, false)) {
        // A label that cannot be stored whole keeps the dialog open with what was typed.
        if (const std::string refusal = LabelRefusal(*Prvek, -1, label); !refusal.empty()) {
            RefuseTypedText(*this, LabelEdit0, refusal);
            return;
        }
        // The same text goes into slots -1 and 0, so the two don't drift apart after a change
        // here.
        Prvek->NastavNazev(-1, label);
        Prvek->NastavNazev(0, label);
    }
    // Set on every accepted OK, even when the label is unchanged.
    Prvek->ZmenaZobrazeni = true;
    accept();
}

// Receives events of the widgets that installed this filter. It acts on them and then passes them
// on, so the widgets still handle their own mouse input.
bool TSbcgateSetupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == chAddGroup) {
            FillAddCombo();
            // Also rebuilds the slot list and hides the point pages, since it ends in
            // chViewListClick.
            FillChannelList();
        } else if (watched == Panel2) {
            OHItemAddComboChange();
        }
    } else if (event->type() == QEvent::Enter) {
        // The page itself is the sender here, which selects a branch that shows lines and writes
        // nothing.
        if (watched == tsChSelPIDQzXml || watched == tsChSelPIDOHI) chSelPIDsetBtnClick(watched);
        else if (watched == OHSiteMapList) FillSiteMapList();
    }
    return QDialog::eventFilter(watched, event);
}
