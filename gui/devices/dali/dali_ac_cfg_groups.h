#pragma once
#include <array>
#include <functional>

class LanguageDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QObject;
class QWidget;
class TDALIAC;

// The DALI controller's configuration bytes as two group boxes that several dialogs show to
// service staff: the controller's own DALI device settings (groups, operating mode, short
// address, flags, instances) and its DALI channels (active channels, their number, the repeat of
// the direct level command, the channel map). Each control writes its bits of its byte at once
// through the controller model; the owner says what a write means for it (a change flag).
class TDaliAcCfgGroups {
public:
    // Builds both groups on `parent`; `clicked` hears every control's change with its sender.
    TDaliAcCfgGroups(QWidget* parent, const std::function<void(QObject* sender)>& clicked);

    // The captions of the groups and of their rows from the language.
    void FillTexts(const LanguageDocument* lng);
    // Shows the configuration bytes; a control whose byte the configuration lacks is disabled
    // and shows nothing. Its own selections are no edits.
    void Show(const TDALIAC* ac, const LanguageDocument* lng);
    // Writes what the control `sender` now shows into its bits; true when written (nothing
    // without a controller, for a byte it lacks, for a combo without selection or while Show
    // fills the controls).
    bool Click(TDALIAC* ac, QObject* sender);
    // True while Show fills the controls.
    bool Filling() const { return filling_; }

    QGroupBox* DaliACcfgGroup = nullptr;
    QLabel* DaliACcfgDevGroupsLabel = nullptr;
    std::array<QCheckBox*, 8> DaliACcfgDevGroupBox{};
    QLabel* DaliACcfgDevOpModeLabel = nullptr;
    QComboBox* DaliACcfgDevOpModeCombo = nullptr;
    QLabel* DaliACcfgDevShortAddrLabel = nullptr;
    QComboBox* DaliACcfgDevShortAddrCombo = nullptr;
    QCheckBox* DaliACcfgACPresentBox = nullptr;
    QCheckBox* DaliACcfgACActiveBox = nullptr;
    QCheckBox* DaliACcfgPwrCclNtfBox = nullptr;
    QLabel* DaliACcfgNoInstLabel = nullptr;

    QGroupBox* DaliACcfgDDGroup = nullptr;
    QLabel* DaliACcfgDDActiveLabel = nullptr;
    std::array<QCheckBox*, 8> DaliACcfgDDActiveBox{};
    QLabel* DaliACcfgDDnoDimmLabel = nullptr;
    QLabel* DaliACcfgDDRepArcLabel = nullptr;
    QComboBox* DaliACcfgDDRepArcCombo = nullptr;
    QLabel* DaliACcfgDDMapLabel = nullptr;
    QComboBox* DaliACcfgDDMapCombo = nullptr;

private:
    void BuildDevGroup(QWidget* parent);
    void BuildDDGroup(QWidget* parent);

    bool filling_ = false;
};
