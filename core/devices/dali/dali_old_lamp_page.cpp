/*
 * Builds the parameter grid and the value buttons for one lamp, group or broadcast record. Both
 * take the device type from the record's stored answer to query 153 and pass it to the shared DALI
 * text functions, which supply names, descriptions and the matching set and query codes.
 * DaliOldQueryOfSetCode leads from a written value back to the row to read again, and
 * DaliOldTakeTypedValue checks what was typed for Store.
 */
#include "core/devices/dali/dali_old_lamp_page.h"

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_lamp.h"
#include "core/devices/dali/dali_reply_texts.h"
#include "core/setup/typed_count.h"

namespace {
constexpr int32_t kQueryDeviceType = 153;
constexpr int32_t kDeviceTypeLed = 6;
// Lies above the byte range of a reply, so 256..259 ask DaliReplyToText for preset 0..3 instead of
// describing an answer.
constexpr int32_t kFirstPreset = 256;
// The highest value a frame carries; 255 is the mask.
constexpr int64_t kMaxValue = 254;
// Broadcast address byte: the frame gives only the command's name.
constexpr uint32_t kNameFrame = 0xFF00;
// The order here is the order of the grid rows.
constexpr int32_t kLampRows[] = {144, 153, 160, 154, 162, 161, 163, 164};
constexpr int32_t kLedRows[] = {238, 241};
constexpr int32_t kGroupRows[] = {161, 162, 163, 164};
constexpr auto V = DaliTextVariant::OlderDialog;

// Code 160 becomes frame 0xFFA0; the mask keeps a larger code from disturbing the address byte.
std::string CommandName(int32_t deviceType, int32_t code) {
    std::string text;
    DaliCmdToText(text, deviceType, kNameFrame | static_cast<uint32_t>(code & 0xFF), false, true, true, V);
    return text;
}

TDaliOldGridRow Row(const TDaliOldLamp& record, int32_t deviceType, int32_t code) {
    TDaliOldGridRow row{code, CommandName(deviceType, code), "", ""};
    const int32_t v = record.Values[static_cast<size_t>(code)];
    // The order of the tests matters: a pending read request shows "?" even while an older value
    // is still marked valid. With no flag set the value stays blank.
    if (v & kDaliValReadRq) {
        row.value = "?";
    } else if (v & kDaliValValid) {
        row.value = std::to_string(v & 0xFF);
        int32_t set = 0, query = 0;
        DaliReplyToText(row.desc, deviceType, code, v & 0xFF, set, query, V);
    } else if (v & kDaliValNoAnswer) {
        row.value = "No";
    } else if (v & kDaliValFailed) {
        row.value = "!";
    }
    return row;
}
}  // namespace

int32_t DaliOldDeviceType(const TDaliOldLamp& record) {
    const int32_t v = record.Values[kQueryDeviceType];
    return v & kDaliValValid ? v & 0xFF : 0;
}

std::vector<TDaliOldGridRow> DaliOldLampGridRows(const TDaliOldLamp& record) {
    std::vector<TDaliOldGridRow> rows;
    const int32_t dt = DaliOldDeviceType(record);
    // Slots from 64 up return early, so groups and broadcast never get the LED rows.
    if (record.index >= kDaliLampGroup0) {
        for (const int32_t code : kGroupRows) rows.push_back(Row(record, dt, code));
        return rows;
    }
    for (const int32_t code : kLampRows) rows.push_back(Row(record, dt, code));
    if (dt == kDeviceTypeLed)
        for (const int32_t code : kLedRows) rows.push_back(Row(record, dt, code));
    return rows;
}

TDaliOldValueButtons DaliOldValueButtons(const TDaliOldLamp& record, int32_t rowCode) {
    TDaliOldValueButtons b;
    std::string text;
    int32_t set = -1, query = -1;
    const int32_t dt = DaliOldDeviceType(record);
    // The reply value 0 is a dummy: this call is made for the set and query codes, and its text is
    // overwritten or dropped. A code left at -1 keeps its button hidden.
    DaliReplyToText(text, dt, rowCode, 0, set, query, V);
    if (query >= 0) b.queryTag = query << 8;
    if (set >= 0) b.storeTag = set << 8;
    for (int32_t i = 0; i < 4 && set >= 0; ++i) {
        int32_t s = -1, q = -1;
        const int32_t value = DaliReplyToText(text, dt, rowCode, kFirstPreset + i, s, q, V);
        // A negative result means the row has no such preset; its Tag stays 0 and the button
        // hidden.
        if (value < 0) continue;
        b.presetCaptions[static_cast<size_t>(i)] = text.empty() ? std::to_string(value) : text;
        // Set code 42 with value 254 gives 0x2AFE.
        b.presetTags[static_cast<size_t>(i)] = set << 8 | value;
    }
    return b;
}

int32_t DaliOldQueryOfSetCode(int32_t setCode) {
    // The last two level pairs cross over: 44 reads back through 164 and 45 through 163.
    switch (setCode) {
    case 42: return 161;
    case 43: return 162;
    case 44: return 164;
    case 45: return 163;
    case 227: return 238;
    default: return -1;
    }
}

// The LED type is fixed so that 227, the dimming curve's set code, gets its name too.
std::string DaliOldCommandName(int32_t code) { return CommandName(kDeviceTypeLed, code); }

TTypedOutcome DaliOldTakeTypedValue(const std::string& typed, std::optional<int32_t>& value) {
    // An empty text and one of spaces alone both count as blank and clear the value, whereas
    // unreadable text leaves it untouched.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        value.reset();
        return {};
    }
    int64_t taken = 0;
    const TTypedOutcome outcome = TakeTypedCount(typed, 0, kMaxValue, taken);
    if (outcome.Read()) value = static_cast<int32_t>(taken);
    return outcome;
}
