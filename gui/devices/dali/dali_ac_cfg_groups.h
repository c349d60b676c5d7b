#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/devices/dali_ac_config_fields.h"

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
    // The captions that the regulators' debug pages give as they stand (group titles and row
    // labels in the device's own words); the three flag boxes keep their language texts.
    void FillServiceTexts();
    // Shows the configuration bytes; a control whose byte the configuration lacks is disabled
    // and shows nothing. Its own selections are no edits.
    void Show(const TDALIAC* ac, const LanguageDocument* lng);
    // The same from a copy of the configuration (cfg[i] = configuration byte i).
    void Show(std::span<const uint8_t> cfg, const LanguageDocument* lng);
    // What the control `sender` now shows, as the bits to write; nothing for another sender, a
    // combo without selection or while Show fills the controls.
    std::optional<TDaliAcCfgEdit> Edit(QObject* sender) const;
    // Writes Edit(sender) into the controller; true when written (nothing without a controller
    // or for a byte it lacks).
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
    void ShowFields(const std::function<std::optional<uint32_t>(TDaliAcCfgField)>& read, const LanguageDocument* lng);

    bool filling_ = false;
    // The captions of the two count labels; empty: from the language.
    std::string noInstCaption_;
    std::string noDimmCaption_;
};
