/*
 * Builds, fills and reads the power-on controls and the lamp-state panel, finding every control by
 * its tag and passing over the power-on controls a form lacks. The path for power-on runs from
 * building the group through ConnectDaliPowerOn to GrDaliAcCfgUpdate, which shows the controller's
 * word, and GrDaliAcCfgChange, which writes an edit back into it. The container's own tag carries
 * state between these calls: while it says "filling", change events are ignored. The state panel
 * uses its tag in a similar way to remember that its cells have been laid out, so that later
 * refreshes touch little more than glyphs and hints.
 */
#include "gui/devices/dali/dali_ac_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/dali/dali_ac_state_cells.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dali_ac_power_on.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "gui/common/caption_panel.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_pictures.h"
#include "gui/common/template_controls.h"

namespace {

constexpr int kDepth = 3;
// These two equal the tags of cell 0 and its button, (0 + 1) * 100 and one more, so the template
// is itself the first cell and is not a spare one.
constexpr int kTemplatePanel = 100;
constexpr int kTemplateButton = 101;
constexpr int kCellHeight = 22;
constexpr int kGlyphSide = 12;

QString Q(const std::string& s) { return QString::fromStdString(s); }

const LanguageDocument* Lng(const TDALIAC& ac) { return ac.Prvek ? ac.Prvek->lngSoubor : nullptr; }

template <class T>
T* Find(QWidget* container, int tag) {
    return qobject_cast<T*>(FindControlByTag(container, tag, kDepth));
}

// Marks the container as being filled; its tag says "filled" again however the fill ends.
class FillingMark {
public:
    // Setting a combo's index or a check box's state emits the same signals as a user's edit. The
    // mark stands on the container for the whole fill, so that GrDaliAcCfgChange does not take
    // those signals for edits and write the word back half filled.
    explicit FillingMark(QWidget* container) : container_(container) { SetControlTag(container_, kDaliPOnFilling); }
    ~FillingMark() { SetControlTag(container_, kDaliPOnFilled); }
    // A copy would report "filled" from its own destructor while the first mark is still in force,
    // so copying is ruled out.
    FillingMark(const FillingMark&) = delete;
    FillingMark& operator=(const FillingMark&) = delete;

private:
    QWidget* container_;
};

// Two or more items count as already filled, so a refresh does not rebuild the list. A single item
// may be just a number that Select put in, and is replaced by the real list. The hint is set
// together with the list.
void FillOnce(QComboBox* combo, const std::vector<ComboListItem>& items, const LanguageDocument* lng, const char* hint) {
    if (combo->count() >= 2) return;
    combo->clear();
    for (const ComboListItem& item : items) combo->addItem(Q(item.text), item.data);
    combo->setToolTip(Q(LngText(lng, hint)));
}

// A value the list has no item for is shown as its number ("(255)"), never as an empty box.
void Select(QComboBox* combo, int data) { ComboSelectOrInsertData(combo, data, QStringLiteral("(%1)").arg(data)); }

// The lamp-state glyphs: a green dot for a lamp without error, a red cross for an error, a grey
// question mark while the state is not known.
QPixmap StateGlyph(TDaliStateGlyph glyph) {
    // A picture from the glyph store wins; the drawing below is the fallback for a glyph that has
    // none.
    const QPixmap own = GlyphPicture(DaliStateGlyphName(glyph));
    if (!own.isNull()) return own;
    QPixmap pixmap(kGlyphSide, kGlyphSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves a square from 1.5 to 10.5 within the 12 pixels. The red cross has a pen 2.5
    // wide, which reaches 1.25 beyond its line and so still fits without being cut.
    const QRectF r(1.5, 1.5, kGlyphSide - 3, kGlyphSide - 3);
    switch (glyph) {
        case TDaliStateGlyph::Ok:
            p.setPen(QPen(QColor(0x10, 0x80, 0x20), 1));
            p.setBrush(QColor(0x30, 0xC0, 0x40));
            p.drawEllipse(r);
            break;
        case TDaliStateGlyph::Err:
            p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
            break;
        case TDaliStateGlyph::Unknown:
            p.setPen(QColor(0x60, 0x60, 0x60));
            p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("?"));
            break;
        // A null pixmap makes an empty icon, which takes an earlier glyph off the button.
        case TDaliStateGlyph::None: return QPixmap();
    }
    return pixmap;
}

// The panel's own colour goes before the button face, and the button face before the cell's RGB
// value; the first that applies decides.
void SetCellColour(CaptionPanel* cell, const TDaliStateCell& look, const QWidget* panel) {
    QPalette p = cell->palette();
    if (look.panelColour)
        p.setColor(QPalette::Window, panel->palette().color(QPalette::Window));
    else if (look.colour.buttonFace)
        p.setColor(QPalette::Window, cell->palette().color(QPalette::Button));
    else
        p.setColor(QPalette::Window, QColor(look.colour.r, look.colour.g, look.colour.b));
    cell->setPalette(p);
    // A child widget does not paint its palette background unless asked to, so without this the
    // colour would have no effect.
    cell->setAutoFillBackground(true);
}

// A cell that no active channel serves has its button disabled; the system's grey text of a
// disabled button is lost on the grey-green of a known gear, so its caption is drawn in the
// window text softened towards the cell's colour: readable, yet plainly not active.
void KeepCaptionReadable(QToolButton* button, const CaptionPanel* cell) {
    QPalette p = button->palette();
    // The text colour is read from the active group while only the disabled group is written, so
    // repeated calls start from the same colour and do not fade it further. The cell's colour must
    // already be set: the caller runs SetCellColour first.
    const QColor text = p.color(QPalette::Active, QPalette::WindowText);
    const QColor back = cell->palette().color(QPalette::Window);
    // Two parts text to one part background: black text (0) on a channel value of 192 gives (0 * 2
    // + 192) / 3 = 64.
    const auto mix = [](int a, int b) { return (a * 2 + b) / 3; };
    const QColor soft(mix(text.red(), back.red()), mix(text.green(), back.green()), mix(text.blue(), back.blue()));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, soft);
    p.setColor(QPalette::Disabled, QPalette::WindowText, soft);
    button->setPalette(p);
}

// Cell i: its panel and button, cloned from the template when missing.
std::pair<CaptionPanel*, QToolButton*> Cell(QWidget* panel, CaptionPanel* templ, QToolButton* templButton, int i) {
    // Cell 0 has tag 100 and its button 101, cell 63 has 6400 and 6401. The step of 100 keeps
    // panel and button tags apart.
    const int tag = (i + 1) * 100;
    auto* cell = qobject_cast<CaptionPanel*>(FindControlByTag(panel, tag, 0));
    if (!cell) {
        ClonePanel(cell, templ, templ->y(), panel);
        SetControlTag(cell, tag);
    }
    auto* button = qobject_cast<QToolButton*>(FindControlByTag(cell, tag + 1, 0));
    if (!button) {
        CloneSpeedButton(button, templButton, templButton->y(), cell);
        SetControlTag(button, tag + 1);
        button->setIconSize(templButton->iconSize());
        button->setToolButtonStyle(templButton->toolButtonStyle());
    }
    // Missing cells are made in the first pass over the panel, which is a full one, so the caller
    // gives a new clone its place, caption and colour at once.
    return {cell, button};
}

}  // namespace

QWidget* BuildDaliPowerOnGroup(QWidget* parent) {
    auto* container = new QWidget(parent);
    container->setObjectName("DALICfgGroup");
    // The container starts as "filled", since a control changed before the first refresh is not
    // part of a fill. The combos are still empty here; GrDaliAcCfgUpdate gives them their items.
    SetControlTag(container, kDaliPOnFilled);
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(container);
    group->setObjectName("DALICfgLevelGroup");
    SetControlTag(group, kDaliPOnTagGroup);
    auto* inside = new QVBoxLayout(group);
    auto* row = new QHBoxLayout;
    auto* mode = new QComboBox(group);
    mode->setObjectName("DALICfgModeCombo");
    SetControlTag(mode, kDaliPOnTagMode);
    row->addWidget(mode, 1);
    auto* timer = new QComboBox(group);
    timer->setObjectName("DALICfgTimerCombo");
    SetupDaliPOnTimerCombo(timer);
    row->addWidget(timer);
    inside->addLayout(row);
    auto* option = new QCheckBox(group);
    option->setObjectName("DALICfgVORNABox");
    SetControlTag(option, kDaliPOnTagOption);
    inside->addWidget(option);
    column->addWidget(group);
    return container;
}

void SetupDaliPOnTimerCombo(QComboBox* timer) {
    SetControlTag(timer, kDaliPOnTagTimer);
    QFont fixed = timer->font();
    fixed.setFamily(QStringLiteral("Monospace"));
    // The style hint lets Qt pick another fixed-pitch font where no family of that name is
    // installed.
    fixed.setStyleHint(QFont::TypeWriter);
    timer->setFont(fixed);
    // The items arrive after this setup, so the width has to follow the contents and not the size
    // at the first show.
    timer->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QSizePolicy keep = timer->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    timer->setSizePolicy(keep);
}

// To be called once for a container: a second call would connect the controls again and report
// each change twice. The callback is copied into every connection, so the caller's function object
// need not outlive the call.
void ConnectDaliPowerOn(QWidget* aGroupDaliAcCfg, const std::function<void(QObject* sender)>& changed) {
    if (!aGroupDaliAcCfg) return;
    // The control is also the context object of its connection, so the connection ends with the
    // control. The signal fires for changes made by code too, which is why the filling mark is
    // needed.
    for (int tag : {kDaliPOnTagMode, kDaliPOnTagTimer})
        if (auto* combo = Find<QComboBox>(aGroupDaliAcCfg, tag))
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo, changed] { changed(combo); });
    if (auto* box = Find<QCheckBox>(aGroupDaliAcCfg, kDaliPOnTagOption))
        QObject::connect(box, &QCheckBox::toggled, box, [box, changed] { changed(box); });
}

// The word is read once and split by masks: the option bit goes to the check box, the mode and
// timer fields to the combos. It can be called again at will, as the lists are filled once and the
// rest is simply set anew.
void GrDaliAcCfgUpdate(TDALIAC* ac, QWidget* aGroupDaliAcCfg) {
    if (!aGroupDaliAcCfg || !TDALIAC::HasDaliACObj(ac)) return;
    const FillingMark filling(aGroupDaliAcCfg);
    const LanguageDocument* lng = Lng(*ac);
    const uint32_t word = ac->GetPOnConfig();
    const bool editable = DaliPOnEditable(ac);
    if (auto* box = Find<QCheckBox>(aGroupDaliAcCfg, kDaliPOnTagOption)) {
        box->setText(Q(LngText(lng, "DALIAC/DACPONVorna")));
        // A hint that the form has set itself is kept.
        if (box->toolTip().isEmpty()) box->setToolTip(Q(LngText(lng, "DALIAC/DACPONVornaHint")));
        box->setChecked((word & kDaliPOnOptionBit) != 0);
        box->setEnabled(editable);
        box->setVisible(true);
    }
    const QString level = Q(LngText(lng, "DALIAC/DACPONLevel"));
    if (auto* group = Find<QGroupBox>(aGroupDaliAcCfg, kDaliPOnTagGroup)) group->setTitle(level);
    if (auto* label = Find<QLabel>(aGroupDaliAcCfg, kDaliPOnTagLabel)) {
        label->setText(level);
        label->setToolTip(Q(LngText(lng, "DALIAC/DACPONLevelHint")));
        label->setVisible(true);
    }
    if (auto* mode = Find<QComboBox>(aGroupDaliAcCfg, kDaliPOnTagMode)) {
        FillOnce(mode, DaliPOnModeItems(lng), lng, "DALIAC/DACPONModeHint");
        Select(mode, static_cast<int>(word & kDaliPOnModeMask));
        mode->setEnabled(editable);
        mode->setVisible(true);
    }
    if (auto* timer = Find<QComboBox>(aGroupDaliAcCfg, kDaliPOnTagTimer)) {
        FillOnce(timer, DaliPOnTimerItems(), lng, "DALIAC/DACPONTimerHint");
        Select(timer, static_cast<int>(word & kDaliPOnTimerMask));
        timer->setEnabled(editable);
        // The timer is shown only for a mode other than 0. GrDaliAcCfgChange does not touch
        // visibility, so after a change of mode the caller has to refresh the group for the timer
        // to appear or go.
        timer->setVisible((word & kDaliPOnModeMask) != 0);
    }
}

bool GrDaliAcCfgChange(TDALIAC* ac, QObject* sender, QWidget* aGroupDaliAcCfg) {
    if (!sender || !aGroupDaliAcCfg || ControlTag(aGroupDaliAcCfg) > kDaliPOnFilled) return false;
    // This check comes before the controller is used below; a controller whose word cannot be
    // edited ends the call with false.
    if (!DaliPOnEditable(ac)) return false;
    int value = 0;
    if (auto* box = qobject_cast<QCheckBox*>(sender))
        value = box->isChecked() ? 1 : 0;
    else if (auto* combo = qobject_cast<QComboBox*>(sender))
        value = ComboSelectedData(combo);
    else
        return false;
    // The sender's tag tells which field of the word the value belongs to, so the other fields
    // stay as they are. An empty result means there is nothing to write.
    const std::optional<uint32_t> word = DaliPOnChanged(ac->GetPOnConfig(), ControlTag(sender), value);
    if (!word) return false;
    ac->SetPOnConfig(*word);
    return true;
}

QWidget* BuildDaliStatePanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName("DaliAcStatePanel");
    // Room for one row of cells: 22 pixels with 4 above and 4 below make 30. The first refresh
    // raises it when more rows are needed.
    panel->setMinimumHeight(kCellHeight + 8);
    auto* templ = new CaptionPanel(panel);
    templ->setFrameShape(QFrame::Box);
    templ->setGeometry(4, 4, kDaliStateMinCell, kCellHeight);
    SetControlTag(templ, kTemplatePanel);
    auto* button = new QToolButton(templ);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kGlyphSide, kGlyphSide));
    button->setGeometry(1, 1, kDaliStateMinCell - 2, kCellHeight - 2);
    SetControlTag(button, kTemplateButton);
    return panel;
}

// Glyphs and hints are written on every call; place, caption, enabled state and colour only in a
// full pass. A caller that knows those have changed must pass a mode of 100 or more, or the old
// ones stay on the cells.
void GrDaliAcStateUpdate(TDALIAC* ac, QWidget* aCGErrPanel, int aMode, bool aQueryState) {
    if (!aCGErrPanel || !ac) return;
    auto* templ = qobject_cast<CaptionPanel*>(FindControlByTag(aCGErrPanel, kTemplatePanel, 0));
    auto* templButton = templ ? qobject_cast<QToolButton*>(FindControlByTag(templ, kTemplateButton, 0)) : nullptr;
    if (!templButton) return;
    const TDaliStateLayout layout = DaliStateLayout(aCGErrPanel->contentsRect().width());
    // A width that yields no usable layout leaves the panel untouched, including its "laid out"
    // tag, so the first workable width still gets its full pass.
    if (!layout.Draws()) return;
    bool full = aMode >= 100;
    // The template's width doubles as the memory of the last layout: when the new cell width
    // differs, all cells have to be placed again.
    if (templ->width() != layout.cellWidth) {
        templ->resize(layout.cellWidth, templ->height());
        full = true;
    }
    if (ControlTag(aCGErrPanel) != kDaliStateLaidOut) {
        SetControlTag(aCGErrPanel, kDaliStateLaidOut);
        full = true;
    }
    const int height = templ->height();
    int bottom = 0;
    for (int i = 0; i < kDaliStateCells; ++i) {
        auto [cell, button] = Cell(aCGErrPanel, templ, templButton, i);
        const TDaliStateCell look = DaliStateCell(*ac, i, aQueryState);
        if (full) {
            const TDaliStatePoint at = DaliStateCellPos(i, layout, height);
            cell->setGeometry(at.left, at.top, layout.cellWidth, height);
            button->setGeometry(1, 1, layout.cellWidth - 2, height - 2);
            button->setText(Q(look.caption));
            button->setEnabled(look.enabled);
            SetCellColour(cell, look, aCGErrPanel);
            KeepCaptionReadable(button, cell);
            cell->setVisible(true);
        }
        button->setIcon(QIcon(StateGlyph(look.glyph)));
        QString hint = Q(look.hint);
        // The hint separates its lines by carriage returns, while a tooltip breaks its lines at
        // line feeds.
        hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        button->setToolTip(hint);
        bottom = std::max(bottom, cell->y() + cell->height() + 4);
    }
    // The minimum height only grows here. With its lowest cell at 64 and 22 high, the panel needs
    // 64 + 22 + 4 = 90; a wider panel with fewer rows later keeps that height.
    if (bottom > aCGErrPanel->minimumHeight()) {
        aCGErrPanel->setMinimumHeight(bottom);
        aCGErrPanel->updateGeometry();
    }
}
