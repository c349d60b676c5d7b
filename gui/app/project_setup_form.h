#pragma once
#include <QDialog>

#include <cstdint>
#include <unordered_map>

#include "core/app/project_setup_editor.h"

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The project settings dialog: the project's name, owner, version and description (taken on
// OK), the names of its user and device groups and the building's sections, floors, rooms
// and cabinets (changed at once). There is no Cancel: closing the window by its close box or by
// Escape takes the project page as OK does.
class TProjectSetupForm final : public QDialog {
    Q_OBJECT
public:
    TProjectSetupForm(QWidget* owner, TTOLKProjectFile& project);

    QTreeWidget* PlaceTreeView = nullptr;
    QToolButton* DeleteButton = nullptr;
    QToolButton* SectionButton = nullptr;
    QToolButton* FloorButton = nullptr;
    QToolButton* RoomButton = nullptr;
    QToolButton* CabinetButton = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* GroupsPage = nullptr;
    QWidget* ProjectPage = nullptr;
    QListWidget* UserGroupListBox = nullptr;
    QLineEdit* UserGroupEdit = nullptr;
    QListWidget* DeviceGroupListBox = nullptr;
    QLineEdit* DeviceGroupEdit = nullptr;
    QListWidget* DefaultGroupListBox = nullptr;
    QLineEdit* ProjNameEdit = nullptr;
    QLineEdit* ProjOwnerEdit = nullptr;
    QSpinBox* ProjVersionEdit = nullptr;
    QPlainTextEdit* ProjDescMemo = nullptr;
    QGroupBox* SecurityBox = nullptr;
    QLineEdit* DefPassEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    // The icon base the toolbar and the nodes use (0, 8 or 16).
    int32_t IconBase() const { return iconBase_; }
    // The place of the selected node; null for the root or nothing.
    TTOLKPlaceElement* SelectedPlace() const;
    // The node of the place with that ID; null when it has none.
    QTreeWidgetItem* NodeOf(uint32_t placeID) const;

    void AddButtonClick(TPlaceKind kind);
    void DeleteButtonClick();
    void OKButtonClick();
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    QWidget* BuildPlacePanel();
    void BuildGroupsPage();
    void BuildProjectPage();
    void FormShow();
    void BuildTree();
    void PlaceTreeViewChange();
    void PlaceTreeViewEdited(QTreeWidgetItem* item);
    void UserGroupListBoxClick();
    void UserGroupEditChange();
    void DeviceGroupListBoxClick();
    void DeviceGroupEditChange();
    TTOLKPlaceElement* FindPlace(uint32_t id) const;

    TProjectSetupEditor editor_;
    QTreeWidgetItem* root_ = nullptr;
    std::unordered_map<uint32_t, QTreeWidgetItem*> nodes_;
    bool building_ = false;
    int32_t iconBase_ = 0;
};

// The dialog behind TTOLKProjectFile::ShowEditForm.
class TProjectSetupWindow final : public IProjectSetupDialog {
public:
    explicit TProjectSetupWindow(QWidget* owner) : owner_(owner) {}
    int Execute(TTOLKProjectFile& project) override;

private:
    QWidget* owner_;
};
