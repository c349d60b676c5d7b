#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TDALIAC;
class TDaliAcCfgGroups;
class TTOLKElement;

// The configuration of a device's DALI controller: the power-on behaviour for everyone and, for
// service staff behind "Advance", the controller's own DALI settings, its DALI channels and the
// state of its lamps. Edits change the controller's configuration image at once; OK keeps them
// for the next write, Cancel puts back what the dialog found, "write" asks for them to be written
// now, and the DALI button opens the lamp configuration after dropping this dialog's edits.
class TDALIACConfigForm final : public QDialog {
    Q_OBJECT
public:
    TDALIACConfigForm(QWidget* owner, TTOLKElement& element, bool online);
    ~TDALIACConfigForm() override;

    void setVisible(bool visible) override;
    // Closing without OK puts the controller's configuration back as the dialog found it.
    void done(int result) override;

    void DALIACClick(QObject* sender);
    void DALICfgSChange(QObject* sender);
    void DALICfgBtnClick();
    void AdvanceBitBtnClick();
    void WriteButtonClick();
    void OKButtonClick();

    TDALIAC* DaliAC() const { return DaliAC_.get(); }
    // Opens the DALI lamp configuration of the device (replaced by tests); its modal result.
    std::function<int32_t(TTOLKElement& device, QWidget* owner, bool online)> OpenDaliCfg;

    TTOLKElement* Prvek;
    bool Online;
    bool ChangeObjDaliAC = false;

    QWidget* DALICfgGroup = nullptr;
    QGroupBox* DaliACcfgGroup = nullptr;
    std::array<QCheckBox*, 8> DaliACcfgDevGroupBox{};
    QComboBox* DaliACcfgDevOpModeCombo = nullptr;
    QComboBox* DaliACcfgDevShortAddrCombo = nullptr;
    QCheckBox* DaliACcfgACPresentBox = nullptr;
    QCheckBox* DaliACcfgACActiveBox = nullptr;
    QCheckBox* DaliACcfgPwrCclNtfBox = nullptr;
    QLabel* DaliACcfgNoInstLabel = nullptr;
    QGroupBox* DaliACcfgDDGroup = nullptr;
    std::array<QCheckBox*, 8> DaliACcfgDDActiveBox{};
    QLabel* DaliACcfgDDnoDimmLabel = nullptr;
    QComboBox* DaliACcfgDDRepArcCombo = nullptr;
    QComboBox* DaliACcfgDDMapCombo = nullptr;
    QGroupBox* DaliACStateGroup = nullptr;
    QWidget* DaliACStatePanel = nullptr;
    QLabel* DbgDaliACCfg = nullptr;
    QLabel* NoteLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* WriteButton = nullptr;
    QPushButton* DALICfgBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeAcCfgControls();
    void BuildStateGroup();
    QWidget* BuildButtons();
    void FormShow();
    void FormClose();
    void RefreshAcConfig();
    void RefreshAdvanced();
    void FitHeight();
    bool AdvancedShown() const;

    std::unique_ptr<TDALIAC> DaliAC_;
    std::unique_ptr<TDaliAcCfgGroups> AcCfg_;
    bool shown_ = false;
    bool closing_ = false;
    // The advanced controls are being set from the configuration: their events are not edits.
    bool refreshing_ = false;
};

// Opens the DALI controller configuration of the device, modally, owned by `AOwner`; its modal
// result (mrOk or mrCancel).
int32_t ShowDaliAcConfigDialog(TTOLKElement& Prvek, QWidget* AOwner, bool Online);
