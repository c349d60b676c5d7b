#pragma once
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class LanguageDocument;
class TActorDevicePage;

// The device page every actor setup dialog carries: the device name, search visibility, manual
// programming and control, and the repeater. It shows a TActorDevicePage and hands each change to
// it; the dialog loads the page before Show and writes it on OK.
class TActorDevicePageBox final : public QWidget {
    Q_OBJECT
public:
    TActorDevicePageBox(TActorDevicePage& page, QWidget* parent = nullptr);

    // Captions from the element's language document.
    void FillTexts(const LanguageDocument* lng);
    // Every control from the page, its handlers quiet meanwhile.
    void ShowPage();
    // OK of the dialog that holds the page, before anything is written: a group typed beyond what
    // the box holds was kept as the nearest; it is said once, naming the field, and the dialog
    // stays on it. True when it was said.
    bool Refuse() const;

    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* SearchBox = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QCheckBox* RetrAutoBox = nullptr;
    QLabel* RetrGroupLabel = nullptr;
    QSpinBox* RetrGroupEdit = nullptr;
    QButtonGroup* RetrRadios = nullptr;
    std::array<QRadioButton*, 3> RetrRadio{};

private:
    void RetrAutoBoxClick();
    void RetrChange();
    void ConfigClick();

    TActorDevicePage& page_;
    bool showing_ = false;
};
