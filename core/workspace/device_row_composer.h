#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TTOLKElement;
class TTOLKInitElement;

// The developer's registry-row composer: one private row, never in the registry, edited field by
// field and written out as the row file's source text.
class TDeviceRowComposer {
public:
    // The edit fields that are taken over when left.
    enum class TField { TypeName, Description, Image, Mask, Bits, VarVerBuild, Min, Max, InitData, Ancestor };
    // The mask combo's values.
    static constexpr int32_t kMasks[] = {0xFF0000, 0xFF7000, 0xFF8000, 0xFFF000};
    // The "IDStep" group's values by entry.
    static constexpr int32_t kIDSteps[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    static constexpr const char* kCodePrefix = "{%D %T %P %F}";

    TDeviceRowComposer();
    ~TDeviceRowComposer();
    TDeviceRowComposer(const TDeviceRowComposer&) = delete;
    TDeviceRowComposer& operator=(const TDeviceRowComposer&) = delete;

    TTOLKInitElement& Row() { return *NewInitData; }

    // The "IDStep" entry that shows a step (3 and 4 show the 4; 5-8 the 8; ...).
    static int32_t IDStepEntry(int32_t idStep);
    // The "IDnum"/"OBJnum" entry of a count: 0-8 as they are, 16 the last entry (9); -1 for none.
    static int32_t CountEntry(int32_t count);
    // An edit's hex text as a number ("$0" + text); def when it does not read.
    static int32_t ReadHex(const std::string& text, int32_t def);

    // Takes an edit's text into the row (the ancestor edit is shown only).
    void TakeOver(TField field, const std::string& text);
    // The edit's text as the row gives it.
    std::string FieldText(TField field) const;

    // ---- choices ----
    void SetCMDIMode(int32_t entry);
    void SetIDNum(int32_t entry);
    void SetObjNum(int32_t entry);
    void SetIDStepEntry(int32_t entry);
    void SetClassType(int32_t ect);
    void SetTemplate(int32_t entry);
    void SetMaskEntry(int32_t entry);
    // "*": the type name is the row's default.
    void TypeNameStar();
    // "FC": the family-name key of the row's bits.
    void TypeNameFC();

    // "<=": the row of a device.
    void TakeFromDevice(TTOLKElement* device);
    // "=>": the row's source text for the row file.
    std::string Generate() const;

    // Lines of the developer row file; empty without the file.
    static std::vector<std::string> RowFileLines();
    // A device's debug status text for the element memo.
    static std::string DeviceStatusText(TTOLKElement& device);

private:
    std::unique_ptr<TTOLKInitElement> NewInitData;
};
