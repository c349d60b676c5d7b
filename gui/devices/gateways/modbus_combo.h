#pragma once
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>

#include <functional>

// The in-grid list of the IP gateway dialog: a drop-down list that tells when its list closes
// (with or without a choice) and when it loses the focus to something other than its list.
class TModbusCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<void()> OnCloseUp;
    std::function<void()> OnExit;

    void hidePopup() override {
        const bool wasOpen = view() && view()->isVisible();
        QComboBox::hidePopup();
        if (wasOpen && OnCloseUp) OnCloseUp();
    }

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        // Opening the list may hand the focus to the list's view with another reason than a popup's.
        const QWidget* to = QApplication::focusWidget();
        const bool toOwnList = to && view() && to->window() == view()->window();
        if (event->reason() != Qt::PopupFocusReason && !toOwnList && OnExit) OnExit();
    }
};
