#pragma once

class CaptionPanel;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QWidget;
class ShapeWidget;

// Panels built at run time (one row of controls per channel, for example) copy a
// hidden template control. Each Clone function creates a new control of the kind on
// `owner` (its parent) and stores it in `newControl` when an owner is given, else
// updates the existing `newControl` (nothing when it is nullptr). It copies the
// template's left, width, height and visibility and what its comment names; the top
// becomes `top`, or for a negative `top` the template's top plus |top|.

// Bevel: the frame's shape and shadow, without which a new frame draws nothing.
void CloneBevel(QFrame*& newControl, const QFrame* templ, int top, QWidget* owner);
// Label: alignment, word wrap, font and text.
void CloneLabel(QLabel*& newControl, const QLabel* templ, int top, QWidget* owner);
// Shape: brush, pen and kind.
void CloneShape(ShapeWidget*& newControl, const ShapeWidget* templ, int top, QWidget* owner);
// Image (a label showing a picture): alignment, scaling and transparency; the
// picture only for a newly created image.
void CloneImage(QLabel*& newControl, const QLabel* templ, int top, QWidget* owner);
// Panel: alignment, frame, background, padding, font and caption.
void ClonePanel(CaptionPanel*& newControl, const CaptionPanel* templ, int top, QWidget* owner);
// Speed button: flat look, background, font and text.
void CloneSpeedButton(QToolButton*& newControl, const QToolButton* templ, int top, QWidget* owner);

// Create the control on `owner` when none is given and an owner is, then set its tag
// and bounds (a given label always takes the bounds, a given control of another kind
// keeps its own); the control, nullptr when neither is given.
QLabel* PlaceLabel(QLabel* control, QWidget* owner, int top, int left, int width, int height, int tag);
CaptionPanel* PlacePanel(CaptionPanel* control, QWidget* owner, int top, int left, int width, int height, int tag);
QToolButton* PlaceSpeedButton(QToolButton* control, QWidget* owner, int top, int left, int width, int height,
                              int tag);
QLineEdit* PlaceEdit(QLineEdit* control, QWidget* owner, int top, int left, int width, int height, int tag);
QLineEdit* PlaceMaskEdit(QLineEdit* control, QWidget* owner, int top, int left, int width, int height, int tag);
QProgressBar* PlaceGauge(QProgressBar* control, QWidget* owner, int top, int left, int width, int height, int tag);
