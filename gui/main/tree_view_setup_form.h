#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class TTOLKTreeSetup;

// How one device tree groups its devices; the setup changes only on OK.
class TTreeViewsetupForm final : public QDialog {
    Q_OBJECT
public:
    TTreeViewsetupForm(QWidget* owner, TTOLKTreeSetup& setup);
    void OKButtonClick();

    QCheckBox* DeviceGroupBox = nullptr;
    QCheckBox* SectionBox = nullptr;
    QCheckBox* FloorBox = nullptr;
    QCheckBox* RoomBox = nullptr;
    QCheckBox* FCBox = nullptr;
    QCheckBox* ObjTypeBox = nullptr;
    QCheckBox* DeviceBox = nullptr;
    QComboBox* LevelPlaceDynamicCombo = nullptr;

private:
    void SectionBoxClick();
    TTOLKTreeSetup& setup_;
    // The chosen place mode, carried until OK.
    int sectionTag_ = 0;
};

bool ShowTreeViewSetupDialog(QWidget* owner, TTOLKTreeSetup& setup);
