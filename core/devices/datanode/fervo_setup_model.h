#pragma once
#include <cstdint>
#include <string>

#include "core/devices/datanode/fervo_reg_params.h"
#include "core/setup/retr_choice.h"

class TTOLKElement;
class TTOLKObject;

// The floor-heating regulator's setup dialog without its controls: working copies of the label,
// base byte 27 (manual programming, manual control, visibility), the repeater setting of base
// bytes 29-31 and the relay's regulator parameters, the change flags that say what OK writes,
// and the manual commands, which go into the objects at once.
class TFervoSetupModel {
public:
    enum class TControl { Read, On, Off };
    static constexpr uint8_t kCmdOn = 0x1F;
    static constexpr uint8_t kCmdOff = 0x0F;
    static constexpr int32_t kSearchModes = 3;

    void Load(TTOLKElement& element, bool online);
    // The relay object (index 0) the parameters are taken from; null when the device has none.
    TTOLKObject* Relay() const;

    void LabelEditChange(const std::string& text);
    void CfgBoxClick(bool manProg, bool manControl, int32_t searchIndex);
    // A repeater control was clicked (sender None: refresh from RetrCfgData).
    TRetrChoice::View RetrActiveBoxClick(TRetrChoice::Sender sender, bool checked, int32_t selectedIndex);
    // A moved bar; false when the configuration does not hold its bytes (nothing changes).
    bool RegParamBarChange(TFervoBar bar, int32_t position);
    void ObjCfgBoxClick(bool pwrOn);

    // The read, on and off buttons: commands and read requests into the objects at once;
    // false (nothing done) offline.
    bool ControlClick(TControl control);
    // A read of every object not busy with a command; false (nothing done) offline.
    bool StateBoxClick();

    // Base byte 27 as OK writes it.
    uint8_t BaseEnByte() const;
    // OK: what the change flags mark goes into the element, which is marked for redisplay.
    void Write();

    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    // Second generation (firmware above 31); firmware above 256 (the offline floor limit).
    bool FervoLight = false;
    bool FervoTFOffline = false;
    bool DebugMode = false;

    bool ChangeLabels = false;
    bool ChangeConfig = false;
    bool ChangeObjConfig = false;

    std::string Label;
    bool ManProg = false;
    bool ManControl = false;
    int32_t SearchIndex = -1;
    int32_t RetrCfgData = 0;
    TRetrChoice Retr;
    TFervoRegParams NastaveniObjFervo;
    bool PwrOn = false;
};
