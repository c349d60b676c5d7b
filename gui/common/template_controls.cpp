/*
 * Fills controls built at run time, either by copying a template control or from explicit bounds
 * and a tag. The Clone functions share one path: pick or create the target, let a lambda copy what
 * is particular to the kind, then copy placement and visibility. The Place functions share
 * another, which creates a control only when none is given. New controls belong to their owner
 * widget, so nothing is deleted here.
 */
#include "gui/common/template_controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <cstdlib>

#include "gui/common/caption_panel.h"
#include "gui/common/control_tags.h"
#include "gui/common/shape_widget.h"

namespace {

// The control to fill: a new one on the owner, else the given one. `created` tells which.
template <class T>
T* CloneTarget(T*& newControl, QWidget* owner, bool& created) {
    created = owner != nullptr;
    // Overwrites the caller's pointer even when it already held a control; the earlier one stays
    // with its own parent.
    if (created) newControl = new T(owner);  // owned by its parent
    return newControl;
}

void CopyPlacement(QWidget* control, const QWidget* templ, int top) {
    // With the template at y 40, a top of 10 gives 10, 0 gives 0 and -5 gives 45.
    const int y = top >= 0 ? top : templ->y() + std::abs(top);
    control->setGeometry(templ->x(), y, templ->width(), templ->height());
    // isHidden reads the template's own flag; isVisible would also be false while a parent of the
    // template is not shown.
    control->setVisible(!templ->isHidden());
}

// Clones the placement and then what `copy` copies of the kind.
template <class T, class Copy>
void Clone(T*& newControl, const T* templ, int top, QWidget* owner, Copy copy) {
    // Tested before a target is made, so a null template creates nothing and leaves newControl as
    // it was, even with an owner.
    if (templ == nullptr) return;
    bool created = false;
    T* control = CloneTarget(newControl, owner, created);
    if (control == nullptr) return;
    // Runs before the placement, so that a new control is filled in before it can be shown.
    copy(control, created);
    CopyPlacement(control, templ, top);
}

// The control is passed by value, so a caller must keep the returned pointer to hold on to a new
// one. Visibility is not touched: Qt keeps a child created under an already shown parent hidden
// until it is shown.
template <class T>
T* Place(T* control, QWidget* owner, int top, int left, int width, int height, int tag, bool alwaysBounds) {
    // A given control wins over the owner and is not moved to that parent.
    const bool created = control == nullptr && owner != nullptr;
    if (created) control = new T(owner);  // owned by its parent
    if (control == nullptr) return nullptr;
    // A new control has no bounds of its own yet.
    if (alwaysBounds || created) control->setGeometry(left, top, width, height);
    SetControlTag(control, tag);
    return control;
}

}  // namespace

void CloneBevel(QFrame*& newControl, const QFrame* templ, int top, QWidget* owner) {
    Clone(newControl, templ, top, owner, [templ](QFrame* c, bool) {
        c->setFrameShape(templ->frameShape());
        c->setFrameShadow(templ->frameShadow());
    });
}

void CloneLabel(QLabel*& newControl, const QLabel* templ, int top, QWidget* owner) {
    Clone(newControl, templ, top, owner, [templ](QLabel* c, bool) {
        c->setAlignment(templ->alignment());
        c->setWordWrap(templ->wordWrap());
        c->setFont(templ->font());
        c->setText(templ->text());
    });
}

void CloneShape(ShapeWidget*& newControl, const ShapeWidget* templ, int top, QWidget* owner) {
    Clone(newControl, templ, top, owner, [templ](ShapeWidget* c, bool) {
        c->setBrush(templ->brush());
        c->setPen(templ->pen());
        c->setKind(templ->kind());
    });
}

void CloneImage(QLabel*& newControl, const QLabel* templ, int top, QWidget* owner) {
    Clone(newControl, templ, top, owner, [templ](QLabel* c, bool created) {
        c->setAlignment(templ->alignment());
        c->setScaledContents(templ->hasScaledContents());
        c->setAutoFillBackground(templ->autoFillBackground());
        // Updating an existing image leaves its present picture in place.
        if (created) c->setPixmap(templ->pixmap());
    });
}

void ClonePanel(CaptionPanel*& newControl, const CaptionPanel* templ, int top, QWidget* owner) {
    Clone(newControl, templ, top, owner, [templ](CaptionPanel* c, bool) {
        c->setAlignment(templ->alignment());
        c->setFrameShape(templ->frameShape());
        c->setFrameShadow(templ->frameShadow());
        c->setAutoFillBackground(templ->autoFillBackground());
        c->setContentsMargins(templ->contentsMargins());
        c->setFont(templ->font());
        c->setCaption(templ->caption());
    });
}

// Icon, checked state and signal connections are not copied; a caller that needs them sets them on
// the new button.
void CloneSpeedButton(QToolButton*& newControl, const QToolButton* templ, int top, QWidget* owner) {
    Clone(newControl, templ, top, owner, [templ](QToolButton* c, bool) {
        c->setAutoRaise(templ->autoRaise());
        c->setAutoFillBackground(templ->autoFillBackground());
        c->setFont(templ->font());
        c->setText(templ->text());
    });
}

QLabel* PlaceLabel(QLabel* control, QWidget* owner, int top, int left, int width, int height, int tag) {
    return Place(control, owner, top, left, width, height, tag, true);
}

CaptionPanel* PlacePanel(CaptionPanel* control, QWidget* owner, int top, int left, int width, int height, int tag) {
    // For an existing panel the four bounds are ignored, but the tag is still set.
    return Place(control, owner, top, left, width, height, tag, false);
}

QToolButton* PlaceSpeedButton(QToolButton* control, QWidget* owner, int top, int left, int width, int height,
                              int tag) {
    return Place(control, owner, top, left, width, height, tag, false);
}

QLineEdit* PlaceEdit(QLineEdit* control, QWidget* owner, int top, int left, int width, int height, int tag) {
    return Place(control, owner, top, left, width, height, tag, false);
}

QLineEdit* PlaceMaskEdit(QLineEdit* control, QWidget* owner, int top, int left, int width, int height, int tag) {
    return Place(control, owner, top, left, width, height, tag, false);
}

QProgressBar* PlaceGauge(QProgressBar* control, QWidget* owner, int top, int left, int width, int height, int tag) {
    // Range and value are left alone, so a new gauge starts with QProgressBar's defaults.
    return Place(control, owner, top, left, width, height, tag, false);
}
