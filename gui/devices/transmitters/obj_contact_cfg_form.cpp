/*
 * Shows the configuration of one contact input as groups of buttons and redraws the dialog from a
 * view that the editor computes. The constructor creates the widgets, and the first showing opens
 * the editor on the engine and fills in the texts. From then on a button click or slider move goes
 * to the editor first and then through RefreshCfgButtons, which sets captions, visibility,
 * positions and frames in one pass. The edited configuration is handed back to the engine only
 * when one of the two apply buttons is clicked.
 */
#include "gui/devices/transmitters/obj_contact_cfg_form.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <algorithm>

#include "core/devices/transmitters/octin_setup.h"
#include "core/model/mode_flags.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/transmitters/octin_pictures.h"
#include "gui/setup/element_setup_controls.h"

namespace {

constexpr int kButtonWidth = 150;
constexpr int kButtonPitch = 156;
// 4 * 156 + 14 = 638. A row starts at x = 10 and its fourth button ends at 10 + 3 * 156 + 150 =
// 628, which leaves the same 10 pixels on the right.
constexpr int kGroupWidth = 4 * kButtonPitch + 14;
// 2 * 156 - 6 = 306, two choice buttons with the gap between them, so two switches end at the same
// x = 628 as four choices.
constexpr int kSwitchWidth = 2 * kButtonPitch - 6;

// The dialog's texts break lines with carriage returns.
QString Text(const std::string& text) { return QString::fromStdString(text).replace('\r', '\n'); }

// Breaks each line of the text at blanks so that it fits the width; a word longer than the
// width stands on a line of its own.
QString Wrapped(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split('\n')) {
        QString line;
        for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + ' ' + word;
            // The check for an empty line keeps an overlong first word from putting a blank line
            // before itself.
            if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        // Runs even when the paragraph had no words, so empty lines of the text are kept.
        lines << line;
    }
    return lines.join('\n');
}

// Decides the widget class as well as the width: the constructor makes a QPushButton for exactly
// these buttons, and the cast in RefreshCfgButtons relies on that.
bool IsSwitch(TContactBtn b) { return b == cbNeg || b == cbTxEn || b == cbTxAck || b == cbRepeat; }

ShapeWidget* NewFrame(QWidget* parent) {
    auto* shape = new ShapeWidget(parent);
    shape->setBrush(Qt::NoBrush);
    shape->setPen(QPen(QColor(0, 0, 160), 2));
    shape->hide();
    return shape;
}

}  // namespace

// Creates and connects the widgets without texts or positions; those come with FormShow. The input
// index is kept in the editor until FormShow passes it to Open.
TObjContactCfgForm::TObjContactCfgForm(QWidget* owner, TTOLKElementSetupOctin& engine, int32_t objIndex)
    : QDialog(owner), ESetup(engine) {
    setObjectName("ObjContactCfgForm");
    Editor.EditObjIndex = objIndex;
    CfgTxTypeGroup = new QGroupBox(this);
    CfgTxTypeGroup->setObjectName("CfgTxTypeGroup");
    CfgICSEventGroup = new QGroupBox(this);
    CfgICSEventGroup->setObjectName("CfgICSEventGroup");
    CfgTxGroup = new QGroupBox(this);
    CfgTxGroup->setObjectName("CfgTxGroup");
    CfgTxTypeShape = NewFrame(CfgTxTypeGroup);
    CfgICSTypeShape = NewFrame(CfgTxTypeGroup);
    CfgICSEventShape = NewFrame(CfgICSEventGroup);
    CfgSTypeShape = NewFrame(CfgTxGroup);
    // Entry k names the button whose enum value is k, so a change to the order of TContactBtn
    // needs the same change here.
    static const char* const kNames[kContactBtnCount] = {
        "CfgTxType1M1btn", "CfgTxType0M2Btn", "CfgTxType2M3Btn", "CfgTxType3M4Btn", "CfgNegBtn",
        "CfgICSType1ABtn", "CfgICSType2ABtn", "CfgICSType1BBtn", "CfgICSType2BBtn", "CfgICSEvent1Btn",
        "CfgICSEvent2Btn", "CfgICSEvent3Btn", "CfgICSEvent4Btn", "CfgTxEnBtn", "CfgTxAckBtn",
        "CfgSType1Btn", "CfgSType2Btn", "CfgSType3Btn", "CfgSType4Btn", "CfgTxRepeatBtn"};
    for (int k = 0; k < kContactBtnCount; ++k) {
        const auto b = static_cast<TContactBtn>(k);
        // The group follows from the enum order: values up to cbKind2B belong to the mode group,
        // those up to cbEvent4 to the event group, the rest to the transmit group.
        QWidget* parent = b <= cbKind2B ? CfgTxTypeGroup : b <= cbEvent4 ? CfgICSEventGroup : CfgTxGroup;
        QAbstractButton* button = nullptr;
        if (IsSwitch(b)) {
            button = new QPushButton(parent);
        } else {
            auto* tool = new QToolButton(parent);
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button = tool;
        }
        button->setObjectName(kNames[k]);
        connect(button, &QAbstractButton::clicked, this, [this, b] { CfgBtnClick(b); });
        Buttons[static_cast<size_t>(k)] = button;
    }
    CfgTxTypeLabel = new QLabel(CfgTxTypeGroup);
    CfgTxTypeLabel->setObjectName("CfgTxTypeLabel");
    CfgTxTypeLabel->setWordWrap(true);
    CfgTxRepeatBevel = new QFrame(CfgTxGroup);
    CfgTxRepeatBevel->setFrameShape(QFrame::HLine);
    CfgTxRepeatBevel->setFrameShadow(QFrame::Sunken);
    CfgTxRepeatLabel = new QLabel(CfgTxGroup);
    CfgTxRepeatLabel->setObjectName("CfgTxRepeatLabel");
    CfgTxRepeatTrack = new QSlider(Qt::Horizontal, CfgTxGroup);
    CfgTxRepeatTrack->setObjectName("CfgTxRepeatTrack");
    // valueChanged also fires when the refresh sets the range or position; the UpdateNow flag
    // filters those calls out.
    connect(CfgTxRepeatTrack, &QSlider::valueChanged, this, [this](int v) { CfgTxRepeatTrackChange(v); });
    OKButton = new QPushButton(this);
    OKButton->setObjectName("OKButton");
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName("CancelButton");
    OKAllButton = new QPushButton(this);
    OKAllButton->setObjectName("OKAllButton");
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(false); });
    connect(OKAllButton, &QPushButton::clicked, this, [this] { OKButtonClick(true); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the dialog before it first becomes visible, so it opens at its computed size. A later hide
// and show does not open the editor again, which keeps the choices made so far.
void TObjContactCfgForm::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TObjContactCfgForm::FormShow() {
    // Comes before the texts, which are read from the editor's own ContactCfg, and before the
    // first refresh.
    Editor.Open(ESetup, Editor.EditObjIndex, DbgFcnOn());
    GrEditFormBtn(nullptr, nullptr, CancelButton, OKButton, OKAllButton);
    const TTOLKContactConfig& texts = Editor.ContactCfg;
    setWindowTitle(Text(texts.GetString(2080, 0)));
    CfgTxTypeGroup->setTitle(Text(texts.GetString(2080, 2)));
    CfgICSEventGroup->setTitle(Text(texts.GetString(2080, 3)));
    CfgTxGroup->setTitle(Text(texts.GetString(2080, 4)));
    RefreshCfgButtons(kFocusNone);
}

// Uses the height each button already has, so the buttons must be resized before the call. A row
// without shown buttons returns y unchanged.
int TObjContactCfgForm::LayoutRow(std::initializer_list<TContactBtn> buttons, int y) {
    int x = 10;
    int bottom = y;
    for (TContactBtn b : buttons) {
        QAbstractButton* button = Buttons[b];
        // Hidden buttons take no room, so the next one moves up to their x. isHidden reads the
        // button's own flag and therefore works while the dialog itself is not yet on screen.
        if (button->isHidden()) continue;
        const int width = IsSwitch(b) ? kSwitchWidth : kButtonWidth;
        button->setGeometry(x, y, width, button->height());
        x += IsSwitch(b) ? kSwitchWidth + 6 : kButtonPitch;
        bottom = std::max(bottom, y + button->height());
    }
    return bottom;
}

void TObjContactCfgForm::RefreshCfgButtons(int32_t focusGroup) {
    // Set for the whole redraw, because setRange and setValue below can emit valueChanged, which
    // would otherwise reach the editor as a user's move and start a nested refresh.
    UpdateNow = true;
    const TContactCfgView view = Editor.Rebuild(focusGroup);
    for (int k = 0; k < kContactBtnCount; ++k) {
        const auto b = static_cast<TContactBtn>(k);
        const TContactBtnView& v = view.Buttons[static_cast<size_t>(k)];
        QAbstractButton* button = Buttons[static_cast<size_t>(k)];
        if (IsSwitch(b)) SetOnOffBlueButton(static_cast<QPushButton*>(button), -1, v.On, QString());
        // Icon side plus a gap of 6. With a height of 40 the icon takes 32 + 6 = 38 pixels and the
        // caption wraps at 150 - 38 - 12 = 100.
        const int iconWidth = v.Picture >= 0 ? v.Height - 8 + 6 : 0;
        button->setText(IsSwitch(b) ? Text(v.Caption)
                                    : Wrapped(Text(v.Caption), button->fontMetrics(), kButtonWidth - iconWidth - 12));
        button->setToolTip(Text(v.Hint));
        button->setProperty("tag", v.Tag);
        if (v.Picture >= 0) {
            const int side = v.Height - 8;
            button->setIcon(QIcon(OctinInputKindPicture(v.Picture)));
            button->setIconSize(QSize(side, side));
        }
        // Size and visibility are set here for the LayoutRow calls below, which read both.
        button->resize(IsSwitch(b) ? kSwitchWidth : kButtonWidth, v.Height);
        button->setVisible(v.Visible);
    }
    // The mode group: modes, NC, input kinds, the description.
    int y = LayoutRow({cbM1, cbM2, cbM3, cbM4}, 24) + 8;
    // Tested separately so that a hidden switch does not add another gap of 8.
    if (!Buttons[cbNeg]->isHidden()) y = LayoutRow({cbNeg}, y) + 8;
    y = LayoutRow({cbKind1A, cbKind2A, cbKind1B, cbKind2B}, y) + 6;
    CfgTxTypeLabel->setText(Text(view.ModeLabel));
    CfgTxTypeLabel->setGeometry(10, y, kGroupWidth - 20, 48);
    CfgTxTypeLabel->show();
    // The 54 pixels are the 48 of the description label and a margin of 6.
    CfgTxTypeGroup->setGeometry(8, 8, kGroupWidth, y + 54);

    // QRect::bottom() is y + height - 1, so adding 8 leaves 7 free pixels between the groups.
    int top = CfgTxTypeGroup->geometry().bottom() + 8;
    // While the event group is hidden, top stays as it is and the transmit group moves up into its
    // place.
    CfgICSEventGroup->setVisible(view.EventGroupVisible);
    if (view.EventGroupVisible) {
        const int bottom = LayoutRow({cbEvent1, cbEvent2, cbEvent3, cbEvent4}, 24);
        CfgICSEventGroup->setGeometry(8, top, kGroupWidth, bottom + 10);
        top = CfgICSEventGroup->geometry().bottom() + 8;
    }

    // y starts again at 24, since positions are relative to the group that holds the buttons.
    y = LayoutRow({cbTxEn, cbTxAck}, 24) + 8;
    y = LayoutRow({cbSType1, cbSType2, cbSType3, cbSType4}, y) + 8;
    CfgTxRepeatBevel->setVisible(view.RepeatBevelVisible);
    if (view.RepeatBevelVisible) {
        CfgTxRepeatBevel->setGeometry(10, y, kGroupWidth - 20, 4);
        y = LayoutRow({cbRepeat}, y + 8) + 6;
    }
    CfgTxRepeatLabel->setVisible(view.RepeatLabelVisible);
    CfgTxRepeatTrack->setVisible(view.RepeatLabelVisible && view.TrackVisible);
    if (view.RepeatLabelVisible) {
        // The range goes first because a slider clamps a new value to its current range.
        CfgTxRepeatTrack->setRange(view.Track.Min, view.Track.Max);
        CfgTxRepeatTrack->setValue(view.Track.Position);
        CfgTxRepeatTrack->setToolTip(QString::fromStdString(view.Track.Hint));
        CfgTxRepeatLabel->setText(QString::fromStdString(view.RepeatLabel));
        CfgTxRepeatLabel->setGeometry(10, y, 80, 24);
        CfgTxRepeatTrack->setGeometry(96, y, kGroupWidth - 110, 24);
        y += 30;
    }
    CfgTxGroup->setGeometry(8, top, kGroupWidth, y + 4);
    top = CfgTxGroup->geometry().bottom() + 10;

    // Gives the first selected button in a range of enum values, or null when none is selected.
    const auto selected = [&](TContactBtn first, TContactBtn last) -> QAbstractButton* {
        for (int k = first; k <= last; ++k)
            if (view.Buttons[static_cast<size_t>(k)].Selected) return Buttons[static_cast<size_t>(k)];
        return nullptr;
    };
    const auto focused = [&](TContactBtn first, TContactBtn last) {
        return view.FocusButton >= first && view.FocusButton <= last;
    };
    // The frames follow the layout, as the buttons have their final geometry only now.
    FrameButtonWithShape(selected(cbM1, cbM4), CfgTxTypeShape, focused(cbM1, cbM4));
    FrameButtonWithShape(selected(cbKind1A, cbKind2B), CfgICSTypeShape, focused(cbKind1A, cbKind2B));
    FrameButtonWithShape(view.EventGroupVisible ? selected(cbEvent1, cbEvent4) : nullptr, CfgICSEventShape,
                         focused(cbEvent1, cbEvent4));
    FrameButtonWithShape(selected(cbSType1, cbSType4), CfgSTypeShape, focused(cbSType1, cbSType4));
    // Switches have no frame, so a focused one gets the keyboard focus directly. A negative
    // FocusButton names no button.
    if (view.FocusButton >= 0 && IsSwitch(static_cast<TContactBtn>(view.FocusButton)))
        Buttons[static_cast<size_t>(view.FocusButton)]->setFocus(Qt::OtherFocusReason);

    OKButton->setGeometry(8, top, 150, 30);
    OKAllButton->setGeometry(164, top, 150, 30);
    // 638 + 8 - 150 = 496 puts the right edge at 646, level with the groups.
    CancelButton->setGeometry(kGroupWidth + 8 - 150, top, 150, 30);
    setFixedSize(kGroupWidth + 16, top + 40);
    if (!view.DebugCaption.empty()) setWindowTitle(QString::fromStdString(view.DebugCaption));
    UpdateNow = false;
}

// The editor takes the choice first; its result is the focus group that the refresh passes on to
// Rebuild.
void TObjContactCfgForm::CfgBtnClick(TContactBtn button) { RefreshCfgButtons(Editor.Choose(button)); }

void TObjContactCfgForm::CfgTxRepeatTrackChange(int position) {
    if (UpdateNow) return;
    Editor.TrackChanged(position);
    RefreshCfgButtons(kFocusNone);
}

void TObjContactCfgForm::OKButtonClick(bool toAll) {
    Editor.Apply(ESetup, toAll);
    accept();
}

// The form keeps a reference to the engine, which must stay alive until exec returns. Either apply
// button gives Accepted, Close gives Rejected.
int ExecuteObjContactCfg(int32_t index, TTOLKElementSetupOctin& engine, QWidget* owner) {
    TObjContactCfgForm form(owner, engine, index);
    return form.exec();
}
