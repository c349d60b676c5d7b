#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/model/combo_lists.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDatixSetupForm;
class TDatixVarSetupForm;
class TTOLKCfgRecord;

// The variables page of the data node's setup dialog: the variables 1..count of the dialog's
// record list, "+" and "-" at the end of the list (numbers never move), and the variable
// editor for the selected one. Every change sets ChangeCfgMem.
class TDatixVarPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDatixVarPage(TDatixSetupForm& form);

    // Fills count, grid and caption from the list.
    void ShowVarList();
    // The tab caption with the count.
    void ShowCaption();
    // The variable of a grid row, null for none.
    TTOLKCfgRecord* VarOfRow(int row) const;
    // The type a new variable gets.
    int32_t DefaultVarType() const;
    // A newly loaded list: the next showing takes the type of its last variable.
    void ForgetDefaultType();

    // Runs the variable editor; a test answers in place of the modal dialog.
    std::function<int(TDatixVarSetupForm&)> RunVarEditor;

    QGroupBox* VarGroup = nullptr;
    QLabel* VarCountLabel = nullptr;
    QLineEdit* VarCountEdit = nullptr;
    QPushButton* VarMinusBtn = nullptr;
    QPushButton* VarPlusBtn = nullptr;
    QPushButton* VarEditBtn = nullptr;
    QComboBox* VarTypeDefCombo = nullptr;  // hidden: the type "+" gives
    QTableWidget* VarGrid = nullptr;

private:
    void FillTexts();
    void FillTypeList();
    void VarClick(const QObject* sender);
    void EditVariable(int row);
    void VarGridSelectCell();
    int32_t Count() const;

    TDatixSetupForm& form_;
    std::vector<ComboListItem> types_;
    bool filling_ = false;
};
