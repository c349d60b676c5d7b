// The texts of a contact input's configuration: captions, hints and descriptions of the
// family's dialogs, composed from language keys and the record's own fields so that a button
// can tell what a configuration would mean before it is chosen.
#include <string>

#include "core/devices/transmitters/contact_config.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

std::string T(const std::string& key) { return LngText(nullptr, key); }

std::string IN(int32_t n) { return "IN" + std::to_string(n); }

// Indexed by TXTYPE, whose values 0 and 1 carry the labels M2 and M1 in that order; sorting the
// names would mislabel both modes.
const char* const kModeNames[4] = {"M2", "M1", "M3", "M4"};
const char* const kModeKeys[4] = {"Contact/Config/Mode2", "Contact/Config/Mode1", "Contact/Config/Mode3",
                                  "Contact/Config/Mode4"};

std::string InputLevel(int32_t index) {
    static const char* const kKeys[4] = {"Contact/State/InputIsOpen", "Contact/State/InputIsClose",
                                         "Contact/State/InputIsVoltageFree", "Contact/State/InputIsUnderVoltage"};
    // The index arrives unchecked as a caller's nSubType through GetString, so values outside the
    // table give an empty text.
    if (index < 0 || index > 3) return {};
    return T(kKeys[index]);
}

// E(k)
std::string EventName(int32_t k) { return T("Contact/Config/Event" + std::to_string(k & 7)); }

// L(k, j, s); j below 0 names no input.
std::string EventLine(int32_t k, int32_t j, const std::string& s) {
    // j counts from 0 while the shown input counts from 1: event 2 with j = 0 and "ON" gives the
    // event's name followed by " IN1 >> ON". In a pair form with i = 0 the source index is -1, and
    // the name is left out.
    std::string line = EventName(k);
    if (j >= 0) line += " " + IN(j + 1);
    if (!s.empty()) line += " >> " + s;
    return line;
}

std::string StateText(const char* suffix) { return T(std::string("Contact/State/") + suffix); }
std::string Bracketed(const std::string& text) { return "(" + text + ")"; }
// The kind is put in place of the %NX mark of the translated sentence, so each language can choose
// where it stands.
std::string InModeNx(const std::string& kind) { return StrReplace(T("Contact/Config/InModeNx"), "%NX", kind, true); }

// N(x) after the argument is resolved to 0..31.
std::string InputKind(int32_t x) {
    const std::string open = StateText("stNOpen");
    const std::string close = StateText("stNClose");
    const std::string free = StateText("stNVoltageFree");
    const std::string under = StateText("stNUnderVoltage");
    // Even numbers are the normally-open wording and odd ones the normally-closed wording, which
    // lets KindArgument switch between them by adding 1. Adding 16 replaces open and closed by
    // voltage-free and under voltage: 2 becomes 18. The plain NO and NC forms and the hint are the
    // same in both halves.
    switch (x) {
    case 0: case 16: return "NO";
    case 1: case 17: return "NC";
    case 2: return open;
    case 3: return close;
    case 4: case 20: return Bracketed("NO");
    case 5: case 21: return Bracketed("NC");
    case 6: return Bracketed(open);
    case 7: return Bracketed(close);
    case 8: return "NO " + Bracketed(open);
    case 9: return "NC " + Bracketed(close);
    case 10: return InModeNx("NO " + Bracketed(open));
    case 11: return InModeNx("NC " + Bracketed(close));
    case 12: return "NO-NC " + open;
    case 13: return "NO-NC " + close;
    case 14: case 15: case 30: case 31: return T("Contact/Config/NoNcHint");
    case 18: return free;
    case 19: return under;
    case 22: return Bracketed(free);
    case 23: return Bracketed(under);
    case 24: return "NO " + Bracketed(free);
    case 25: return "NC " + Bracketed(under);
    case 26: return InModeNx("NO " + Bracketed(free));
    case 27: return InModeNx("NC " + Bracketed(under));
    case 28: return "NO-NC " + free;
    case 29: return "NO-NC " + under;
    default: return {};
    }
}

// The argument of N: from 100 on it names a pair of kinds, the normally-closed one when NEG is set.
int32_t KindArgument(const TTOLKContactConfig& c, int32_t x) { return x >= 100 ? x - 100 + (c.isNEG() ? 1 : 0) : x; }

// P(type, i): in the pair forms i is the pair's destination, so IN(i) names its source.
std::string InputName(int32_t type, int32_t i) {
    const int32_t n = i + 1;
    switch (type) {
    case 0: case 6: case 7: case 8: return IN(n);
    case 2: return IN(n) + "-OFF";
    case 3: return IN(n) + "-ON";
    case 4: return IN(n) + "-R";
    case 5: return IN(n) + "-S";
    // i counts from 0, so IN(i) is the input before this one: i = 3 gives "IN3 a IN4".
    case 9: return IN(i) + " a IN" + std::to_string(n);
    case 10: return IN(i) + "-ON a IN" + std::to_string(n) + "-OFF";
    case 11: case 12: return IN(i) + "-S a IN" + std::to_string(n) + "-R";
    default: return {};
    }
}

// C(mode, i)
std::string ControlText(int32_t mode, int32_t i) {
    struct Row {
        const char* key;
        int32_t nameType;
    };
    // The rows follow InputTypeMode, where an odd value means a pair; those rows use a name type
    // that lists both inputs.
    static const Row kRows[8] = {
        {"Contact/Config/ControlByInp", 0}, {"Contact/Config/ControlBy2Inp", 11}, {"Contact/Config/ControlByBtn", 0},
        {"Contact/Config/ControlBy2Btn", 10}, {"Contact/Config/ControlByInp", 0}, {"Contact/Config/ControlBy2Inp", 12},
        {"Contact/Config/ControlByBtn", 0},  {"Contact/Config/ControlBy2Btn", 12},
    };
    if (mode < 0 || mode > 7) return {};
    // Example: mode 3 with i = 1 puts "IN1-ON a IN2-OFF" in place of %I.
    return StrReplace(T(kRows[mode].key), "%I", InputName(kRows[mode].nameType, i), true);
}

// The two event lines of an event index of the push-button mode: with DST the pair's source
// input switches on and this one off.
std::string ButtonEventLines(int32_t event, int32_t i, bool pair) {
    if (pair) return EventLine(event, i - 1, "ON") + "\r" + EventLine(event, i, "OFF");
    return EventLine(event, i, "ON") + "\r";
}

std::string EventText(const TTOLKContactConfig& c, int32_t i, int32_t nSubType) {
    // Only the caption (0) and the description (2) exist for events; other variants give an empty
    // text.
    if (nSubType != 0 && nSubType != 2) return {};
    const bool caption = nSubType == 0;
    const bool pair = c.isSHAREDST();
    // The index joins mode, pairing and event type: 4-7 are push-button mode, 8-15 a single input
    // and 16-21 a pair. The numbers must stay in step with ICSTypeIndex.
    switch (c.ICSTypeIndex()) {
    case 4: return caption ? EventName(4) + "\r" + EventName(7) : ButtonEventLines(5, i, pair);
    case 5: return caption ? EventName(6) : ButtonEventLines(6, i, pair);
    case 6: return caption ? EventName(4) : ButtonEventLines(4, i, pair);
    case 7: return caption ? EventName(7) : ButtonEventLines(7, i, pair);
    // Example: mode 1 with event 0 and no DST has index 8, so input 0 is described as switching ON
    // by event 2 and OFF by event 0, both on IN1.
    case 8: case 11: return caption ? "ON+OFF" : EventLine(2, i, "ON") + "\r" + EventLine(0, i, "OFF");
    case 9: case 12: return caption ? "HON+OFF" : EventLine(3, i, "ON") + "\r" + EventLine(0, i, "OFF");
    case 10: case 13: return caption ? "HON+HOFF" : EventLine(3, i, "ON") + "\r" + EventLine(1, i, "OFF");
    case 14: return caption ? "ON/LTOFF" : EventLine(4, i, "ON") + "\r" + EventLine(7, i, "OFF");
    case 15: return caption ? "OFF/LTON" : EventLine(7, i, "ON") + "\r" + EventLine(4, i, "OFF");
    // From here on the record is a pair: the same event switches ON at the source, i - 1, and OFF
    // at this input, so the caption needs to name only one event.
    case 16: case 18: return caption ? "ON" : EventLine(2, i - 1, "ON") + "\r" + EventLine(2, i, "OFF");
    case 17: case 19: return caption ? "HON" : EventLine(3, i - 1, "ON") + "\r" + EventLine(3, i, "OFF");
    case 20: return caption ? "ON" : EventLine(4, i - 1, "ON") + "\r" + EventLine(4, i, "OFF");
    case 21: return caption ? "LTON" : EventLine(7, i - 1, "ON") + "\r" + EventLine(7, i, "OFF");
    // Also takes the -1 that ICSTypeIndex returns for push-button events without a text.
    default: return {};
    }
}

std::string TransmissionText(const TTOLKContactConfig& c, int32_t nSubType) {
    std::string first;
    // Push-button mode shows no send type; its text depends only on whether the input is paired.
    if (c.TXTYPE() == 0) {
        first = T(c.isSHAREDST() ? "Contact/Config/TxType2Btn" : "Contact/Config/TxTypeBtn");
    } else {
        // Ordered by the stored send type, not by the option number of the menu, where 1 and 2 are
        // exchanged.
        static const char* const kKeys[4] = {"Contact/Config/TxTypeAll", "Contact/Config/TxTypeOnlyOff",
                                             "Contact/Config/TxTypeOnlyOn", "Contact/Config/TxTypeSpecial"};
        const std::string key = kKeys[c.STYPE()];
        first = T(key);
        if (nSubType == 1 || nSubType == 3) first += ". - " + T(key + "Hint");
    }
    // Variants 2 and 3 describe the send type alone and must return before the T check, so they
    // stay readable while transmission is off.
    if (nSubType == 2 || nSubType == 3) return first;
    if (nSubType != 0 && nSubType != 1) return {};
    // For variants 0 and 1 a cleared T replaces the whole text, because send type, repeat and
    // acknowledgement then have no effect to show.
    if (!c.isTXEN()) return T("Base/Config/TxNotSet");
    if (nSubType == 0) {
        first += "\r";
        if (c.isREPEATTX()) {
            // The comma is added only when the acknowledgement text follows. The period string
            // cannot be empty here, since T and REP are both set.
            if (c.isACK()) first += T("Base/Config/RepeatAbbr") + " " + c.GetTxPeriodString() + ", ";
            else first += T("Base/Config/Repeat") + " " + c.GetTxPeriodString();
        }
        if (c.isACK()) first += T("Base/Config/Ack");
        return first;
    }
    if (c.isACK()) first += "\r" + T("Base/Config/Ack") + ". ";
    if (c.isREPEATTX()) first += "\r" + T("Base/Config/RepeatLong");
    return first;
}

std::string FlagText(const TTOLKContactConfig& c, uint32_t flag, int32_t nSubType) {
    // A set flag raises the variant by 10; its caption (12) is still the caption, since a
    // switch button shows what pressing it would give and must not read as its hint.
    if (c.isSET(flag)) nSubType += 10;
    // The remainder makes 2 and 12 alike, so the raised variant of a set flag still counts as a
    // caption.
    const bool caption = nSubType % 10 == 2;
    switch (flag) {
    case TTOLKContactConfig::kNeg:
        if (!caption) return InputKind(14);
        // With NEG set the caption names the normally-open kind, which is what toggling the flag
        // leads to; with NEG clear it names the normally-closed one.
        return InputKind(c.isNEG() ? 12 : 13);
    case TTOLKContactConfig::kRepeatTx:
        return T(caption ? "Base/Config/RepeatStableState" : "Base/Config/RepeatStableStateHint");
    case TTOLKContactConfig::kAck: return T(caption ? "Base/Config/Ack" : "Base/Config/AckHint");
    case TTOLKContactConfig::kTxEn: return T(caption ? "Base/Config/TxChState" : "Base/Config/TxChStateHint");
    default: return {};
    }
}

std::string StateRowText(int32_t imgIndex) {
    struct Row {
        const char* key;
        bool nc;
        int32_t level;
    };
    // The row number has the bits of stInputImgIndex: bit 0 normally closed, bit 1 button, bit 2
    // active. The level is closed when exactly one of normally closed and active holds, so row 5,
    // an active normally-closed contact, reads as open.
    static const Row kRows[8] = {
        {"Contact/State/stNormally", false, 0},  {"Contact/State/stNormally", true, 1},
        {"Contact/State/stBtnRelease", false, 0}, {"Contact/State/stBtnRelease", true, 1},
        {"Contact/State/stActive", false, 1},    {"Contact/State/stActive", true, 0},
        {"Contact/State/stBtnPush", false, 1},   {"Contact/State/stBtnPush", true, 0},
    };
    if (imgIndex < 0 || imgIndex > 7) return {};
    const Row& row = kRows[imgIndex];
    // The leading space belongs to the inserted text, so that a normally-open row leaves no gap
    // where %TNC stood.
    const std::string tnc = row.nc ? " " + StateText("makroTNC") : std::string();
    return StrReplace(T(row.key), "%TNC", tnc, true) + "\r" + " - " + InputLevel(row.level);
}

std::string Indexed(int32_t nSubType, std::initializer_list<const char*> keys, int32_t first) {
    // `first` is the variant that belongs to the first key. With 1, variant 1 picks the first key
    // and variant 0 gives an empty text.
    const int32_t index = nSubType - first;
    if (index < 0 || index >= static_cast<int32_t>(keys.size())) return {};
    const char* key = keys.begin()[index];
    // A key starting with a space stands for a deliberately blank caption and is returned without
    // a language lookup.
    return key[0] == ' ' ? std::string(" ") : T(key);
}

}  // namespace

std::string TTOLKContactConfig::GetString(int32_t aType, int32_t nSubType) const {
    // Codes from 0x1000 on are flag masks, the same numbers CopyAndCreateTag takes. They must be
    // handled before the low nibble is read as an input index, which they do not carry.
    if (aType >= 0x1000) {
        for (uint32_t flag : {kNeg, kRepeatTx, kAck, kTxEn})
            if (static_cast<uint32_t>(aType) == flag) return FlagText(*this, flag, nSubType);
        return {};
    }
    // The groups start at multiples of 16, so the low nibble is the input: 1590 is 1584 + 6 and
    // names IN7. In CopyAndCreateTag the same nibble of a group code is the option instead.
    const int32_t i = aType & 0xF;
    // Covers both the mode group and the input type group, which share their texts.
    if (aType >= 16 && aType <= 47) {
        const int32_t mode = TXTYPE();
        const std::string prefix = std::string(kModeNames[mode]) + ": ";
        switch (nSubType) {
        case 0: return kModeNames[mode];
        case 2: return prefix + T(kModeKeys[mode]);
        case 1:
        case 3:
            // The argument 110 becomes kind 10, or 11 when NEG is set.
            return prefix + T(kModeKeys[mode]) + " " + ControlText(InputTypeMode(), i) + " " +
                   InputKind(KindArgument(*this, 110));
        default: return {};
        }
    }
    if (aType >= 48 && aType <= 63) return EventText(*this, i, nSubType);
    if (aType >= 64 && aType <= 79) return TransmissionText(*this, nSubType);
    // The level comes from nSubType alone, so this text does not depend on the record.
    if (aType >= 1536 && aType <= 1551) return InputLevel(nSubType);
    if (aType >= 1552 && aType <= 1567) return InputKind(KindArgument(*this, nSubType));
    if (aType >= 1584 && aType <= 1599) {
        if (!isSHAREDST() && !isSHARESRC()) return InputName(0, i);
        // Gives the name type of the pair's destination by mode; the source uses the next one.
        // Modes 0 and 1 thus show -OFF and -ON, mode 2 shows -R and -S, and mode 3 shows the plain
        // name for both.
        static constexpr int32_t kBase[4] = {2, 2, 4, 6};
        return InputName(kBase[TXTYPE()] + (isSHARESRC() ? 1 : 0), i);
    }
    if (aType >= 1600 && aType <= 1615) return StateRowText(nSubType);
    if (aType >= 2064 && aType <= 2079)
        return Indexed(nSubType,
                       {"Contact/Config/CfgColInp", "Contact/Config/CfgColModeAndType", "Contact/Config/CfgColEvent",
                        "Contact/Config/CfgColTxMode", "Contact/Config/CfgColName"},
                       1);
    if (aType >= 2080 && aType <= 2095)
        return Indexed(nSubType,
                       {"Contact/Config/InputSetupTitle", " ", "Contact/Config/InputSetupMode",
                        "Contact/Config/InputSetupEvent", "Base/Config/TxSetup"},
                       0);
    if (aType >= 2560 && aType <= 2575) return T("Contact/Config/Filter");
    if (aType >= 2576 && aType <= 2591)
        return Indexed(nSubType,
                       {"Contact/Config/FilterN", "Contact/Config/FilterA", "Contact/Config/FilterLN",
                        "Contact/Config/FilterLA"},
                       0);
    if (aType >= 2592 && aType <= 2607) return T("Base/Config/TimeSettings/Title");
    if (aType >= 2608 && aType <= 2623)
        return Indexed(nSubType, {"Contact/Config/FilterParamN", "Contact/Config/FilterParamA"}, 1);
    return {};
}
