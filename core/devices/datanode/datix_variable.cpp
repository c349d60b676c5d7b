/*
 * Translates a variable to and from its record, whose header holds the type byte with flags and up
 * to three values, and whose data holds an optional counted enumeration followed by the name. A
 * value equal to its preset is left out on writing and filled in again on reading, so changing a
 * preset changes what existing records mean. Nothing marks where the name starts: the first data
 * byte alone decides whether an enumeration precedes it, and EnumCount and NameBytes must agree on
 * that range.
 */
#include "core/devices/datanode/datix_variable.h"

#include <algorithm>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/cfg_record.h"

namespace {

constexpr int32_t kValueBytes = 4;

size_t EnumEntrySize(int32_t varType) { return varType == kDatixVarMSGID ? 1 : kValueBytes; }

// The enumeration count of the data (0: none, the whole data is the name).
size_t EnumCount(const std::vector<uint8_t>& data) {
    if (data.empty() || data[0] < 1 || data[0] > kDatixMaxEnumCount) return 0;
    return data[0];
}

void Append32(std::vector<uint8_t>& bytes, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
}

// The next header value when its flag is set and its four bytes are there, else the preset.
uint32_t HeaderValue(const TTOLKCfgRecord& rec, uint8_t flags, uint8_t flag, size_t& at, uint32_t preset) {
    if (!(flags & flag)) return preset;
    // The position moves on whenever the flag is set, even if the bytes are lacking. With only the
    // initial value and the maximum flagged, they are read at 1 and 5.
    const auto from = static_cast<int32_t>(at);
    at += kValueBytes;
    return static_cast<uint32_t>(rec.GetHeaderDataInt(from, true, static_cast<int32_t>(preset)));
}

std::string NameBytes(const TDatixVariable& var, bool withEnum) {
    std::string name = DatixTextToAnsi(var.Name);
    if (!withEnum) {
        const auto readAsCount = [](char c) {
            const auto b = static_cast<uint8_t>(c);
            return b >= 1 && b <= kDatixMaxEnumCount;
        };
        // A name starting with byte 2 would be read back as two enumeration entries, so such bytes
        // go until the first one outside 1 to 31. With an enumeration the count byte comes first
        // and the name can stay whole.
        name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), readAsCount));
    }
    return name;
}

}  // namespace

TDatixVariable TDatixVariable::New(int32_t varType) {
    TDatixVariable var;
    var.VarType = varType;
    var.InitValue = DatixVarPresetValue(varType, kDatixPresetInit);
    var.MinValue = DatixVarPresetValue(varType, kDatixPresetMin);
    var.MaxValue = DatixVarPresetValue(varType, kDatixPresetMax);
    return var;
}

int32_t DatixVarTypeOf(const TTOLKCfgRecord& rec) { return rec.GetHeaderData(0, 0) & kDatixVarTypeMask; }

std::string DatixVarName(const TTOLKCfgRecord& rec) {
    const size_t count = EnumCount(rec.iData);
    // Skips the count byte and the entries: with three entries the name starts at 4 for MSGID and
    // at 13 for UINT32.
    const size_t from = count == 0 ? 0 : 1 + count * EnumEntrySize(DatixVarTypeOf(rec));
    if (from >= rec.iData.size()) return {};
    return DatixAnsiToText(std::string(rec.iData.begin() + static_cast<std::ptrdiff_t>(from), rec.iData.end()));
}

TDatixVariable DatixDecodeVariable(const TTOLKCfgRecord& rec) {
    TDatixVariable var;
    const auto flags = static_cast<uint8_t>(rec.GetHeaderData(0, 0));
    var.VarType = flags & kDatixVarTypeMask;
    size_t at = 1;
    var.InitValue = HeaderValue(rec, flags, kDatixVarHasInit, at, DatixVarPresetValue(var.VarType, kDatixPresetInit));
    var.MinValue = HeaderValue(rec, flags, kDatixVarHasMin, at, DatixVarPresetValue(var.VarType, kDatixPresetMin));
    var.MaxValue = HeaderValue(rec, flags, kDatixVarHasMax, at, DatixVarPresetValue(var.VarType, kDatixPresetMax));

    const size_t count = EnumCount(rec.iData);
    const size_t size = EnumEntrySize(var.VarType);
    // Stops at the first entry that does not fit completely; the ones before it are kept.
    for (size_t i = 0, pos = 1; i < count && pos + size <= rec.iData.size(); ++i, pos += size)
        var.Enum.push_back(size == 1 ? rec.iData[pos]
                                     : static_cast<uint32_t>(rec.GetDataInt(static_cast<int32_t>(pos), true, 0)));
    var.Name = DatixVarName(rec);
    return var;
}

bool DatixEncodeVariable(const TDatixVariable& var, TTOLKCfgRecord& rec) {
    const int32_t type = var.VarType & kDatixVarTypeMask;
    const bool numeric = DatixVarIsNumeric(type);
    const bool withEnum = numeric && !var.Enum.empty();
    if (var.Enum.size() > static_cast<size_t>(kDatixMaxEnumCount)) return false;

    std::vector<uint8_t> header{static_cast<uint8_t>(type)};
    // For an INT32 whose minimum alone differs, at -10, the header becomes 5E FF FF FF F6: type
    // 0x1E with the minimum flag 0x40, then the value.
    const auto put = [&](uint8_t flag, uint32_t value, int32_t kind) {
        if (value == DatixVarPresetValue(type, kind)) return;
        header[0] |= flag;
        Append32(header, value);
    };
    if (numeric) {
        // The order initial value, minimum, maximum must match DatixDecodeVariable, as the flags
        // tell which values exist but not where.
        put(kDatixVarHasInit, var.InitValue, kDatixPresetInit);
        // Limits set beside an enumeration are not stored, so they read back as the presets.
        if (!withEnum) {
            put(kDatixVarHasMin, var.MinValue, kDatixPresetMin);
            put(kDatixVarHasMax, var.MaxValue, kDatixPresetMax);
        }
    }

    std::vector<uint8_t> data;
    if (withEnum) {
        data.push_back(static_cast<uint8_t>(var.Enum.size()));
        for (uint32_t v : var.Enum) {
            if (type == kDatixVarMSGID) data.push_back(static_cast<uint8_t>(v));
            else Append32(data, v);
        }
    }
    const std::string name = NameBytes(var, withEnum);
    data.insert(data.end(), name.begin(), name.end());

    const auto headerLen = static_cast<int32_t>(header.size()) + 1;
    // Checked before the record is touched, so that a refusal leaves it as it was.
    if (headerLen + 1 + static_cast<int32_t>(data.size()) > TTOLKCfgRecord::kMaxRecLen) return false;
    // Fetched first because SetRecType sets the type and the disabled state together.
    const bool disabled = (rec.iHeader & 0x80) != 0;
    if (!rec.SetRecType(kDatixRecVariable, disabled, headerLen, static_cast<int32_t>(data.size()))) return false;
    // The copies do not grow their targets; they rely on SetRecType having sized both for the
    // lengths given.
    std::copy(header.begin(), header.end(), rec.iHeaderData.begin());
    std::copy(data.begin(), data.end(), rec.iData.begin());
    return true;
}
