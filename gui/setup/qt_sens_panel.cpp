/*
 * Draws the sensor panel of TUniSensGrafika with Qt widgets and feeds the user's actions back to
 * it. The base class holds a view record for each control and the frame; ApplyView copies those
 * records to the widgets, one widget per record at the same index. In the other direction a widget
 * signal runs UserChanged, which stores the widget's state in the records, calls ControlChanged
 * and then ApplyView, so changes made to other controls show at once. Init and applying_ are
 * raised while widgets are being set, so that their signals are not taken for user input. Resizes
 * of the host arrive through an event filter and redo only the frame.
 */
#include "gui/setup/qt_sens_panel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QStandardItemModel>

#include <algorithm>
#include <functional>
#include <utility>

#include "gui/common/bgr_color.h"
#include "gui/common/combo_data.h"
#include "gui/common/multi_line.h"

namespace {

using C = TSensControl;
using K = TSensControlKind;

// The panel's controls are drawn in this point size; the title in its own.
constexpr int kGroupPointSize = 8;
// Lower bound of the host's width; ApplyFrame raises it when a shown control reaches further
// right.
constexpr int kMinHostWidth = 370;

QFont GroupFont(const QWidget* host) {
    QFont font = host ? host->font() : QFont();
    font.setPointSize(kGroupPointSize);
    return font;
}

// A label's font: the group's, in the label's size and style.
QFont LabelFont(QFont font, const TSensControlView& v) {
    // A size of 0 keeps the group's size.
    if (v.FontSize) font.setPointSize(v.FontSize);
    font.setBold(v.Bold);
    font.setItalic(v.Italic);
    return font;
}

// A label's colours: the group's, with the label's own text colour.
QPalette LabelPalette(QPalette palette, const TSensControlView& v) {
    // kSensGroupColor marks a label without a colour of its own, which keeps the group's.
    if (v.FontColor != kSensGroupColor) palette.setColor(QPalette::WindowText, BgrToQColor(v.FontColor));
    return palette;
}

// Measures a throwaway widget in the given font, so the height follows the style in use instead of
// a fixed table. As it creates a widget, the application object must exist.
template <typename W>
int32_t HintHeight(const QFont& font) {
    W widget;
    widget.setFont(font);
    return widget.sizeHint().height();
}

// The host's client size, its screen and the heights this style draws the controls in.
TSensHost HostOf(const QWidget* host) {
    TSensHost info;
    // Without a host the size and resolution stay at the defaults of TSensHost; the metrics below
    // are measured either way.
    if (host) {
        info.ClientWidth = host->width();
        info.ClientHeight = host->height();
        info.DotsPerInch = host->logicalDpiY();
    }
    const QFont font = GroupFont(host);
    QFont title = font;
    title.setPointSize(14);
    title.setBold(true);
    info.Metrics.TitleHeight = HintHeight<QLabel>(title);
    info.Metrics.LabelHeight = HintHeight<QLabel>(font);
    info.Metrics.CheckBoxHeight = HintHeight<QCheckBox>(font);
    info.Metrics.RadioHeight = HintHeight<QRadioButton>(font);
    info.Metrics.ComboHeight = HintHeight<QComboBox>(font);
    info.Metrics.EditHeight = HintHeight<QLineEdit>(font);
    return info;
}

// Reports the host's resizes to the panel; it lives as long as the group box.
class HostResizeFilter final : public QObject {
public:
    // The callback captures the panel, so the filter must not outlive it: as a child of the group
    // box it goes when the panel's destructor deletes that.
    HostResizeFilter(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only listens: the event goes on to the host, which still handles its own resize.
        if (event->type() == QEvent::Resize) onResize_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onResize_;
};

QString Text(const std::string& s) { return QString::fromStdString(s); }

// Compares count, values and texts in order. ApplyView runs after each keystroke, and this check
// spares an unchanged list from being rebuilt.
bool SameItems(const QComboBox* combo, const std::vector<TSensItem>& items) {
    if (combo->count() != static_cast<int>(items.size())) return false;
    for (int i = 0; i < combo->count(); ++i) {
        const TSensItem& item = items[static_cast<size_t>(i)];
        if (ComboItemData(combo, i) != item.Value || combo->itemText(i) != Text(item.Text)) return false;
    }
    return true;
}

// The items in one step: a family may offer thousands of codes, and a model told of each
// row on its own makes the link dialog stall.
void FillItems(QComboBox* combo, const std::vector<TSensItem>& items) {
    combo->clear();
    // A combo box has a standard item model unless it was given another; for another model the
    // rows are added one by one.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model) {
        for (const TSensItem& item : items) combo->addItem(Text(item.Text), item.Value);
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(static_cast<qsizetype>(items.size()));
    for (const TSensItem& item : items) {
        auto* row = new QStandardItem(Text(item.Text));
        // The same role in which addItem stores its user data, so both ways of filling read back
        // alike.
        row->setData(item.Value, Qt::UserRole);
        rows.append(row);
    }
    // One insertion for the whole list; the model takes ownership of the items.
    model->invisibleRootItem()->appendRows(rows);
}

void ApplyItems(QComboBox* combo, const TSensControlView& v) {
    if (!SameItems(combo, v.Items)) FillItems(combo, v.Items);
    // Set after the filling, which clears the selection. An index past the end selects nothing:
    // index 5 in a list of 3 becomes -1.
    combo->setCurrentIndex(v.ItemIndex < combo->count() ? v.ItemIndex : -1);
}

void ApplyRadio(QRadioButton* radio, bool checked) {
    if (radio->isChecked() == checked) return;
    // A checked radio button of an exclusive group cannot be unchecked by itself.
    QButtonGroup* group = radio->group();
    // With exclusivity lifted, setting one button does not alter another, so each button follows
    // its own record. The group must exist; CreateWidgets puts every radio button into one.
    group->setExclusive(false);
    radio->setChecked(checked);
    group->setExclusive(true);
}

}  // namespace

// The base class is built first, from sizes measured by HostOf, since its records must exist
// before CreateWidgets reads their kinds. The host may be null. The closing ApplyView gives the
// widgets their first texts and places.
TQtSensPanel::TQtSensPanel(TPanelHost* host, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec)
    : TUniSensGrafika(ASensObj, ATxRec, HostOf(host)), host_(host) {
    group_ = new TSensGroupBox(host);
    group_->setFont(GroupFont(host));
    group_->setFocusPolicy(Qt::TabFocus);
    group_->onDoubleClick = [this] { GroupDblClick(); };
    SensGroup = group_.data();
    CreateWidgets();
    // Resizes that the following ApplyView causes already pass through this filter; applying_
    // makes HostSizeChanged ignore them.
    if (host) host->installEventFilter(new HostResizeFilter(group_, [this] { HostSizeChanged(); }));
    ApplyView();
}

TQtSensPanel::~TQtSensPanel() {
    // An edit losing the focus while the group goes reaches no editor.
    Init = true;
    // The group box is a child of the host and may already have gone with it; group_ is then null
    // and the delete does nothing. Deleting it also ends the connections whose lambdas capture
    // this panel.
    delete group_.data();
}

// Makes one widget per control according to the Kind in its record. Index i is the control's enum
// value, and the other methods rely on that pairing.
void TQtSensPanel::CreateWidgets() {
    for (size_t i = 0; i < kSensControlCount; ++i) {
        const auto c = static_cast<C>(i);
        QWidget* w = nullptr;
        switch (Control(c).Kind) {
        case K::Label: w = new QLabel(group_); break;
        case K::Picture: {
            auto* picture = new QLabel(group_);
            // The pixmap is stretched to the label, whose geometry comes from the record.
            picture->setScaledContents(true);
            w = picture;
            break;
        }
        case K::CheckBox: w = new QCheckBox(group_); break;
        case K::RadioButton: {
            auto* radio = new QRadioButton(group_);
            // The group codes' radio buttons and the kind's are two choices.
            QButtonGroup*& choice = IsGroupCodeRadio(c) ? codeChoice_ : kindChoice_;
            // choice refers to the member itself, so the button group made for the first radio
            // button is reused for the later ones of the same choice.
            if (!choice) choice = new QButtonGroup(group_);
            choice->addButton(radio);
            w = radio;
            break;
        }
        case K::ComboBox: w = new QComboBox(group_); break;
        case K::Edit: w = new QLineEdit(group_); break;
        }
        // Stays hidden until ApplyControl shows it according to its record.
        w->hide();
        // Stored before Connect, which looks the widget up by its control.
        widgets_[i] = w;
        Connect(c);
    }
}

void TQtSensPanel::Connect(TSensControl c) {
    QWidget* w = Widget(c);
    // Only what the user does reaches the editors; the Init guard keeps out the rest.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QObject::connect(box, &QCheckBox::clicked, group_, [this, c] { UserChanged(c); });
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        // toggled also fires for changes made by code, which the guards in UserChanged drop. A
        // switch toggles two buttons, the old one off and the new one on; taking only the checked
        // one reports it once.
        QObject::connect(radio, &QRadioButton::toggled, group_, [this, c](bool checked) {
            if (checked) UserChanged(c);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QObject::connect(combo, &QComboBox::activated, group_, [this, c] { UserChanged(c); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(edit, &QLineEdit::textEdited, group_, [this, c] { UserChanged(c); });
        // Typing reports each edit through UserChanged; leaving the field or pressing Enter ends
        // the entry through UserLeft.
        QObject::connect(edit, &QLineEdit::editingFinished, group_, [this, c] { UserLeft(c); });
    }
}

// No text is copied here, because UserChanged has stored each edit already.
void TQtSensPanel::UserLeft(TSensControl c) {
    if (Init || applying_) return;
    ControlLeft(c);
    ApplyView();
}

// The record has to be brought up to date before ControlChanged is called with the control, and
// ApplyView comes last because that call may alter records of other controls too.
void TQtSensPanel::UserChanged(TSensControl c) {
    if (Init || applying_) return;
    QWidget* w = Widget(c);
    TSensControlView& v = Control(c);
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        v.Checked = box->isChecked();
    } else if (qobject_cast<QRadioButton*>(w)) {
        // The click unchecked the frame's other radio buttons.
        for (size_t i = 0; i < kSensControlCount; ++i)
            if (auto* radio = qobject_cast<QRadioButton*>(widgets_[i])) Controls[i].Checked = radio->isChecked();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        v.ItemIndex = combo->currentIndex();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        v.Caption = edit->text().toStdString();
    }
    ControlChanged(c);
    ApplyView();
}

// Like Show below, lets the base class change the records first and then draws them; without the
// ApplyView the widgets would keep showing the old state.
int32_t TQtSensPanel::SetSensType(int32_t aSensType, const std::string& aLngPath) {
    const int32_t result = TUniSensGrafika::SetSensType(aSensType, aLngPath);
    ApplyView();
    return result;
}

int32_t TQtSensPanel::Show(int32_t aMode) {
    const int32_t result = TUniSensGrafika::Show(aMode);
    ApplyView();
    return result;
}

int32_t TQtSensPanel::LoadPicture(const std::string& aFileName, int32_t aAspect100) {
    const int32_t result = TUniSensGrafika::LoadPicture(aFileName, aAspect100);
    // A result of 0 drops the previous picture, so that it is not shown for the new request.
    if (!result) picture_ = QPixmap();
    ApplyView();
    return result;
}

// Replaces the picture only after a successful load; the label gets it with the next ApplyView.
bool TQtSensPanel::LoadImageFile(const std::string& path) {
    QPixmap pixmap(Text(path));
    if (pixmap.isNull()) return false;
    picture_ = pixmap;
    return true;
}

// Measures a temporary check box with the caption from the record, which the drawn box may not
// have received yet, in the drawn box's font. A control that is no check box gives 0.
int32_t TQtSensPanel::CaptionWidth(TSensControl box) const {
    const auto* drawn = qobject_cast<const QCheckBox*>(Widget(box));
    if (!drawn) return 0;
    QCheckBox probe(Text(Control(box).Caption));
    probe.setFont(drawn->font());
    return probe.sizeHint().width();
}

int32_t TQtSensPanel::ScreenDotsPerInch() const { return host_ ? host_->logicalDpiY() : 96; }

// Copies every record to its widget, then places the frame. The frame comes second because
// ApplyFrame measures the widgets' new geometry.
void TQtSensPanel::ApplyView() {
    if (!group_) return;
    // The former value is put back at the end instead of false, so a call made while Init is
    // already set does not end that state early.
    const bool wasInit = Init;
    Init = true;
    applying_ = true;
    for (size_t i = 0; i < kSensControlCount; ++i) ApplyControl(static_cast<C>(i));
    ApplyFrame();
    applying_ = false;
    Init = wasInit;
}

void TQtSensPanel::ApplyControl(TSensControl c) {
    QWidget* w = Widget(c);
    const TSensControlView& v = Control(c);
    int left = v.Left;
    int width = v.Width;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (v.Kind == K::Picture) {
            label->setPixmap(picture_);
        } else {
            label->setFont(LabelFont(group_->font(), v));
            label->setPalette(LabelPalette(group_->palette(), v));
            label->setText(Text(v.Caption));
            label->setAlignment((v.AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            // An auto-sized label takes the width of its text; a right-aligned one keeps its right
            // edge. With Right() at 110 and a text 60 wide, left becomes 50.
            if (v.AutoSize) {
                width = label->sizeHint().width();
                if (v.AlignRight) left = v.Right() - width;
            }
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        box->setText(Text(v.Caption));
        box->setChecked(v.Checked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        radio->setText(Text(v.Caption));
        ApplyRadio(radio, v.Checked);
    }
    // A box or radio button is as wide as its caption: never cut off, and never covering a
    // neighbour with empty space (the editors leave it the room).
    if (auto* button = qobject_cast<QAbstractButton*>(w)) width = button->sizeHint().width(); else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        ApplyItems(combo, v);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // 32767 is the usual limit of a QLineEdit and stands for a record without one.
        edit->setMaxLength(v.MaxLength > 0 ? v.MaxLength : 32767);
        // setText moves the cursor to the end, so an equal text is left alone; otherwise typing in
        // the middle of a field would throw the cursor after each key.
        if (edit->text() != Text(v.Caption)) edit->setText(Text(v.Caption));
    }
    // Placed after the texts and fonts are set, because the widths of buttons and auto-sized
    // labels depend on them.
    w->setGeometry(left, v.Top, width, v.Height);
    w->setEnabled(v.Enabled);
    w->setToolTip(v.ShowHint ? MultiLine(v.Hint) : QString());
    w->setVisible(v.Visible);
}

// Sizes the host to the controls, reports that size to the base class and then places the group
// box from Frame. It expects applying_ to be set by the caller, since resizing the host calls back
// through the filter.
void TQtSensPanel::ApplyFrame() {
    if (host_) {
        // Wide enough for every control shown: nothing of the editor is cut off.
        int needed = kMinHostWidth;
        // isHidden tells whether the control itself was hidden, even while the host is not on
        // screen yet. With Frame.Left 8 and a right edge at 401, 429 pixels are needed. The
        // picture is left out and gets its place further down.
        for (QWidget* w : widgets_)
            if (!w->isHidden() && w != Widget(C::SensImg)) needed = std::max(needed, Frame.Left + w->geometry().right() + 20);
        host_->setMinimumWidth(needed);
        if (host_->height() != Frame.HostHeight && Frame.HostHeight > 0) host_->setFixedHeight(Frame.HostHeight);
        if (host_->width() < needed) host_->resize(needed, host_->height());
        // Comes before Frame and the picture's record are read below, so that they are used as
        // they stand after the report.
        HostResized(host_->width(), host_->height());
    }
    group_->setTitle(Text(Frame.Caption));
    group_->setGeometry(Frame.Left, Frame.Top, Frame.Width, Frame.Height);
    group_->setVisible(Frame.Visible);
    QWidget* picture = Widget(C::SensImg);
    const TSensControlView& img = Control(C::SensImg);
    // Repeated here because HostSizeChanged runs this method without ApplyControl, and the picture
    // must still follow its record.
    picture->setGeometry(img.Left, img.Top, img.Width, img.Height);
    picture->setVisible(img.Visible);
}

void TQtSensPanel::HostSizeChanged() {
    // Drops the resizes that ApplyFrame itself causes, which would otherwise call this method
    // again from within.
    if (applying_ || !host_ || !group_) return;
    HostResized(host_->width(), host_->height());
    applying_ = true;
    ApplyFrame();
    applying_ = false;
}
