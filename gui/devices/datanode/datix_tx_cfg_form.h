#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class ShapeWidget;
class TDATIXTXCFG;
class TTOLKElement;

// The transmit editor of one data object of the serial data node: the source (a variable or
// a transmit template), the message type it is converted to, and the spacing, acknowledge,
// repeat and cut parameters. It edits the setting it is given; the caller saves it on OK.
class TDatixTxCfgForm final : public QDialog {
    Q_OBJECT
public:
    // Tags of the controls that show a part of the setting (the editing ones are TDATIXTXCFG's).
    static constexpr int32_t kTagTypeLabel = 45;
    static constexpr int32_t kTagSelShape = 49;
    static constexpr int32_t kTagSuppressLabel = 64;
    static constexpr int32_t kTagSpacingLabel = 65;
    static constexpr int32_t kTagParamLabel = 69;

    // `element` gives the capacities (read from its configuration memory); null: the setup state's.
    TDatixTxCfgForm(QWidget* owner, TDATIXTXCFG& cfg, const TTOLKElement* element);

    // Every part from the setting, with the handlers silenced.
    void UpdateView();

    TDATIXTXCFG& trdtcfg;
    bool AdvanceMode = false;
    bool DevelopMode = false;
    bool UpdateNow = false;
    int32_t MaxVar = 0;
    int32_t MaxTxMsg = 0;

    QGroupBox* SourceGroup = nullptr;
    QPushButton* VarButton = nullptr;
    QPushButton* MsgButton = nullptr;
    QComboBox* VarList = nullptr;
    QComboBox* MsgList = nullptr;
    QGroupBox* TypeGroup = nullptr;
    std::array<QPushButton*, 4> SelButtons{};
    ShapeWidget* SelShape = nullptr;
    QLabel* TypeLabel = nullptr;
    QGroupBox* ParamGroup = nullptr;
    QLabel* SuppressLabel = nullptr;
    QLabel* SpacingLabel = nullptr;
    QSlider* SpacingTrack = nullptr;
    QPushButton* AckButton = nullptr;
    QPushButton* RepeatButton = nullptr;
    QPushButton* Repeat10xButton = nullptr;
    QPushButton* CutButton = nullptr;
    QLabel* ParamLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* OKAllButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void FillSourceLists();
    bool edSrcIndexUpdate();
    void edTxMsgType();
    void edTxParamUpdate();
    void FrameSelection();
    void CfgBtnClick(QWidget* sender);

    const TTOLKElement* element_ = nullptr;
    bool listsFilled_ = false;
    bool shown_ = false;
};

// Loads block nTxIndex into the setting (when 0 or more) and runs its editor modally, owned by
// `owner`; the dialog result (mrOk when the user took the setting).
int32_t ShowDatixTxEditor(QWidget* owner, TDATIXTXCFG& cfg, int32_t nTxIndex, const TTOLKElement* element);
