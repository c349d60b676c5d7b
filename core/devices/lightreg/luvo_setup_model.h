#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TTOLKElement;
class TTOLKObject;

// The sensor firmware version the dialog reads from the configuration memory (byte 30), -1 where
// the base memory or the configuration memory is too short to hold the versions.
int32_t LuvoVerzeSlave(const TTOLKElement& element);

// The setup dialog of the first-generation presence and light sensor without its controls:
// shadows of the three object configurations (index k of a shadow holds configuration byte k - 1,
// index 0 the configuration's length), the element settings of base byte 27, the firmware
// versions, a copy of the configuration memory, the change flags and the write-back. Nothing
// reaches the element before Write. The pages read and change the shadows directly and set the
// change flag of what they changed.
class TLuvoSetupModel {
public:
    static constexpr int32_t kShadow = 16;  // length + 15 configuration bytes
    static constexpr int32_t kCfgMem = 32;
    static constexpr int32_t kCmdWords = 13;
    static constexpr int32_t kStateObjects = 5;
    static constexpr int32_t kPolledObjects = 4;
    static constexpr int32_t kModeByte = 27;
    static constexpr int32_t kSearchModes = 3;
    static constexpr uint32_t kStateTimerMs = 200;
    // Configuration lengths the device is known to use; longer ones are still edited, with a warning.
    static constexpr int32_t kPirCfgMax = 8;
    static constexpr int32_t kLightCfgMax = 5;
    static constexpr int32_t kRegliCfgMax = 14;

    using Shadow = std::array<uint8_t, kShadow>;

    // The data part of the opening: versions, caption, element settings, shadows (warning about
    // unexpected lengths), configuration memory copy, regulator command, change and polling
    // fields; online, a new read of the configuration memory is asked for.
    void Load(TTOLKElement& element, bool online);

    // ---- element settings ----
    void LabelEditChange(const std::string& text);
    // A manual box or the visibility list changed; the fields hold the new values.
    void CfgBoxClick() { ChangeConfig = true; }
    // Base byte 27 as OK writes it.
    uint8_t ModeByte() const;

    // ---- settings templates ----
    // The template texts of this device's family, in list order.
    std::vector<std::string> TemplateTexts() const;
    // Stores the shadows as a new template in front of the family's others and tells the user.
    void CreateTemplate(const std::string& description);
    // Writes a template text into the shadows, sets the change flags of the parts it held and
    // tells the user; the dialog then fills its pages again.
    void ApplyTemplate(const std::string& text);

    // ---- configuration-memory viewer ----
    // The viewer button: online, the memory is read again; the viewer waits for it.
    void RequestCfgMemView();
    // One timer step of the waiting viewer: true once (the flag then cleared) when the memory is
    // read and the viewer may open.
    bool CfgMemViewReady();

    // ---- OK ----
    // The write-back of OK: the name, the changed shadows (within each configuration's length),
    // byte 27; the element is marked for redrawing.
    void Write();

    // The object of index 0 (PIR), 1 (light sensor) or 2 (regulator), null when missing.
    TTOLKObject* Object(int32_t index) const;
    // The device family (bits 16-23 of the ID): 0x94..0x97.
    int32_t Family() const;

    TTOLKElement* Prvek = nullptr;
    bool Online = false;
    std::string Caption;

    Shadow NastaveniPIR{};
    Shadow NastaveniLight{};
    Shadow NastaveniRegLi{};
    std::array<uint8_t, kCfgMem> CfgMem{};
    int32_t VerzeSlave = -1;
    int32_t VerzeMaster = -1;
    std::array<int32_t, kCmdWords> ControlRegliCmd{};

    // Element settings: the name and base byte 27.
    std::string DeviceName;
    bool ManProg = false;
    bool ManControl = false;
    int32_t SearchMode = -1;  // visibility index 0..2; -1 none stored

    // Change flags: what OK writes.
    bool ChangeLabels = false;
    bool ChangeConfig = false;
    bool ChangeObjPIR = false;
    bool ChangeObjRegLi = false;
    bool ChangeObjLight = false;

    // State polling (the state page).
    std::array<int32_t, kStateObjects> StateInit{};
    std::array<uint32_t, kPolledObjects> ReadStateTime{};  // the program context's tick
    std::array<int32_t, kPolledObjects> ReadStateStable{};
    std::array<int32_t, kPolledObjects> ReadStateLastLevel{};
    bool ShowCfgMem = false;

private:
    void LoadShadow(int32_t index, Shadow& shadow, int32_t expected, const char* warning);
    void Say(const std::string& text, unsigned flags) const;
};
