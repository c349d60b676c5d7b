#pragma once
#include <QDialog>

#include "core/workspace/device_row_composer.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TTOLKElement;

// Developer tool: composes one registry row field by field, can fill it from a device, and writes
// its source text into a memo for copying into a row file. It writes no file itself.
class TDeviceCreaterForm : public QDialog {
public:
    TDeviceCreaterForm(QWidget* owner, TTOLKElement* device);

    void FormShow();
    void InitDataRefresh();
    void TemplEditChange(QLineEdit* edit);
    void TemplEditExit();
    void TemplRefreshBtnClick();
    void TemplGenerateBtnClick();
    void TemplFromElementBtnClick();

    TTOLKElement* Prvek = nullptr;
    TDeviceRowComposer composer;
    QLineEdit* TemplActiveEdit = nullptr;

    QListWidget* FileList = nullptr;
    QPlainTextEdit* ResultMemo = nullptr;
    QPlainTextEdit* ElementMemo = nullptr;
    QGroupBox* TemplGroup = nullptr;
    QLineEdit* TypeNameEdit = nullptr;
    QLabel* DisplayNameLabel = nullptr;
    QLineEdit* DescriptionEdit = nullptr;
    QLineEdit* ImageEdit = nullptr;
    QLineEdit* AncestorEdit = nullptr;
    QLineEdit* MaskEdit = nullptr;
    QLineEdit* BitsEdit = nullptr;
    QLineEdit* VarVerBuildEdit = nullptr;
    QLineEdit* MinEdit = nullptr;
    QLineEdit* MaxEdit = nullptr;
    QLineEdit* InitDataEdit = nullptr;
    QButtonGroup* CMDIGroup = nullptr;
    QButtonGroup* IDNumGroup = nullptr;
    QButtonGroup* ObjNumGroup = nullptr;
    QButtonGroup* IDStepGroup = nullptr;
    QComboBox* MaskCombo = nullptr;
    QComboBox* TemplateCombo = nullptr;
    QComboBox* ClassTypeCombo = nullptr;
    QPushButton* StarBtn = nullptr;
    QPushButton* FCBtn = nullptr;
    QPushButton* RefreshBtn = nullptr;
    QPushButton* GenerateBtn = nullptr;
    QPushButton* FromElementBtn = nullptr;

private:
    // Takes over the pending edit, makes a choice, refreshes.
    template <typename Choice>
    void TemplChange(Choice choice);
    void TakeOverPending();
    QButtonGroup* RadioGroup(QWidget* parent, const QString& title, const QStringList& entries, QLayout* into);
    TDeviceRowComposer::TField FieldOf(const QLineEdit* edit) const;

    bool refreshing_ = false;
};

// The row composer for a device, modally.
void DeviceCreaterDialog(QWidget* owner, TTOLKElement& device);
