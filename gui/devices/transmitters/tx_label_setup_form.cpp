/*
 * Builds the common label dialog and moves the texts between its fields and the element. A derived
 * form adds its channel fields and rows in its constructor; the first show then runs FormShow,
 * which fills everything and calls the virtual steps. Typing raises ChangeLabels, and OK checks
 * the labels, stores them, runs StoreMore and accepts. Index -1 stands for the device's own label,
 * and 0 and up for its objects.
 */
#include "gui/common/ok_cancel_buttons.h"
#include "gui/devices/transmitters/tx_label_setup_form.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/name_slot.h"
#include "core/model/object.h"
#include "gui/common/bitmap_file.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/validated_edits.h"

namespace {

constexpr int kEditWidth = 240;
constexpr int kPictureSide = 128;

// fromStdString reads the bytes as UTF-8, and toStdString gives UTF-8 back, so labels survive the
// round trip.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TTxLabelSetupForm::TTxLabelSetupForm(QWidget* owner, TTOLKElement& element, TOkRules rules)
    : QDialog(owner), Prvek(&element), rules_(rules) {
    setObjectName("TxLabelSetupForm");
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to its size hint: it grows with the rows a derived form adds, shrinks when
    // the picture is hidden, and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* body = new QHBoxLayout;
    fields_ = new QGridLayout;
    ElementLabel = new QLabel(this);
    ElementLabel->setObjectName("ElementLabel");
    LabelEdit0 = NewLabelEdit();
    LabelEdit0->setObjectName("LabelEdit0");
    ElementLabel->setBuddy(LabelEdit0);
    fields_->addWidget(ElementLabel, 0, 0);
    fields_->addWidget(LabelEdit0, 0, 1);
    body->addLayout(fields_);
    body->setAlignment(fields_, Qt::AlignTop);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(kPictureSide, kPictureSide);
    Image1->setAlignment(Qt::AlignCenter);
    body->addWidget(Image1, 0, Qt::AlignTop);
    layout->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TTxLabelSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TTxLabelSetupForm::NewLabelEdit() {
    auto* edit = new QLineEdit(this);
    // A general limit until FormShow sets the one for the particular element and index.
    LimitLabelEdit(*edit, kLabelRoom);
    edit->setMinimumWidth(kEditWidth);
    // textChanged also fires for setText, which is why FormShow has to clear ChangeLabels after
    // filling the fields.
    connect(edit, &QLineEdit::textChanged, this, &TTxLabelSetupForm::LabelEditChange);
    return edit;
}

QLineEdit* TTxLabelSetupForm::AddChannelField(int32_t objectIndex, const std::string& caption, QLabel** captionLabel) {
    // Row 0 holds the device label, so rowCount is 1 for the first added field and it lands in row
    // 1, the next one in row 2.
    const int row = fields_->rowCount();
    auto* label = new QLabel(Q(caption), this);
    if (captionLabel) *captionLabel = label;
    QLineEdit* edit = NewLabelEdit();
    label->setBuddy(edit);
    fields_->addWidget(label, row, 0);
    fields_->addWidget(edit, row, 1);
    channelFields_.push_back({objectIndex, edit});
    return edit;
}

void TTxLabelSetupForm::AddRow(QWidget* control) {
    control->setParent(this);
    // The control spans the caption and the edit column.
    fields_->addWidget(control, fields_->rowCount(), 0, 1, 2);
}

// Both show and exec come through here, so either way of opening fills the dialog. shown_ stops a
// later show from overwriting what was typed.
void TTxLabelSetupForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        // Nothing to show without an element; closed once the dialog's loop runs.
        if (Prvek) FormShow();
        else QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    }
    QDialog::setVisible(visible);
}

void TTxLabelSetupForm::FormShow() {
    ElementLabel->setText(Q(LngText(Lng(), "Config/Label")));
    SetBitBtnGlyph(OKButton, QStringLiteral("BTN_OK"), 1, {});
    OKButton->setText(Q(LngText(Lng(), "Buttons/OK")));
    SetBitBtnGlyph(CancelButton, QStringLiteral("BTN_CANCEL"), 1, {});
    CancelButton->setText(Q(LngText(Lng(), "Buttons/Cancel")));
    LimitLabelEdit(*LabelEdit0, *Prvek, -1);
    LabelEdit0->setText(Q(Prvek->Nazev(-1, false, false, false)));
    // A field whose object does not exist stays empty, and OKButtonClick skips it in the same way.
    for (const TChannelField& field : channelFields_) {
        LimitLabelEdit(*field.Edit, *Prvek, field.Index);
        if (Prvek->ObjectOfIndex(field.Index)) field.Edit->setText(Q(Prvek->Nazev(field.Index, false, false, false)));
    }
    setWindowTitle(Q(WindowCaption()));
    LoadPicture();
    // Without a picture file the dialog keeps no empty square for it.
    Image1->setVisible(!Image1->pixmap().isNull());
    ShowMore();
    // This has to stay last: the setText calls above, and any in ShowMore, have raised the flag,
    // and OK would take that for an edit.
    ChangeLabels = false;
}

std::string TTxLabelSetupForm::WindowCaption() {
    return LngText(Lng(), "Config/Setting") + " - " + Prvek->Nazev(63, true, false, false);
}

bool TTxLabelSetupForm::LoadImage(const std::string& fileName) {
    const QString file = Q(fileName);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    const QImage image = ReadPictureFile(file);
    if (image.isNull()) return false;
    // The longer side fills the box: a 256 x 128 picture becomes 128 x 64 and is centred by the
    // label's alignment.
    Image1->setPixmap(QPixmap::fromImage(image).scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

bool TTxLabelSetupForm::RefuseLabel(QLineEdit* edit, int32_t index) {
    const std::string label = edit->text().toStdString();
    // An unchanged label passes without a check, so a name the element already has cannot block
    // OK.
    if (label == Prvek->Nazev(index, false, false, false)) return false;
    // A label that cannot be stored whole keeps the dialog open with what was typed.
    const std::string refusal = LabelRefusal(*Prvek, index, label);
    if (refusal.empty()) return false;
    RefuseTypedText(*this, edit, refusal);
    return true;
}

void TTxLabelSetupForm::OKButtonClick() {
    if (!Prvek) return reject();
    // All labels are checked before the first one is written, so a refusal leaves the element
    // untouched. Without an edit this whole block is skipped, but StoreMore still runs.
    if (ChangeLabels) {
        if (RefuseLabel(LabelEdit0, -1)) return;
        for (const TChannelField& field : channelFields_)
            if (Prvek->ObjectOfIndex(field.Index) && RefuseLabel(field.Edit, field.Index)) return;
        const std::string label = LabelEdit0->text().toStdString();
        Prvek->NastavNazev(-1, label);
        // The channel fields are written after this, so a field for object 0 would win over the
        // device label.
        if (rules_.LabelToObject0) Prvek->NastavNazev(0, label);
        for (const TChannelField& field : channelFields_)
            if (Prvek->ObjectOfIndex(field.Index)) Prvek->NastavNazev(field.Index, field.Edit->text().toStdString());
        // Set after the last NastavNazev call, so that the state ends as msRead whatever those
        // calls did to it.
        if (rules_.NamesRead) Prvek->MemOBJName.State = msRead;
    }
    StoreMore();
    Prvek->ZmenaZobrazeni = true;
    accept();
}

const LanguageDocument* TTxLabelSetupForm::Lng() const { return Prvek->lngSoubor; }
