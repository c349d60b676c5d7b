#pragma once

class QWidget;

// How wide a window must be for its caption to show whole beside the frame's buttons.
int CaptionFitWidth(const QWidget& window);
