#pragma once

class QLineEdit;
class TTOLKElement;

// Label edits hold no more than the device's name slot keeps: typing past the room is refused
// instead of the end of the label being cut when it is stored. The room counts the bytes the
// label takes as it is stored (a code page of its own, or UTF-8, takes more than plain text).

// Limits the edit to a text area of `room` bytes; called again when the room changes.
void LimitLabelEdit(QLineEdit* edit, int room);
// Limits the edit to the room of the slot of labelID of the element (-1 the device).
void LimitLabelEdit(QLineEdit* edit, const TTOLKElement& element, int labelID);
