#pragma once
#include <QDialog>

#include "core/workspace/tree_filter_place.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class TTOLKElement;
class TTOLKTreeFilter;
struct TTOLKProject;

// One device tree's filter: families, channel types and device groups, devices without a place or
// in a chosen place and groups, disabled channels. Nothing reaches the filter before OK but the
// presence bits, recomputed at opening.
class TTreeViewFilterSetupForm final : public QDialog {
    Q_OBJECT
public:
    // project: whose groups and places are named; the open project's when null.
    TTreeViewFilterSetupForm(QWidget* owner, TTOLKTreeFilter* filter, TTOLKElement* firstDevice,
                             const TTOLKProject* project = nullptr);

    void UpdatePlaceControls();
    // Shows each list's clear button while the list has a checked item; enables the Clear button.
    void EraseBtnTimerTimer();
    // By the tag's bits: 1 families, 2 channel types, 4 device groups, 8 the place condition.
    void ClearBtnClick(int tag);
    void OKButtonClick();

    const TTreeFilterPlace& Place() const { return EditPlace; }

    QListWidget* DeviceGroupList = nullptr;
    QListWidget* FCList = nullptr;
    QListWidget* ObjTypeList = nullptr;
    QListWidget* DefaultGroupList = nullptr;
    QListWidget* UserGroupList = nullptr;
    QToolButton* DeviceGroupClearBtn = nullptr;
    QToolButton* FCClearBtn = nullptr;
    QToolButton* ObjTypeClearBtn = nullptr;
    QCheckBox* ShowDisabledObjBox = nullptr;
    QCheckBox* WithoutPlaceBox = nullptr;
    QCheckBox* WithPlaceBox = nullptr;
    QComboBox* SectionCombo = nullptr;
    QComboBox* FloorCombo = nullptr;
    QRadioButton* RoomRadio = nullptr;
    QRadioButton* CabinetRadio = nullptr;
    QComboBox* RoomCombo = nullptr;
    QComboBox* CabinetCombo = nullptr;
    QPushButton* ClearBtn = nullptr;
    QTimer* EraseBtnTimer = nullptr;

private:
    void FormShow();
    void BuildControls();
    void WithPlaceBoxClick();
    void SectionComboChange();
    void FloorComboChange();
    void RoomCabinetRadioClick();
    void RoomCabinetComboChange(QComboBox* combo);
    void GroupListClick(QListWidget* list);

    TTOLKTreeFilter* AFilterSetup;
    TTOLKElement* PrvniPrvek;
    const TTOLKProject* AProject;
    TTreeFilterPlace EditPlace;
    int Init = 0;
    // What the floor and room lists were last filled for; -1 refills them.
    int64_t floorTag_ = -1;
    int64_t roomTag_ = -1;
    QLabel* DefaultGroupLabel = nullptr;
    QLabel* UserGroupLabel = nullptr;
    QLabel* SectionLabel = nullptr;
    QLabel* FloorLabel = nullptr;
};

// Shows the dialog modally over the filter; true on OK.
bool ShowTreeFilterDialog(QWidget* owner, const QString& caption, TTOLKElement* firstDevice, TTOLKTreeFilter& filter);
