#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui/common/caption_width.h"

// Works a dialog of the given class once it is shown modally, then closes it either way.
template <class Dialog>
void WhenTheDialogOpens(std::function<void(Dialog&)> work) {
    QTimer::singleShot(0, [work] {
        auto* form = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!form) {
            ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " was shown";
            return;
        }
        work(*form);
        if (form->isVisible()) form->reject();
    });
}

// Grabs the shown window, checks that every visible control lies whole inside it and that a
// window is wide enough for its caption, and saves the picture into $VORNA_PICTURES when that
// is set.
inline void CheckPicture(QWidget& form, const std::string& fileName) {
    const QPixmap picture = form.grab();
    ASSERT_FALSE(picture.isNull());
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow()) continue;
        EXPECT_TRUE(form.rect().contains(QRect(child->mapTo(&form, QPoint(0, 0)), child->size())))
            << child->objectName().toStdString() << " is cut off";
    }
    if (form.isWindow()) {
        EXPECT_GE(form.width(), CaptionFitWidth(form))
            << "the caption \"" << form.windowTitle().toStdString() << "\" is cut";
    }
    if (const char* folder = std::getenv("VORNA_PICTURES"))
        picture.save(QString(folder) + "/" + QString::fromStdString(fileName));
}

// Every visible label of `area` that lies over a visible field of it (an edit, a spin box, a list,
// a button or box, a bar, a tab row), as "label text / field name": neither can be read then.
inline std::vector<std::string> LabelsOverFields(QWidget& area) {
    const auto isField = [](const QWidget* w) {
        return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
               qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
               qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w);
    };
    const auto place = [&area](const QWidget* w) { return QRect(w->mapTo(&area, QPoint(0, 0)), w->size()); };
    std::vector<std::string> found;
    for (QLabel* label : area.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&area) || label->text().isEmpty()) continue;
        for (QWidget* field : area.findChildren<QWidget*>()) {
            if (!isField(field) || !field->isVisibleTo(&area) || field->isAncestorOf(label)) continue;
            if (place(label).intersects(place(field)))
                found.push_back(label->text().toStdString() + " / " + field->objectName().toStdString());
        }
    }
    return found;
}
