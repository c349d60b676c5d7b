#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app/place_setup_model.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;

// The placement dialog: label, placement in the building, groups and device group of a device
// or of one of its objects. The controls show the model's view; OK stores what changed.
class TPlaceSetupForm final : public QDialog {
    Q_OBJECT
public:
    // eio: a device or an object; project: the project settings, nullptr for the main project's.
    explicit TPlaceSetupForm(TEIOClass& eio, QWidget* parent = nullptr, TTOLKProject* project = nullptr);
    ~TPlaceSetupForm() override;

    TPlaceSetupModel& Model() { return *model_; }

    // Asks for the user's macro (title, prompt, current macro); nullopt when cancelled.
    std::function<std::optional<std::string>(const std::string&, const std::string&, const std::string&)> AskMacro;

    QFrame* BtnsPanel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* CopyBtn = nullptr;
    QPushButton* PasteBtn = nullptr;

    QFrame* HorniPanel = nullptr;
    QLabel* LabelEditLabel = nullptr;
    QLineEdit* LabelEdit = nullptr;
    QToolButton* GenLabelBtn = nullptr;
    QMenu* GenLabPopupMenu = nullptr;
    QAction* GenLabMenuDefault = nullptr;
    QAction* GenLabMenuTypeID = nullptr;
    QAction* Place1 = nullptr;
    QAction* GenLabMenuUser = nullptr;
    QRadioButton* NoneButton = nullptr;
    QRadioButton* SetButton = nullptr;

    QFrame* StredniPanel = nullptr;
    QLabel* DeviceGroupLabel = nullptr;
    QComboBox* DeviceGroupCombo = nullptr;
    QLabel* SectionLabel = nullptr;
    QComboBox* SectionCombo = nullptr;
    QLabel* FloorLabel = nullptr;
    QComboBox* FloorCombo = nullptr;
    QRadioButton* RoomRadio = nullptr;
    QComboBox* RoomCombo = nullptr;
    QRadioButton* CabinetRadio = nullptr;
    QComboBox* CabinetCombo = nullptr;
    QLabel* RowLabel = nullptr;
    QComboBox* RowCombo = nullptr;
    QLabel* ColLabel = nullptr;
    QComboBox* ColCombo = nullptr;
    QLabel* DefaultGroupLabel = nullptr;
    QListWidget* DefaultGroupList = nullptr;
    QLabel* UserGroupLabel = nullptr;
    QListWidget* UserGroupList = nullptr;

    // Above 0 while the dialog fills its own controls: the handlers then do nothing.
    int Init = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    QFrame* CreateTopPanel();
    QFrame* CreateMiddlePanel();
    QFrame* CreateButtonsPanel();
    void SetCaptions();
    void FillFixedItems();
    void ConnectHandlers();
    void ConnectPlaceCombos();
    void UpdateControls();
    void ShowCombo(QComboBox* combo, const TPlaceComboItems& items, TPlaceComboItems& shown, int index);
    void ShowGroupLists();
    void GenLabPopupMenuPopup();
    void GenLabMenuClick(TGenLabMenuItem item);
    void GroupListClick();
    // Runs a handler of the model unless the dialog is filling its controls, then shows the result.
    void Handle(const std::function<void()>& handler);

    std::unique_ptr<TPlaceSetupModel> model_;
    TPlaceComboItems shownSections_;
    TPlaceComboItems shownFloors_;
    TPlaceComboItems shownRooms_;
    TPlaceComboItems shownCabinets_;
};
