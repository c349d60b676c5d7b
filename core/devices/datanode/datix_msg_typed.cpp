#include "core/devices/datanode/datix_msg_typed.h"

#include <optional>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_msg_forms.h"
#include "core/model/escaped_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "core/setup/typed_byte_texts.h"

namespace {

// Whether the node's code page holds the character.
bool HeldByCodePage(std::string_view oneChar) { return DatixTextToAnsi(oneChar) != "?"; }

// Bytes beyond a template's length: the first ones are kept and said; `shown` is the field's text of them.
TTypedOutcome KeptFirstBytes(std::string shown) {
    std::string text = StrReplace(LngText(nullptr, "ObjData/Msgs/DataTooLong"), "%1",
                                  std::to_string(kDatixMsgMaxData), true);
    return {TTypedTake::Kept, std::move(text), std::move(shown)};
}

}  // namespace

TTypedOutcome TakeDatixMsgHexForm(std::string_view typed, std::string& data) {
    // Walked as DatixMsgFromHexForm reads it, without its length limit.
    const TTypedHexScan scan = ScanTypedHexText(typed, true, HeldByCodePage);
    if (scan.Fault) return TypedPieceNotRead("ObjData/Msgs/DataHexNotRead", TypedWordAt(typed, *scan.Fault));
    data = DatixMsgFromHexForm(typed, data);
    if (scan.Bytes <= static_cast<size_t>(kDatixMsgMaxData)) return {};
    return KeptFirstBytes(DatixMsgHexForm(data));
}

TTypedOutcome TakeDatixMsgTextForm(std::string_view typed, std::string& data) {
    // The reader turns "\x00" into "?", a byte nobody typed: a zero byte goes in the hexadecimal form.
    if (const std::optional<TTypedEscFault> fault = ScanTypedEscText(typed, HeldByCodePage, true)) {
        const std::string_view piece = typed.substr(fault->At, fault->Length);
        const char* key = fault->Kind == TTypedEscFaultKind::Escape ? "ObjData/Msgs/DataTextEscapeNotRead"
                          : fault->Kind == TTypedEscFaultKind::Zero ? "ObjData/Msgs/DataTextZeroNotRead"
                                                                    : "ObjData/Msgs/DataTextCharNotHeld";
        return TypedPieceNotRead(key, piece);
    }
    const std::string bytes = UnescapeText(DatixTextToAnsi(typed));
    data = DatixMsgFromTextForm(typed);
    if (bytes.size() <= static_cast<size_t>(kDatixMsgMaxData)) return {};
    bool hasZero = false;
    return KeptFirstBytes(DatixMsgTextForm(data, hasZero));
}
