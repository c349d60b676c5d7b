#pragma once
#include <cstdint>

class QLineEdit;
class TTOLKElement;

// Limits a label edit to a text area of `room` bytes as the label is stored (a code page of its
// own, or UTF-8, takes more than plain text): text typed or pasted that would not be kept whole is
// refused at once, so what the edit shows is what will be stored. Called again when the room
// changes (a placement given or taken away); a room below 0 leaves the edit as it is.
void LimitLabelEdit(QLineEdit& edit, int32_t room);

// Limits a label edit to what the element's name slot for LabelID keeps. Without a usable slot
// (name memory not read) to what a slot without a placement keeps: no slot keeps more, and
// storing then says why it cannot.
void LimitLabelEdit(QLineEdit& edit, const TTOLKElement& element, int32_t LabelID);
