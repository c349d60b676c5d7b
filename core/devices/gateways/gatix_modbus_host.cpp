/*
 * Splits the text of an address edit into host and port and reads a unit ID from its edit, with
 * 502 standing in for an unusable port.
 */
#include "core/devices/gateways/gatix_modbus_host.h"

#include "core/model/text_helpers.h"
#include "core/platform/code_page.h"
#include "core/platform/modbus_transaction.h"

namespace {

constexpr uint16_t kDefaultPort = 502;
// 1-based character position from which a ":" separates the port.
constexpr size_t kFirstPortColon = 8;
constexpr size_t kPortDigits = 6;

}  // namespace

GatixModbusHost ParseModbusHost(std::string_view text) {
    GatixModbusHost result;
    const std::u16string chars = Utf8ToUtf16(text);
    const size_t colon = chars.find(u':');
    if (colon == std::u16string::npos || colon + 1 < kFirstPortColon) {
        result.host = std::string(text);
        return result;
    }
    result.host = Utf16ToUtf8(std::u16string_view(chars).substr(0, colon));
    const int32_t port = StrToIntDefHash(Utf16ToUtf8(std::u16string_view(chars).substr(colon + 1, kPortDigits)), 0);
    result.port = port >= 1 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultPort;
    return result;
}

int32_t ModbusUnitIdFromText(std::string_view text) { return ModbusUnitIdOrDefault(StrToIntDefHash(text, 1)); }
