#pragma once

class QWidget;

// How wide a window must be for its caption to show whole beside the frame's buttons.
int CaptionFitWidth(const QWidget& window);

// Keeps the window at least as wide as its present caption needs. A box layout takes the width
// itself, since a layout that fixes the window's size would override a minimum set on it.
void KeepCaptionWhole(QWidget& window);
