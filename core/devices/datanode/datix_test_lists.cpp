/*
 * Fills the choice lists of the test page: variables, messages, and the delay, count and repeat of
 * a template send. Variables and messages are looked up in a record list decoded afresh for each
 * call, while the other three share one numbered pattern. Item values are what matters to the
 * commands: TDatixTestControl::Send tells templates from frames by the message value, and
 * DatixFrameMode takes the mode from it.
 */
#include "core/devices/datanode/datix_test_lists.h"

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_sens_lists.h"
#include "core/devices/datanode/datix_test_cmds.h"
#include "core/devices/datanode/datix_tx_msg_text.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/language.h"

namespace {

// 255 is already taken by kDatixSendByCfg, so the plain settings stop at 254.
constexpr int32_t kLastSetting = 254;

// The device's record list, decoded from the configuration image the program holds.
struct DeviceRecords {
    explicit DeviceRecords(const TTOLKElement& element) {
        TTOLKCfgRecord::DeCodeCfgMem(list, &element, kDatixCfgBaseAddr);
    }
    ~DeviceRecords() { TTOLKCfgRecord::Clear(list); }
    // Copying is barred so that each decoded list has one holder, whose destructor clears it on
    // any way out of the function.
    DeviceRecords(const DeviceRecords&) = delete;
    DeviceRecords& operator=(const DeviceRecords&) = delete;
    TTOLKCfgRecord::Head list;
};

std::vector<ComboListItem> ByCfgThen(const TTOLKElement& element, std::string (*text)(int32_t)) {
    // The template's own setting comes first, so setting n sits at index n + 1 and the list has
    // 256 items.
    std::vector<ComboListItem> items{{LngText(element.lngSoubor, "ObjData/Control/MsgSendByCfg"), kDatixSendByCfg}};
    for (int32_t n = 0; n <= kLastSetting; ++n) items.push_back({text(n), n});
    return items;
}

std::string InParentheses(int32_t n) { return "(" + std::to_string(n) + ")"; }

}  // namespace

std::vector<TDatixTestVar> DatixTestVariables(const TTOLKElement& element, int32_t maxVar) {
    const DeviceRecords records(element);
    std::vector<TDatixTestVar> vars;
    // A number without a record still gets an entry, so variable n stays at index n - 1.
    // TDatixTestControl::Step expects its row types in that same order.
    for (int32_t n = 1; n <= maxVar; ++n) {
        const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(records.list, kDatixRecVariable, n);
        TDatixTestVar var{n, rec ? DatixVarTypeOf(*rec) : 0, {}};
        // A missing record has type 0, so rec is dereferenced only when it exists. A record whose
        // type is 0 gets the missing text too.
        var.Text = var.VarType != 0 ? std::to_string(n) + " - " + DatixVarName(*rec) : DatixSensMissingVarText(element, n);
        vars.push_back(std::move(var));
    }
    return vars;
}

std::vector<ComboListItem> DatixTestMessages(const TTOLKElement& element, int32_t maxTxMsg, bool isFw0112,
                                             bool developer) {
    const LanguageDocument* doc = element.lngSoubor;
    const DeviceRecords records(element);
    // Value 0 stands for no message, and Send returns false for it.
    std::vector<ComboListItem> items{{LngText(doc, "ObjData/Control/MsgSendIndexNone"), 0}};
    for (int32_t m = 1; m <= maxTxMsg; ++m) items.push_back({TxMsgText(records.list.get(), maxTxMsg, m, doc), m});
    const std::string text = LngText(doc, "ObjData/State/DirectSendingText");
    const std::string data = LngText(doc, "ObjData/State/DirectSendingData");
    if (!isFw0112) {
        items.push_back({text, kDatixMsgFrameOld});
        items.push_back({data, kDatixMsgFrameOld + 1});
        return items;
    }
    // Odd values mark frames typed in hex, even ones text. Through DatixFrameMode, 2001 and 2000
    // give mode 0x00, 2004 gives 0x40 and 2006 gives 0x60.
    items.push_back({data, kDatixMsgFrameNew + 1});
    items.push_back({text, kDatixMsgFrameNew});
    items.push_back({text + LngText(doc, "ObjData/State/WithMakro"), kDatixMsgFrameNew + 4});
    if (developer) items.push_back({" Test maker", kDatixMsgFrameNew + 6});
    return items;
}

std::vector<ComboListItem> DatixTestDelays(const TTOLKElement& element) {
    std::vector<ComboListItem> items = ByCfgThen(element, InParentheses);
    // Index 1 is setting 0, behind the template's own setting, so this replaces its "(0)"; setting
    // 1 still shows "(1)".
    items[1].text = LngText(element.lngSoubor, "ObjData/Control/MsgSendDelayNone");
    return items;
}

std::vector<ComboListItem> DatixTestCounts(const TTOLKElement& element) {
    // The text is one above the value sent: 0 shows as "1x" and 254 as "255x".
    return ByCfgThen(element, [](int32_t n) { return std::to_string(n + 1) + "x"; });
}

std::vector<ComboListItem> DatixTestRepeats(const TTOLKElement& element) { return ByCfgThen(element, InParentheses); }
