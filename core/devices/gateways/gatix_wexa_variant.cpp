/*
 * Holds the eleven words behind the editor of one received- or transmitted-data object and
 * converts them between register image, text and presets. setGatixElement binds the node whose
 * type and address decide how many registers are moved and where; ImportRegData then fills the
 * words and ExportRegData writes them back. Typed texts pass through SetValByString, which keeps
 * the narrower ranges of words 0 and 10. CreateTxData restores the fixed flag bit, so it belongs
 * before an export that is to be sent.
 */
#include "core/devices/gateways/gatix_wexa_variant.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/devices/gateways/gatix_element.h"
#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kReceivedData = 18;
constexpr int32_t kTransmittedData = 19;
constexpr int32_t kHexDigitsRead = 8;

// One entry for each of words 1..9, copied in this order by ApplyPreset.
constexpr std::array<uint16_t, 9> kTest2 = {1, 2, 51, 17408, 20485, 1536, 30583, 34952, 65535};
constexpr std::array<uint16_t, 9> kTest3 = {30292, 4660, 32767, 65535, 32768, 0, 65534, 65020, 5};

bool IsHexPrefix(char c) { return c == '#' || c == '$'; }

// The characters after the prefix, at most 8 of them, as a hexadecimal number. An empty or
// unreadable text is refused rather than stored as 0: a typo must not clear a value.
bool ReadHex(const std::string& text, uint32_t& value) {
    // Needs a non-empty text, which SetValByString ensures. Eight digits always fit 32 bits;
    // further characters are ignored, so "#123456789" reads as 12345678 hexadecimal.
    const std::string_view digits = std::string_view(text).substr(1, kHexDigitsRead);
    if (digits.empty()) return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// A decimal integer of 32 bits; "0" is the only text that may read as 0.
bool ReadDecimal(const std::string& text, int32_t& value) {
    if (text == "0") {
        value = 0;
        return true;
    }
    std::string_view digits = text;
    // from_chars accepts a minus sign but no plus sign, so the plus is removed here.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Read in 64 bits so the 32-bit range can be tested before narrowing; a still longer number
    // fails with an error code.
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 10);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (number == 0 || number < INT32_MIN || number > INT32_MAX) return false;
    value = static_cast<int32_t>(number);
    return true;
}

}  // namespace

TTOLKWexaVariant::TTOLKWexaVariant(bool bTData) : isTData(bTData) { iData[10] = 1; }

// Changes the binding only; the words keep the old node's values until ImportRegData is called.
int32_t TTOLKWexaVariant::setGatixElement(TGatixElement* nElm) {
    if (nElm == iElm) return 0;
    iElm = nElm;
    return nElm ? 1 : 0;
}

int32_t TTOLKWexaVariant::getFirstMBAddr() const { return iElm ? iElm->MBAddr : 0; }

int32_t TTOLKWexaVariant::getMBCount() const {
    if (!iElm || iElm->MBAddr <= 0) return 0;
    if (iElm->MBType == kReceivedData) return 10;
    if (iElm->MBType == kTransmittedData) return 11;
    return 0;
}

int32_t TTOLKWexaVariant::ImportRegData(std::span<const uint16_t> nModbusTemp) {
    const int32_t first = getFirstMBAddr();
    // For type 18 this is 10, so word 10 is left untouched by the import.
    const int32_t count = std::min(getMBCount(), kWords);
    if (first == 0 || count <= 0) {
        iData.fill(0);
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        const size_t reg = static_cast<size_t>(first) + static_cast<size_t>(i);
        // Registers past the end of the image read as 0 instead of being accessed.
        iData[static_cast<size_t>(i)] = reg < nModbusTemp.size() ? nModbusTemp[reg] : 0;
    }
    return 1;
}

int32_t TTOLKWexaVariant::ExportRegData(std::span<uint16_t> out, bool useFirstMBAddr) const {
    const int32_t count = std::min(getMBCount(), kWords);
    if (count <= 0) return 0;
    const size_t start = useFirstMBAddr ? static_cast<size_t>(getFirstMBAddr()) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = start + static_cast<size_t>(i);
        if (at < out.size()) out[at] = iData[static_cast<size_t>(i)];
    }
    return 1;
}

int32_t TTOLKWexaVariant::CreateTxData() {
    // An imported 6 becomes (6 AND 3) OR 1 = 3: the initial message stays, the higher bits go.
    iData[10] = static_cast<uint16_t>((iData[10] & 3) | 1);
    return getMBCount();
}

std::string TTOLKWexaVariant::GetValString(int32_t aIndex, bool aHex) const {
    if (aIndex < 0 || aIndex >= kWords) return {};
    const uint16_t word = iData[static_cast<size_t>(aIndex)];
    if (aHex) return "#" + IntToHexStrAnsi(word, 4);
    // The cast shows the upper half as negative: 65535 reads "-1" here and "#FFFF" in hexadecimal.
    return std::to_string(static_cast<int16_t>(word));
}

int32_t TTOLKWexaVariant::SetValByString(int32_t aIndex, bool aHex, const std::string& nValStr) {
    if (aIndex < 0 || aIndex >= kWords || nValStr.empty()) return 0;
    uint32_t value = 0;
    if (IsHexPrefix(nValStr.front())) {
        if (!ReadHex(nValStr, value)) return 0;
    } else {
        if (aHex) return 0;
        int32_t number = 0;
        if (!ReadDecimal(nValStr, number)) return 0;
        value = static_cast<uint32_t>(number);
    }
    // Wraps rather than refuses: -1 is stored as 65535 and 70000 as 4464. The column masks follow,
    // so "$12" in column 0 leaves 2 and "$02" in column 10 gives 3.
    value &= 0xFFFF;
    if (aIndex == 0) value &= 0x0F;
    else if (aIndex == 10) value = (value & 3) | 1;
    iData[static_cast<size_t>(aIndex)] = static_cast<uint16_t>(value);
    return 1;
}

void TTOLKWexaVariant::SetInitMessage(bool ticked) { SetValByString(10, true, ticked ? "$03" : "$01"); }

std::string TTOLKWexaVariant::ColumnName(int32_t aIndex) const {
    if (aIndex == 0) return isTData ? "Index " : "error ";
    if (aIndex >= 1 && aIndex <= 9) return "Value_" + std::to_string(aIndex) + " ";
    // Received data has ten registers, so its column 10 has no label.
    if (aIndex == 10) return isTData ? "Transmit " : std::string();
    return {};
}

const std::array<TTOLKWexaVariant::Preset, 7>& TTOLKWexaVariant::Presets() {
    static const std::array<Preset, 7> kPresets = {{{"---Preset hodnot----", 0},
                                                    {"Index 0", 16},
                                                    {"Index 1", 17},
                                                    {"Index 15", 31},
                                                    {"Nuly ", 256},
                                                    {"Test 2", 512},
                                                    {"Test 3", 768}}};
    return kPresets;
}

bool TTOLKWexaVariant::ApplyPreset(int32_t itemValue) {
    if (itemValue == 0) return false;
    // Tested apart from the ranges below, so one value can do both: 277 is 256 + 16 + 5, which
    // puts 5 into word 0 and clears words 1..9.
    if (itemValue & 16) iData[0] = static_cast<uint16_t>(itemValue & 0x0F);
    // Copies nine words from word 1 on, so words 0 and 10 keep their values.
    const auto load = [this](const std::array<uint16_t, 9>& words) { std::copy(words.begin(), words.end(), iData.begin() + 1); };
    if (itemValue >= 256 && itemValue <= 511) load({});
    else if (itemValue >= 512 && itemValue <= 767) load(kTest2);
    else if (itemValue >= 768 && itemValue <= 1023) load(kTest3);
    return true;
}
