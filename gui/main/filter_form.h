#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
struct TTOLKFilter;

// The message filter dialog over the program's view filter. The filter changes only on OK.
class TFilterForm final : public QDialog {
    Q_OBJECT
public:
    TFilterForm(QWidget* owner, TTOLKFilter& filter);

    // Writes the fields into the filter; an unreadable item shows a message each, a refusal keeps
    // the dialog open.
    void OKButtonClick();

    QCheckBox* FilterEnabledCheckBox = nullptr;
    QCheckBox* RefreshFilterBox = nullptr;
    QCheckBox* CFGIEnabledBox = nullptr;
    QSpinBox* CFGIEdit = nullptr;
    QLabel* CFGIHexLabel = nullptr;
    QLineEdit* MsgTypeEdit = nullptr;
    QLineEdit* MsgTypeMaskEdit = nullptr;
    QCheckBox* MsgTypeEnabledBox = nullptr;
    QLineEdit* IDEdit = nullptr;
    QLineEdit* IDMaskEdit = nullptr;
    QCheckBox* IDEnabledBox = nullptr;
    QLineEdit* WhiteListEdit = nullptr;
    QLineEdit* BlackListEdit = nullptr;
    QCheckBox* WBEnabledBox = nullptr;

private:
    void FormShow();
    TTOLKFilter& filter_;
};

// Shows the dialog modally on the filter; true on OK.
bool ShowViewFilterDialog(QWidget* owner, TTOLKFilter& filter);

#include "core/workspace/log_filter_port.h"

// The log view's filter button opens the dialog on the program's view filter.
class TQtLogFilterFormPort final : public ILogFilterFormPort {
public:
    explicit TQtLogFilterFormPort(QWidget& owner) : owner_(owner) {}
    bool Available() const override { return true; }
    bool ShowFilterForm() override;

private:
    QWidget& owner_;
};
