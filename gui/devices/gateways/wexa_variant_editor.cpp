/*
 * Shows the words of a value set as columns of paired hex and decimal edits, both fed from one
 * store, values_. Typed text goes from EditChange through SetValBySender into that store, and
 * grValueUpdate then rewrites the partner edit. grLastChange remembers an edit whose text has not
 * been stored, so that leaving it or preparing the data to send can settle it. grNowUpdate keeps
 * the handlers out while the code itself fills the controls.
 */
#include "gui/devices/gateways/wexa_variant_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include "core/devices/gateways/gatix_element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"

namespace {

constexpr int kRowName = 0;
constexpr int kRowAddr = 1;
constexpr int kRowHex = 2;
constexpr int kRowValue = 3;
constexpr int kRowControls = 4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Takes the shade from another role of the edit's own palette, so it follows the style in use
// instead of a fixed colour.
void Shade(QLineEdit* edit, QPalette::ColorRole role) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, edit->palette().color(role));
    edit->setPalette(palette);
}

}  // namespace

// The group is the QObject parent, so the editor is deleted with it. grInit must run first,
// because grRefresh writes into the edits it creates.
TWexaVariantEditor::TWexaVariantEditor(QGroupBox* group, QCheckBox* initBox, QPushButton* button, bool bTData)
    : QObject(group), values_(bTData), group_(group), initBox_(initBox), button_(button) {
    grInit();
    grRefresh();
}

void TWexaVariantEditor::grInit() {
    grid_ = new QGridLayout(group_);
    grid_->setHorizontalSpacing(4);
    const int last = TTOLKWexaVariant::kWords - 1;
    for (int i = 0; i <= last; ++i) {
        Column& c = columns_[static_cast<size_t>(i)];
        c.Name = new QLabel(group_);
        QFont italic = c.Name->font();
        italic.setItalic(true);
        c.Name->setFont(italic);
        c.Addr = new QLabel(group_);
        QFont bold = c.Addr->font();
        bold.setBold(true);
        c.Addr->setFont(bold);
        c.Hex = new QLineEdit(group_);
        // Click focus keeps the hex edits out of the Tab chain; Tab walks the decimal edits only.
        c.Hex->setFocusPolicy(Qt::ClickFocus);
        Shade(c.Hex, QPalette::ToolTipBase);
        c.Value = new QLineEdit(group_);
        c.Value->setFont(bold);
        // The first and last words are also left out of the Tab chain and shaded differently. With
        // eleven columns Tab visits 1 to 9.
        if (i == 0 || i == last) {
            c.Value->setFocusPolicy(Qt::ClickFocus);
            Shade(c.Value, QPalette::Midlight);
        }
        const QString suffix = QString::number(i);
        c.Name->setObjectName("WexaName" + suffix);
        c.Addr->setObjectName("WexaAddr" + suffix);
        c.Hex->setObjectName("WexaHex" + suffix);
        c.Value->setObjectName("WexaValue" + suffix);
        // Room for the longest signed 16-bit text plus two characters, measured in the bold font
        // that the decimal edit uses.
        const int width = c.Value->fontMetrics().horizontalAdvance(QStringLiteral("-32768__"));
        c.Hex->setMinimumWidth(width);
        c.Value->setMinimumWidth(width);
        grid_->addWidget(c.Name, kRowName, i);
        grid_->addWidget(c.Addr, kRowAddr, i);
        grid_->addWidget(c.Hex, kRowHex, i);
        grid_->addWidget(c.Value, kRowValue, i);
        for (QLineEdit* edit : {c.Hex, c.Value}) {
            // textEdited reports the user's typing but not setText, while editingFinished comes on
            // Enter or when the focus leaves.
            connect(edit, &QLineEdit::textEdited, this, [this, edit] { EditChange(edit); });
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] { EditExit(edit); });
        }
    }
    for (int i = 1; i < last; ++i) QWidget::setTabOrder(columns_[static_cast<size_t>(i)].Value, columns_[static_cast<size_t>(i + 1)].Value);

    presetCombo_ = new QComboBox(group_);
    presetCombo_->setObjectName("WexaPresetCombo");
    presetCombo_->setFocusPolicy(Qt::NoFocus);
    for (const TTOLKWexaVariant::Preset& preset : TTOLKWexaVariant::Presets())
        presetCombo_->addItem(QString::fromUtf8(preset.text), preset.value);
    // Entry 0 is the resting position: SetValBySender applies a preset only from index 1 up and
    // then returns here.
    presetCombo_->setCurrentIndex(0);
    presetCombo_->setVisible(DbgFcnOn());
    connect(presetCombo_, &QComboBox::activated, this, [this] { EditChange(presetCombo_); });

    initBox_->setText(Q(LngText(nullptr, "InitialMessage")));
    connect(initBox_, &QCheckBox::clicked, this, [this] { EditChange(initBox_); });
    grid_->addWidget(presetCombo_, kRowControls, 0, 1, 5);
    grid_->addWidget(initBox_, kRowControls, 6, 1, 3);
    grid_->addWidget(button_, kRowControls, 9, 1, 2);
}

int32_t TWexaVariantEditor::setGatixElement(TGatixElement* nElm) {
    if (nElm == values_.iElm) return 0;
    // Text still pending belongs to the former node. It is forgotten before the words change, or
    // it could be stored into the new node's register.
    grLastChange = nullptr;
    if (!values_.setGatixElement(nElm)) return 0;
    const int32_t first = values_.getFirstMBAddr();
    const int32_t count = values_.getMBCount();
    for (int32_t i = 0; i < TTOLKWexaVariant::kWords; ++i) {
        Column& c = columns_[static_cast<size_t>(i)];
        const bool shown = i < count;
        // Registers follow one another: with a first address of 100, column 3 is labelled 103.
        c.Addr->setText(QString::number(first + i));
        c.Name->setText(Q(values_.ColumnName(i)));
        for (QWidget* w : {static_cast<QWidget*>(c.Name), static_cast<QWidget*>(c.Addr), static_cast<QWidget*>(c.Hex),
                           static_cast<QWidget*>(c.Value)})
            w->setVisible(shown);
        // Forced, because text left in either edit comes from the previous node. Hidden columns
        // are not filled.
        if (shown) grValueUpdate(i, true);
    }
    return 1;
}

// Settles a pending edit first, so the words are built from what the columns show: the text is
// stored if it now parses, otherwise it is replaced by the stored value.
int32_t TWexaVariantEditor::CreateTxData() {
    if (QObject* pending = grLastChange) EditExit(pending);
    return values_.CreateTxData();
}

void TWexaVariantEditor::grRefresh() {
    for (int32_t i = 0; i < TTOLKWexaVariant::kWords; ++i) grValueUpdate(i, false);
}

void TWexaVariantEditor::grValueUpdate(int32_t aIndex, bool bForced) {
    if (aIndex < 0 || aIndex >= TTOLKWexaVariant::kWords) return;
    // The former flag is put back rather than cleared, so a call made inside a longer fill would
    // not let the handlers in too early.
    const bool wasUpdating = grNowUpdate;
    grNowUpdate = true;
    const Column& c = columns_[static_cast<size_t>(aIndex)];
    // The edit being typed in is skipped, as setText would replace the user's text and move the
    // cursor. While hex column 3 is typed, only its decimal partner changes.
    if (bForced || grLastChange != c.Hex) c.Hex->setText(Q(values_.GetValString(aIndex, true)));
    if (bForced || grLastChange != c.Value) c.Value->setText(Q(values_.GetValString(aIndex, false)));
    // The box is refreshed together with the last column, so storing an edit there updates it as
    // well.
    if (aIndex == TTOLKWexaVariant::kWords - 1) initBox_->setChecked(values_.InitMessage());
    grNowUpdate = wasUpdating;
}

int32_t TWexaVariantEditor::ColumnOf(const QObject* edit, bool& hex) const {
    for (int32_t i = 0; i < TTOLKWexaVariant::kWords; ++i) {
        const Column& c = columns_[static_cast<size_t>(i)];
        if (edit == c.Hex || edit == c.Value) {
            hex = edit == c.Hex;
            return i;
        }
    }
    return -1;
}

// False means nothing was stored, which makes EditChange keep the sender as pending.
bool TWexaVariantEditor::SetValBySender(QObject* sender) {
    bool hex = false;
    if (const int32_t column = ColumnOf(sender, hex); column >= 0) {
        const auto* edit = static_cast<const QLineEdit*>(sender);
        if (!values_.SetValByString(column, hex, edit->text().toStdString())) return false;
        grValueUpdate(column, false);
        return true;
    }
    if (sender == initBox_) {
        values_.SetInitMessage(initBox_->isChecked());
        grValueUpdate(TTOLKWexaVariant::kWords - 1, true);
        return true;
    }
    if (sender == presetCombo_ && presetCombo_->currentIndex() > 0) {
        // The value is read before the combo returns to entry 0, since currentData follows the
        // selection.
        const int32_t value = presetCombo_->currentData().toInt();
        presetCombo_->setCurrentIndex(0);
        values_.ApplyPreset(value);
        grRefresh();
        return true;
    }
    return false;
}

void TWexaVariantEditor::EditChange(QObject* sender) {
    if (grNowUpdate) return;
    // Marked before storing, so that grValueUpdate leaves this edit's text alone. The mark goes
    // only when the store succeeds.
    grLastChange = sender;
    if (SetValBySender(sender)) grLastChange = nullptr;
}

// A pending text gets one more try. The mark is then cleared before grRefresh, so the edit just
// left is rewritten too and rejected text gives way to the stored word.
void TWexaVariantEditor::EditExit(QObject* sender) {
    if (grNowUpdate) return;
    if (sender == grLastChange) SetValBySender(sender);
    grLastChange = nullptr;
    grRefresh();
}
