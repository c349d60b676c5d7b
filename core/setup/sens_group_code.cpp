// Group codes: the 16-bit code (bytes 5 and 6) a link of a device with group codes listens to,
// chosen from the family's combo of codes, typed as a number, or by four radio buttons.
#include <cctype>
#include <optional>
#include <string>

#include "core/model/hex_texts.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

using C = TSensControl;

constexpr int32_t kMaxGroupCode = 0xFFFF;
constexpr C kCodeRadios[] = {C::BSCodeRadio0, C::BSCodeRadio1, C::BSCodeRadio2, C::BSCodeRadio3};

// The number the digits give in the base, at most 65535.
int32_t DigitsValue(const std::string& digits, int base) {
    int32_t value = 0;
    for (char ch : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : ch - 'A' + 10;
        value = value * base + digit;
        if (value > kMaxGroupCode) return kMaxGroupCode;
    }
    return value;
}

// Whether the text is the code as a decimal number or, after "#" or "$", in upper-case hexadecimal
// digits, and nothing else: a text read leniently or cut to the largest code does not say it.
bool GroupCodeTextSays(const std::string& text, int32_t code) {
    const bool hex = !text.empty() && (text[0] == '#' || text[0] == '$');
    const std::string digits = hex ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 5) return false;
    int32_t value = 0;
    for (char ch : digits) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') digit = ch - '0';
        else if (hex && ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
        if (digit < 0) return false;
        value = value * (hex ? 16 : 10) + digit;
    }
    return value == code;
}

// Items a combo code's selector (value bits 16-23) leaves to the condition.
int32_t SelectorItems(int32_t selector) {
    switch (selector) {
    case 105: return 0x08;  // on 1 only
    case 106: return 0x0C;  // on 1 and off 1
    default: return 0x3F;   // 104, 107 and codes without selector: all
    }
}

// The code's hint: decimal, then its four hex digits each in brackets.
std::string GroupCodeHint(int32_t code) {
    const std::string hex = IntToHexStrAnsi(static_cast<uint32_t>(code), 4);
    std::string hint = std::to_string(code) + " <== " + " [";
    for (size_t i = 0; i < hex.size(); ++i) hint += std::string(i ? "][" : "") + hex[i];
    return hint + "]";
}

}  // namespace

std::optional<int32_t> TUniSensGrafika::ParseGroupCode(const std::string& text) {
    const bool hex = text[0] == '#' || text[0] == '$';
    std::string digits;
    for (size_t i = hex ? 1 : 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (std::isdigit(static_cast<unsigned char>(ch)) || (hex && ch >= 'A' && ch <= 'F')) digits += ch;
    }
    // A plain decimal number and the digits of anything else come to the same value.
    if (digits.empty()) return std::nullopt;
    return DigitsValue(digits, hex ? 16 : 10);
}

void TUniSensGrafika::LeaveGroupCodeEdit() {
    TSensControlView& edit = Control(C::BSCodeEdit);
    const int32_t stored = ActTxRecData[5] * 256 + ActTxRecData[6];
    if (!GroupCodeTextSays(edit.Caption, stored)) edit.Caption = std::to_string(stored);
}

bool TUniSensGrafika::TakeGroupCode(TSensControl Sender) {
    const TSensControlView& sender = Control(Sender);
    int32_t code = -1;
    if (Sender == C::BSCodeEdit) {
        // A text without digits stores nothing; the refill shows the stored code.
        code = ParseGroupCode(sender.Caption).value_or(-1);
    } else if (Sender == C::BSCodeCombo) {
        if (sender.SelectedValue() >= 0) code = sender.SelectedValue() & 0xFFFF;
    } else if (IsGroupCodeRadio(Sender)) {
        if (sender.Visible && sender.Checked) code = sender.Tag & 0xFFFF;
    } else {
        return false;
    }
    if (code >= 0) {
        ActTxRecData[5] = static_cast<uint8_t>(code >> 8);
        ActTxRecData[6] = static_cast<uint8_t>(code);
    }
    return true;
}

void TUniSensGrafika::ShowGroupCodeControls(int32_t mode, TSensChangeHandler handler) {
    if (mode == 0) return;
    TSensControlView& label = Control(C::BSCodeLabel);
    label.Caption = SensText(LngPath, "BS/GroupCode");
    label.Visible = mode != 3;
    SetHandler(C::BSCodeCombo, handler);
    Control(C::BSCodeCombo).Enabled = Control(C::BSCodeCombo).Visible = mode == 1;
    SetHandler(C::BSCodeEdit, handler);
    Control(C::BSCodeEdit).Enabled = Control(C::BSCodeEdit).Visible = mode == 2;
    for (C radio : kCodeRadios) {
        if (mode == 3) SetHandler(radio, handler);
        Control(radio).Enabled = Control(radio).Visible = mode == 3;
    }
}

int32_t TUniSensGrafika::SetupGroupCodeControls(int32_t top, int32_t code, TSensChangeHandler handler) {
    const int32_t mode = SensGroupCodeMode(code);
    ShowGroupCodeControls(mode, handler);
    return mode != 0 && mode != 3 ? top + Control(C::BSCodeLabel).Height + 10 : top;
}

void TUniSensGrafika::ShowGroupCode(int32_t mode) {
    const int32_t G = ActTxRecData[5] * 256 + ActTxRecData[6];
    if (mode == 1) {
        TSensControlView& combo = Control(C::BSCodeCombo);
        TSensControlView& label = Control(C::BSCodeLabel);
        combo.ItemIndex = -1;
        for (size_t i = 0; i < combo.Items.size(); ++i)
            if ((combo.Items[i].Value & 0xFFFF) == G) {
                combo.ItemIndex = static_cast<int32_t>(i);
                BSCodeMaska &= SelectorItems((combo.Items[i].Value >> 16) & 0xFF);
                break;
            }
        label.Hint = GroupCodeHint(G);
        label.ShowHint = true;
        // A code the family does not offer is kept as an item of its own.
        if (combo.ItemIndex < 0) {
            combo.Items.push_back({label.Hint, G});
            combo.ItemIndex = static_cast<int32_t>(combo.Items.size()) - 1;
        }
    } else if (mode == 2) {
        TSensControlView& edit = Control(C::BSCodeEdit);
        const std::optional<int32_t> typed = ParseGroupCode(edit.Caption);
        // Left alone while it may still become a number: empty, or the hexadecimal prefix alone.
        const bool partial = edit.Caption.empty() || edit.Caption == "#" || edit.Caption == "$";
        if (typed ? *typed != G : !partial) edit.Caption = std::to_string(G);
    } else if (mode == 3) {
        for (C radio : kCodeRadios) Control(radio).Checked = Control(radio).Tag == G;
    }
}
