#include "gui/common/label_slot_edit.h"

#include <QLineEdit>
#include <QValidator>

#include "core/model/name_slot.h"

namespace {

class LabelSlotValidator final : public QValidator {
public:
    LabelSlotValidator(int32_t room, QObject* parent) : QValidator(parent), room_(room) {}
    State validate(QString& input, int&) const override {
        return LabelStoredSize(input.toStdString()) <= static_cast<size_t>(room_) ? Acceptable : Invalid;
    }

private:
    int32_t room_;
};

}  // namespace

void LimitLabelEdit(QLineEdit& edit, int32_t room) {
    if (room < 0) return;
    // Every character takes a byte at least: the length limit cuts a paste first; the validator
    // counts the bytes of the code page.
    edit.setMaxLength(room);
    delete dynamic_cast<const LabelSlotValidator*>(edit.validator());
    edit.setValidator(new LabelSlotValidator(room, &edit));
}

void LimitLabelEdit(QLineEdit& edit, const TTOLKElement& element, int32_t LabelID) {
    const int32_t room = LabelRoom(element, LabelID);
    LimitLabelEdit(edit, room < 0 ? kLabelRoom : room);
}
