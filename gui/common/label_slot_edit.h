#pragma once
#include <cstdint>

class QLineEdit;
class TTOLKElement;

// Limits a label edit to what the element's name slot for LabelID keeps: text typed or pasted
// that the slot would not keep whole is refused at once, so what the edit shows is what will be
// stored. Without a usable slot the edit is left as it is (storing then says why it cannot).
void LimitLabelEdit(QLineEdit& edit, const TTOLKElement& element, int32_t LabelID);
