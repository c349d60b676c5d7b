/*
 * Carries a gateway configuration between a session's register image and a project element, in
 * both directions. Storing rebuilds the entries of object 0 from the image, using the session's
 * map to find what is worth keeping, and packs a few key facts into one summary number. Loading
 * clears the image, selects the map from the stored variant and version, and then walks the
 * entries to refill registers and texts. Zero values are mostly not stored, which works because
 * loading starts from an image of zeros. A register or code handled specially on one side needs
 * its counterpart on the other.
 */
#include "core/devices/gateways/gatix_stored_config.h"

#include <climits>
#include <cstdlib>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/devices/gateways/gatix_modbus_host.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "core/model/workspace_port.h"

namespace {

constexpr int32_t kRegRadioIDHigh = 88;
constexpr int32_t kRegRadioIDLow = 89;
constexpr int32_t kRegVariant = 90;
constexpr int32_t kRegVersion = 92;
constexpr int32_t kRegVisible = 94;
constexpr int32_t kRegUnitID = 96;
constexpr int32_t kRegLock = 98;
constexpr int32_t kObjCountRegs = rkObjCountLast - rkObjCountFirst + 1;
constexpr int32_t kLastRegister = kGatixRegisterCount - 1;

// An address outside the image reads as 0, so a map entry that points too far looks like an unset
// value. The 64-bit address lets callers add offsets without overflow.
uint16_t Word(const TGatixRegisterImage& image, int64_t reg) {
    return reg >= 0 && reg < kGatixRegisterCount ? image[static_cast<size_t>(reg)] : 0;
}

// High word first: words 1 and 2 give 65538. At the last register the low half reads as 0.
uint32_t Long(const TGatixRegisterImage& image, int64_t reg) {
    return uint32_t{Word(image, reg)} << 16 | Word(image, reg + 1);
}

// Puts a 32-bit value into two registers, high word first; nothing outside the image.
void SetLong(TGatixRegisterImage& image, int64_t reg, uint32_t value) {
    // Both halves must fit; a value starting at the last register is dropped whole, not half
    // written.
    if (reg < 0 || reg + 1 > kLastRegister) return;
    image[static_cast<size_t>(reg)] = static_cast<uint16_t>(value >> 16);
    image[static_cast<size_t>(reg + 1)] = static_cast<uint16_t>(value);
}

std::string HwTypeText(uint16_t type) {
    if (type == 20) return "HW: GATIX";
    if (type == 40) return "HW: WEXA_DIN";
    return std::to_string(type);
}

std::string VersionText(int32_t version) {
    if (version < 1) return {};
    return "Version: " + std::to_string(version / 10) + "." + std::to_string(version % 10);
}

// Registers 1..98 that the table names on their own or that the dialog owns.
bool OwnRegister(int32_t reg) {
    // The generic pass over the table in StoreObject0 skips these, since it would store a bare
    // value without the text that the named entries carry.
    return (reg >= 50 && reg <= 60) || (reg >= 88 && reg <= 92) || reg == kRegVisible || reg == kRegUnitID ||
           reg == kRegLock;
}

// A number of a stored text; 0 when missing or unreadable.
int32_t TextNumber(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "12a" gives 0, not 12.
    if (end == text.c_str() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int32_t>(value);
}

// Field `index` (0-based) of a ";"-separated text; empty when there are fewer.
std::string TextField(const std::string& text, int32_t index) {
    size_t begin = 0;
    for (int32_t i = 0; i < index; ++i) {
        begin = text.find(';', begin);
        if (begin == std::string::npos) return {};
        ++begin;
    }
    // Without a further separator the length comes out larger than what is left, and substr then
    // takes the rest of the text.
    return text.substr(begin, text.find(';', begin) - begin);
}

// Builds object 0's entries in the order of the table and the summary value without the mark.
uint32_t StoreObject0(const GatixModbusSession& session, const GatixStoredFields& fields, const TTOLKElement& element,
                      TTOLKObject& object0) {
    const TGatixRegisterImage& image = session.ModbusTemp();
    const TZ9GatixCfgRegMap& map = session.MBConfigMap;
    const auto set = [&](int64_t code, uint32_t value, const std::string& text) {
        object0.SetSubChannel(static_cast<int32_t>(code), static_cast<int32_t>(value), text);
    };
    // Layout: version in bits 0 to 7, variant in 8 to 15, hardware type in 16 to 23, lock marker
    // in bit 30, differing radio ID in bit 31. Hardware 20, variant 7 and version 15 give
    // 0x0014070F. Bits 24 to 29 stay free for the mark the caller adds.
    uint32_t summary = 0;
    // Has to come before the first entry is set: registers that have become zero are skipped
    // below, so their old entries would otherwise survive.
    object0.ClearSubChannel();

    if (Word(image, kRegRadioIDHigh) != 0) {
        const uint32_t radioID = Long(image, kRegRadioIDHigh);
        set(kRegRadioIDLow, radioID, "Device ID: " + std::to_string(radioID));
        // Only the low 24 bits are compared, so a difference in the top byte alone does not raise
        // the flag.
        if ((radioID & 0xFFFFFF) != (static_cast<uint32_t>(element.ID) & 0xFFFFFF)) summary |= 1u << 31;
    }
    const int32_t variant = session.ModbusAppVariant;
    set(kRegVariant + 1, static_cast<uint32_t>(variant), variant < 1 ? std::string() : "Variant: " + std::to_string(variant));
    summary |= (static_cast<uint32_t>(variant) & 0xFF) << 8;
    if (const int32_t hw = GetMBCfgRegAddr(map, rkHwType); hw > 0 && Word(image, hw) != 0) {
        set(hw + 1, Word(image, hw), HwTypeText(Word(image, hw)));
        summary |= (uint32_t{Word(image, hw)} & 0xFF) << 16;
    }
    set(kRegVersion + 1, static_cast<uint32_t>(session.ModbusAppVersion), VersionText(session.ModbusAppVersion));
    set(kRegVisible + 1, static_cast<uint32_t>(fields.SearchIndex), std::to_string(fields.SearchIndex));
    set(kRegUnitID + 1, Word(image, kRegUnitID), session.ModbusUnitIDText);
    set(kRegLock + 1, Word(image, kRegLock), session.ModbusIPAddressText);
    // The entry's value is the first count and its text lists all of them, zeros included, so that
    // a position identifies a count. Loading expects this entry under code 51, which means counts
    // starting at register 50.
    if (const int32_t counts = GetMBCfgRegAddr(map, rkObjCountFirst); counts > 0) {
        std::string text = "NumOfZ9X;";
        bool any = false;
        for (int32_t i = 0; i < kObjCountRegs; ++i) {
            any = any || Word(image, counts + i) != 0;
            text += std::to_string(Word(image, counts + i)) + ";";
        }
        if (any) set(counts + 1, Word(image, counts), text);
    }
    for (int32_t reg = 1; reg < kRegLock; ++reg) {
        const TZ9GatixMBCrec& entry = map.MBCfg[static_cast<size_t>(reg)];
        if (OwnRegister(reg) || entry.Typ == 0 || entry.CfgSize < 1 || entry.CfgSize > 2) continue;
        const uint32_t value = entry.CfgSize == 1 ? Word(image, reg) : Long(image, reg);
        if (value != 0) set(reg + 1, value, {});
        // The second half of a two-register value must not be taken for an entry of its own.
        if (entry.CfgSize == 2) ++reg;
    }
    // This range is stored in pairs whatever the map says; the last pair is 998 and 999.
    for (int32_t reg = 100; reg <= 998; reg += 2) {
        if (const uint32_t value = Long(image, reg); value != 0) set(reg + 1, value, {});
    }
    for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
        const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
        if (obj.Count < 1 || obj.ConfigStep < 1) continue;
        // Computed in 64 bits so that a large count and step cannot overflow. Offset 1000 with 4
        // objects of step 10 ends before 1040, so the last pair read starts at 1038.
        const int64_t end = int64_t{obj.ConfigOffset} + int64_t{obj.Count} * obj.ConfigStep;
        // Codes are 16-bit: blocks whose code would not fit are not stored.
        for (int64_t reg = obj.ConfigOffset; reg < end && reg < kLastRegister; reg += 2) {
            // Registers up to 999 were already handled by the loop over pairs above.
            if (reg <= 999) continue;
            if (const uint32_t value = Long(image, reg); value != 0) set(reg + 1, value, {});
        }
    }
    if (Word(image, kRegLock) == kGatixLockMarker) summary |= 1u << 30;
    summary |= static_cast<uint32_t>(session.ModbusAppVersion) & 0xFF;
    return summary;
}

}  // namespace

// Each type gets a field even when it has no objects, so that the position gives the type: counts
// of 4, 0 and 2 for the first three types start the list as "4;;2;".
std::string GatixSummaryText(const GatixModbusSession& session) {
    const TZ9GatixCfgRegMap& map = session.MBConfigMap;
    std::string text = "00000000;" + IntToHexStrAnsi(map.GetDSZ9OTUsedMask(0) & 0xFFFFFF, 8) + ";MapOfZ9X=";
    for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
        const int32_t count = map.MBObj[static_cast<size_t>(type)].Count;
        if (count >= 1) text += std::to_string(count);
        text += ";";
    }
    return text;
}

void StoreModbusConfigToElement(const GatixModbusSession& session, const GatixStoredFields& fields,
                                TTOLKElement& element) {
    // Done ahead of the map check because the export settings do not depend on the map and would
    // otherwise be lost with it.
    if (fields.ExportPage) element.CfgPlus.SetValue(kGatixCfgPlusExport, fields.ExportPage->PresetIndex, fields.ExportPage->Settings);
    if (session.MBConfigMap.GetDSZ9OTUsedMask(0) == 0) return;
    uint32_t summary = 0;
    if (TTOLKObject* object0 = element.ObjectOfIndex(0)) summary = StoreObject0(session, fields, element, *object0);
    // The mark is cut to six bits so that it cannot spill into the lock and radio ID flags.
    // Without object 0 the summary holds nothing but this mark.
    summary = (summary & ~(0x3Fu << 24)) | (static_cast<uint32_t>(fields.MarkBits) & 0x3F) << 24;
    element.CfgPlus.SetValue(kGatixCfgPlusSummary, static_cast<int32_t>(summary), GatixSummaryText(session));
}

void KeepModbusUnitIdInElement(const GatixModbusSession& session, TTOLKElement& element) {
    TTOLKObject* object0 = element.ObjectOfIndex(0);
    if (!object0) return;
    // The number is derived from the text here, while a full store takes it from register 96, so
    // this works without a refreshed image. Other entries of object 0 are not cleared.
    object0->SetSubChannel(kRegUnitID + 1, ModbusUnitIdFromText(session.ModbusUnitIDText), session.ModbusUnitIDText);
    Ctx().workspacePort().NotifyProjectChanged(element.ID);
}

GatixStoredFields LoadModbusConfigFromElement(GatixModbusSession& session, TTOLKElement& element) {
    GatixStoredFields fields;
    TGatixRegisterImage& image = session.ModbusTemp();
    image.fill(0);
    session.ModbusAppVariant = -1;
    session.ModbusAppVersion = -1;
    // An element without object 0 or without a version entry keeps this 0, 0 setting, and nothing
    // of the previously loaded variant and version numbers remains.
    session.SetModbusAppVariant(0, 0);

    if (const TTOLKObject* object0 = element.ObjectOfIndex(0)) {
        // Variant and version are looked up before the walk because they are needed together,
        // whatever their order in the list. A missing variant counts as 0.
        const TTOLKSubChannel* variantEntry = TTOLKSubChannel::Find(object0->SubChannel, kRegVariant + 1);
        const int32_t variant = variantEntry ? variantEntry->Value() : 0;
        if (variantEntry) image[kRegVariant] = static_cast<uint16_t>(variant);
        if (const TTOLKSubChannel* versionEntry = TTOLKSubChannel::Find(object0->SubChannel, kRegVersion + 1)) {
            image[kRegVersion] = static_cast<uint16_t>(versionEntry->Value());
            session.SetModbusAppVariant(variant, versionEntry->Value());
        }
        for (const TTOLKSubChannel* e = object0->SubChannel.get(); e; e = e->Next()) {
            const int64_t reg = int64_t{e->Code} - 1;
            const auto value = static_cast<uint32_t>(e->Value());
            switch (e->Code) {
            case 51:
                image[50] = static_cast<uint16_t>(value);
                for (int32_t i = 1; i < kObjCountRegs; ++i) {
                    // Field 0 is the heading and field 1 repeats the entry's value, hence the
                    // offset of one. With "NumOfZ9X;3;0;5;" i = 2 reads field 3 and puts 5 into
                    // register 52.
                    image[static_cast<size_t>(50 + i)] = static_cast<uint16_t>(TextNumber(TextField(e->Text(), i + 1)));
                }
                break;
            case 75:
            case 92: image[static_cast<size_t>(reg)] = static_cast<uint16_t>(value); break;
            // Codes 91 and 93 were applied before the walk; registers 70 and 72 stay at zero after
            // a load.
            case 71:
            case 73:
            case 91:
            case 93: break;
            case 89:
                // Code 89 belongs to the pair starting at register 88, so both halves are restored
                // from this one entry.
                SetLong(image, kRegRadioIDHigh, value);
                session.ShowModbusRFID(static_cast<int32_t>(value));
                break;
            case 95:
                fields.SearchIndex = TextNumber(e->Text());
                image[kRegVisible] = static_cast<uint16_t>(value);
                break;
            case 97:
                session.ModbusUnitIDText = e->Text();
                image[kRegUnitID] = static_cast<uint16_t>(value);
                break;
            case 99:
                image[kRegLock] = static_cast<uint16_t>(value);
                session.ModbusIPAddressText = e->Text();
                break;
            // Codes from 100 on are unpacked into two registers; lower ones without a case of
            // their own are passed over. Zeros need no write in a cleared image.
            default:
                // Codes from a project file may be of any size: a value never lands outside the image.
                if (reg > kRegLock && value != 0 && reg + 1 <= kLastRegister) SetLong(image, reg, value);
                break;
            }
        }
    }
    // GatixSummaryText never returns an empty text, so an entry with an empty one was not written
    // by StoreModbusConfigToElement and its bits are not taken as a mark.
    if (element.CfgPlus.CodeExists(kGatixCfgPlusSummary, true) && !element.CfgPlus.GetTextNC(kGatixCfgPlusSummary).empty()) {
        // The mask removes the two flags above the mark: a top byte of 0xC5 gives 5.
        fields.MarkBits = static_cast<int32_t>((static_cast<uint32_t>(element.CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0)) >> 24) & 0x3F);
    }
    return fields;
}
