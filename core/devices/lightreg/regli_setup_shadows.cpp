/*
 * Carries settings between the device's memory images and the values the setup dialogs edit.
 * Object configurations pass through shadows, where slot 0 holds the length and so each
 * configuration byte sits one index higher. Base bytes 27, 29 to 31 and 39 are unpacked into
 * fields and packed again by matching pairs of functions. Writers touch only bytes the memory
 * holds and signal pending work by setting the memory's state to msChange. RegliDeviceBoxSettings
 * describes the same bytes as a setting map and packs byte 39 with the same RegliBM39Value.
 */
#include "core/devices/lightreg/regli_setup_shadows.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/devices/device_setting_maps.h"
#include "core/devices/unread_device_options.h"

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/retranslator_value.h"
#include "core/model/setting_map.h"

void RegliShadowIn(const TTOLKObject& obj, std::span<uint8_t> shadow) {
    // Clearing first keeps bytes of a previously loaded, longer configuration from surviving
    // behind a shorter one.
    std::fill(shadow.begin(), shadow.end(), uint8_t{0});
    if (shadow.empty()) return;
    // The length is that of the whole configuration, even when the shadow is too small to take all
    // its bytes.
    shadow[0] = static_cast<uint8_t>(std::min<size_t>(obj.MemConfig.size(), 255));
    std::copy_n(obj.MemConfig.begin(), std::min(obj.MemConfig.size(), shadow.size() - 1), shadow.begin() + 1);
}

void RegliShadowOut(std::span<const uint8_t> shadow, int32_t last, TTOLKObject& obj) {
    const size_t room = shadow.empty() ? 0 : shadow.size() - 1;
    // The end is exclusive. With 23 configuration bytes, last = 10 and a shadow of 31, it is
    // min(23, 11, 30) = 11, so bytes 1 to 10 are copied. A negative last is raised to 0 before the
    // cast, which would otherwise make it a huge size; room keeps shadow[b + 1] inside the shadow.
    const size_t end = std::min({obj.MemConfig.size(), static_cast<size_t>(std::max(last, 0)) + 1, room});
    for (size_t b = 1; b < end; ++b) obj.MemConfig[b] = shadow[b + 1];
    // Set without comparing, so the object is marked even when the copied bytes equal the old
    // ones.
    obj.MemConfigState = msChange;
}

std::string RegliCfgLengthWarning(int32_t type, int32_t length) {
    switch (type) {
    case kRegliTypeDimm: return length > 20 ? "OBJTypes/OBJType04" : "";
    case kRegliTypeRegli1: return length > 14 ? "OBJTypes/OBJType13" : "";
    // This type expects exactly 22 or 23 bytes, so shorter lengths warn too; the other types have
    // only an upper limit.
    case kRegliTypeRegli2: return length != 22 && length != 23 ? "OBJTypes/OBJType14" : "";
    case kRegliTypePir: return length > 8 ? "OBJTypes/OBJType43" : "";
    case kRegliTypeLight: return length > 12 ? "OBJTypes/OBJType53" : "";
    default: return "";
    }
}

bool RegliMemoriesDiffer(const TTOLKElement& element) {
    // Any state other than msRead counts, so a memory with a change still to be sent also makes
    // this true.
    return element.MemBase.State != msRead || element.MemConfig.State != msRead || element.MemTx.State != msRead;
}

uint8_t RegliBaseByte(const TTOLKElement& element, int32_t index, uint8_t missing) {
    const std::vector<uint8_t>& base = element.MemBase.Mem;
    return index >= 0 && static_cast<size_t>(index) < base.size() ? base[static_cast<size_t>(index)] : missing;
}

TRegliDeviceBox RegliDeviceBoxOf(uint8_t modeByte) {
    // Only the "on" bit of each switch pair is tested. 0x85 gives both switches on and 133 / 64 -
    // 1 = 1 as the visibility index; a byte below 64 gives -1.
    return {(modeByte & 0x04) != 0, (modeByte & 0x01) != 0, modeByte / 64 - 1};
}

uint8_t RegliModeByte(const TRegliDeviceBox& box) {
    // Both switches off with index 1 give 8 + 2 + 64 * 2 = 0x8A. The clamp keeps the top field
    // within two bits, so the sum cannot overflow the byte. Bits 4 and 5 come out as 0.
    return static_cast<uint8_t>((box.ManProg ? 4 : 8) + (box.ManControl ? 1 : 2) +
                                64 * (std::clamp(box.SearchMode, -1, 2) + 1));
}

int32_t RegliRetrWord(const TTOLKElement& element) {
    return (RegliBaseByte(element, kRegliRetrByte, 0) << 16) | (RegliBaseByte(element, kRegliRetrByte + 1, 0) << 8) |
           RegliBaseByte(element, kRegliRetrByte + 2, 0);
}

namespace {

void PutBaseByte(TTOLKElement& element, int32_t index, int32_t value) {
    std::vector<uint8_t>& base = element.MemBase.Mem;
    // The narrowing cast keeps the low eight bits, which is why callers may pass a shifted word
    // without masking it. An index beyond the memory is ignored.
    if (static_cast<size_t>(index) < base.size()) base[static_cast<size_t>(index)] = static_cast<uint8_t>(value);
}

}  // namespace

void RegliWriteDeviceBox(TTOLKElement& element, uint8_t modeByte, int32_t retrWord) {
    // The copy serves twice: KeepOptionsLeft needs the old bytes beside the new ones, and the
    // final comparison decides on the state. KeepOptionsLeft has to run after the four writes and
    // before that comparison.
    const std::vector<uint8_t> before = element.MemBase.Mem;
    PutBaseByte(element, kRegliModeByte, modeByte);
    PutBaseByte(element, kRegliRetrByte, retrWord >> 16);
    PutBaseByte(element, kRegliRetrByte + 1, retrWord >> 8);
    PutBaseByte(element, kRegliRetrByte + 2, retrWord);
    KeepOptionsLeft(before, element.MemBase.Mem);
    // Options written as they were loaded are nothing to send, nor to lay over a memory never read.
    if (element.MemBase.Mem != before) element.MemBase.State = msChange;
}

std::string RegliRetrFactoryText(TTOLKElement& element) {
    return RetrConfigToText(element.GetRetrID(true, -1), true) + " " + LngText(element.lngSoubor, "RetrSens/Factory");
}

namespace {

// Byte 29: the repeater switch (0x42 active, 0x82 not); byte 39: the PIR off-time index in bits
// 0-5, bit 6 kept, the LED option in bit 7.
constexpr uint8_t kRetrActiveBits = 0xC3;
constexpr uint8_t kOffTimeBits = 0x3F;
constexpr uint8_t kBM39KeptBit = 0x40;
constexpr uint8_t kLedStartOffBit = 0x80;

}  // namespace

TSettingMap RegliDeviceBoxSettings(int32_t (*offTimeIndex)(uint8_t byte39)) {
    TSettingMap map = DeviceModeByteSettings();
    map.Bits(kRegliRetrByte, kRetrActiveBits).Bytes(kRegliRetrByte + 1, 2);
    // Byte 39 as the dialog writes it: the off time it read (or the one chosen) with the LED option.
    constexpr auto at = static_cast<size_t>(kRegliBM39Byte);
    // Builds one of two controls that share byte 39. Each setter reads the current byte and passes
    // the other option back in, so setting the off time leaves the LED bit alone and the reverse.
    // A memory too short for the byte reads as no value and is not written.
    const auto byteControl = [offTimeIndex](bool led) {
        return TSettingControl(
            [offTimeIndex, led](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
                if (bytes.size() <= at) return std::nullopt;
                return led ? (bytes[at] & kLedStartOffBit) != 0 : offTimeIndex(bytes[at]);
            },
            [offTimeIndex, led](std::vector<uint8_t>& bytes, int64_t value) {
                if (bytes.size() <= at) return;
                const uint8_t old = bytes[at];
                bytes[at] = led ? RegliBM39Value(old, offTimeIndex(old), value != 0)
                                : RegliBM39Value(old, static_cast<int32_t>(value), (old & kLedStartOffBit) != 0);
            });
    };
    return map.Control(byteControl(false)).Control(byteControl(true));
}

uint8_t RegliBM39Value(uint8_t oldByte, int32_t offTimeIndex, bool ledStartOff) {
    // Old byte 0x45 with index 6 and the LED option gives 0x40 | 0x06 | 0x80 = 0xC6. A negative
    // index leaves bits 0 to 5 at zero.
    uint8_t value = oldByte & kBM39KeptBit;
    if (offTimeIndex >= 0) value |= static_cast<uint8_t>(offTimeIndex & kOffTimeBits);
    if (ledStartOff) value |= kLedStartOffBit;
    return value;
}

void RegliWriteBM39(TTOLKElement& element, uint8_t value) {
    // Leaving here keeps a memory without byte 39 from being marked as changed. Past this check
    // the state is set even if the value is the same, unlike in RegliWriteDeviceBox.
    if (element.MemBase.Mem.size() <= static_cast<size_t>(kRegliBM39Byte)) return;
    PutBaseByte(element, kRegliBM39Byte, value);
    element.MemBase.State = msChange;
}

void RegliShowWarning(const TTOLKElement* element, const std::string& formCaption, const std::string& captionKey,
                      const std::string& textKey) {
    const LanguageDocument* lng = element ? element->lngSoubor : nullptr;
    // A leading blank marks literal text, which is shown with that blank; anything else is looked
    // up as a key.
    const auto text = [lng](const std::string& key) { return key.starts_with(' ') ? key : LngText(lng, key); };
    const std::string caption = captionKey.empty() ? formCaption : text(captionKey);
    const std::string message = textKey.empty() ? std::string("!") : text(textKey);
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(message, caption, MB_OK | MB_ICONWARNING));
}
