#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/model/combo_lists.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class TDatixMsgEditForm;
class TDatixSetupForm;
class TTOLKCfgRecord;

// A template page of the data node's setup dialog, for transmit (record type 1) or receive
// templates (type 2): the templates 1..count of the dialog's record list; adding one from the
// selected built-in template, editing, cloning and deleting, none of which moves a number.
// Every change sets ChangeCfgMem.
class TDatixMsgPage final : public QWidget {
    Q_OBJECT
public:
    TDatixMsgPage(TDatixSetupForm& form, int32_t recType);

    // Fills grid, buttons and caption from the list (the configuration-record page first).
    void ShowMsgList();
    // The tab caption with the count.
    void ShowCaption();
    // The template of a grid row, null for none.
    TTOLKCfgRecord* MsgOfRow(int row) const;
    int32_t RecType() const { return recType_; }

    // Runs the template editor; a test answers in place of the modal dialog.
    std::function<int(TDatixMsgEditForm&)> RunMsgEditor;

    QGroupBox* MsgGroup = nullptr;
    QComboBox* TemplateCombo = nullptr;
    QPushButton* AddBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CloneBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QTableWidget* MsgGrid = nullptr;

private:
    void MsgClick(const QObject* sender);
    void EditTemplate(int row);
    void MsgListGridDblClick(int row);
    void ShowButtons();
    void Select(const TTOLKCfgRecord* rec);
    int32_t Count() const;

    TDatixSetupForm& form_;
    const int32_t recType_;
    std::vector<ComboListItem> templates_;
    bool filling_ = false;
};
