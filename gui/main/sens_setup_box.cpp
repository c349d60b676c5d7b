/*
 * Builds a group of four check boxes that edit the flags of a link record. Load copies a record's
 * flags into the boxes and Flags reads them back as a new value, so the edits stay in the boxes
 * until a caller asks for them. The captions stay empty until ApplyTexts is called.
 */
#include "gui/main/sens_setup_box.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "core/model/language.h"

namespace {

QCheckBox* NewBox(const char* name, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

QString Text(const LanguageDocument* doc, const char* key) { return QString::fromStdString(LngText(doc, key)); }

}  // namespace

TSensSetupBox::TSensSetupBox(QWidget* parent) : QGroupBox(parent) {
    setObjectName("SensSetupBox");
    EnableBox = NewBox("EnableBox", this);
    LockBox = NewBox("LockBox", this);
    SecurityBox = NewBox("SecurityBox", this);
    ACKBox = NewBox("ACKBox", this);
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {EnableBox, LockBox, SecurityBox, ACKBox}) layout->addWidget(box);
}

void TSensSetupBox::ApplyTexts(const LanguageDocument* doc) {
    setTitle(Text(doc, "Control/SensSettings/Title"));
    EnableBox->setText(Text(doc, "Control/SensSettings/Enabled"));
    LockBox->setText(Text(doc, "Control/SensSettings/Locked"));
    SecurityBox->setText(Text(doc, "Control/SensSettings/Security"));
    ACKBox->setText(Text(doc, "Control/SensSettings/ACK"));
}

void TSensSetupBox::Load(const TLinkRecordFlags& flags) {
    EnableBox->setChecked(flags.Enabled);
    LockBox->setChecked(flags.Locked);
    SecurityBox->setChecked(flags.Security);
    ACKBox->setChecked(flags.Ack);
}

// The values are placed by position, so their order must match the member order of
// TLinkRecordFlags; two swapped boxes would still compile.
TLinkRecordFlags TSensSetupBox::Flags() const {
    return {EnableBox->isChecked(), LockBox->isChecked(), SecurityBox->isChecked(), ACKBox->isChecked()};
}
