#include "gui/common/label_edits.h"

#include <QLineEdit>
#include <QValidator>

#include "core/model/name_slot.h"

namespace {

class LabelRoomValidator final : public QValidator {
public:
    LabelRoomValidator(int room, QObject* parent) : QValidator(parent), room_(room) {}
    State validate(QString& input, int& /*pos*/) const override {
        return LabelStoredSize(input.toStdString()) <= static_cast<size_t>(room_) ? Acceptable : Invalid;
    }

private:
    const int room_;
};

}  // namespace

void LimitLabelEdit(QLineEdit* edit, int room) {
    if (!edit) return;
    // A label never takes fewer bytes than UTF-16 units: the length limit cuts a paste first.
    edit->setMaxLength(room);
    delete dynamic_cast<const LabelRoomValidator*>(edit->validator());
    edit->setValidator(new LabelRoomValidator(room, edit));
}

void LimitLabelEdit(QLineEdit* edit, const TTOLKElement& element, int labelID) {
    LimitLabelEdit(edit, LabelRoom(element, labelID));
}
