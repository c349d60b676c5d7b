/*
 * Builds display texts and one colour choice from values the caller passes in; nothing is stored
 * between calls. The time and memory texts come from integer division and remainders, while
 * TcpButtonTexts assembles language texts and fills their placeholders with the device's ID or
 * name.
 */
#include "core/workspace/status_texts.h"

#include <cmath>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kInfoTipTicks = 599;
constexpr int32_t kYellowTicks = 5999;

std::string TwoDigits(int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string ConnectionTimeText(TDateTime connectedFor, int32_t radioLocks) {
    // A time of day: whole days drop out, and a clock set back shows no negative time.
    int64_t ms = connectedFor > 0 ? std::llround(connectedFor * kMsPerDay) : 0;
    ms %= static_cast<int64_t>(kMsPerDay);
    const int64_t seconds = ms / 1000;
    // Hours are not padded: 3909 seconds give 3909 / 3600 = 1, 65 % 60 = 5 and 3909 % 60 = 9, so
    // "1:05:09".
    std::string text = std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
    if (radioLocks > 0) text += " (" + std::to_string(radioLocks) + ")";
    return text;
}

std::string MemoryFigureText(int64_t bytes) {
    constexpr int64_t kMB = 1048576;
    constexpr int64_t kKB = 1024;
    // Each unit shows what the larger one leaves over: 1572964 bytes are 1 MB, 512 KB and 100 B.
    return std::to_string(bytes) + " B (" + std::to_string(bytes / kMB) + " MB, " + std::to_string(bytes % kMB / kKB) +
           " KB, " + std::to_string(bytes % kKB) + " B])";
}

std::string DefaultRouteText(int32_t mode, const std::string& route) {
    switch (mode) {
        case 1: return "Prazdnou trasu nahradit: " + route;
        case 2: return "Prefix trasy vsem: " + route;
        case 3: return "Pro vsechny trasuj pres: " + route;
        default: return "Neni nastavena obecna trasa.";
    }
}

TWorkPanelColour TcpPanelColour(int32_t tag) {
    // The higher limit is tested first, otherwise Yellow could not be reached: 600 to 5999 is
    // InfoTip, 6000 and up is Yellow.
    if (tag > kYellowTicks) return TWorkPanelColour::Yellow;
    if (tag > kInfoTipTicks) return TWorkPanelColour::InfoTip;
    return TWorkPanelColour::ButtonFace;
}

TTcpButtonTexts TcpButtonTexts(int32_t deviceId, TTOLKElement* device, const std::string& setupString) {
    const std::string id = IntToHexStrAnsi(static_cast<uint32_t>(deviceId), 6);
    // Without a device the ID stands in for the name, so the caption and hint can still be built.
    const std::string name = device ? device->Nazev(-1, true, false, false) : id;
    // In the texts fetched through this helper "%n" is the device ID, unlike in the TCP hint
    // below.
    const auto withId = [&id](const char* key) { return StrReplace(LngText(nullptr, key), "%n", id, true); };
    TTcpButtonTexts texts;
    texts.caption = StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateSusp"), "%N", name, true);
    const std::string first = device ? name + " (" + device->Nazev(63, false, false, false) + ")" : id;
    // The TCP pipe's text marks a line break with "%n", as the gateway dialog shows it.
    const std::string tcpHint = StrReplace(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateTcpHint"), "%n", "", true);
    texts.hint = first + "\nID: " + id + " (dec. " + std::to_string(deviceId) + ")\n" + setupString + "\n\n" + tcpHint +
                 "\n" + withId("Gatix/Config/ModbusSheet/ModbusAppStateSuspended") + "\n\n" +
                 withId("Gatix/Config/ModbusSheet/ModbusAppStateResume");
    return texts;
}
