#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "core/workspace/virtual_device_rows.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class TDeviceImageBitmaps;
class TTOLKElement;
class TTOLKInitElement;

// Plans devices not installed yet: lists the registry's device types with their pictures,
// filtered by type group and filter text, and creates virtual devices of the chosen type into
// the main project.
class TVirtualDeviceForm : public QDialog {
public:
    // bitmaps: the window's picture list; null makes the dialog keep its own.
    explicit TVirtualDeviceForm(QWidget* owner, TDeviceImageBitmaps* bitmaps = nullptr);
    ~TVirtualDeviceForm() override;

    void FormShow();
    void TypeNameFiltrEditChange();
    void TypeNameTimerTimer();
    void TypeNameGrAllBtnClick(int32_t groupBits);
    void DeviceClassTypeComboClick();
    void DeviceListboxClick();
    void DeviceListViewSelectItem();
    void DeviceAddBtnClick();
    void BtnsPanelDblClick();
    void Button1Click();

    // Whether the project tree shows a device just made; set by the main window (none: the
    // window does not tell which devices the tree hides).
    std::function<bool(TTOLKElement&)> ShownInProjectTree;
    // The ID of the last device made while the window was open, 0 for none.
    int32_t LastCreatedID = 0;

    int32_t deviceTypeFilter = 255;
    TVirtualDeviceFilter filter;
    TTOLKInitElement* selInit = nullptr;
    bool RunUpdate = false;

    // Controls, open to tests.
    QButtonGroup* groupButtons = nullptr;
    QLineEdit* TypeNameFiltrEdit = nullptr;
    QListWidget* DeviceListbox = nullptr;
    QListWidget* DeviceListView = nullptr;
    QLineEdit* DeviceNameEdit = nullptr;
    QComboBox* DeviceCountCombo = nullptr;
    QPushButton* DeviceAddBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    // What the last Create made, or that it made nothing.
    QLabel* ResultLabel = nullptr;
    QTimer* TypeNameTimer = nullptr;
    QTimer* AddBtnTimer = nullptr;
    QGroupBox* InfoGroup = nullptr;
    QPlainTextEdit* InfoMemo = nullptr;
    QComboBox* DeviceClassTypeCombo = nullptr;
    QCheckBox* FactoryBox = nullptr;
    QWidget* BtnsPanel = nullptr;
    QWidget* TopPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildList();
    void Select(TTOLKInitElement* row);
    void ReadFilter();
    bool DebugShown() const;
    // The icon list's tiles with room for a device picture or, when no type has one, without.
    void ShowPictureRoom(bool pictures);

    std::unique_ptr<TDeviceImageBitmaps> ownBitmaps_;
    TDeviceImageBitmaps* bitmaps_ = nullptr;
    bool shown_ = false;
};
