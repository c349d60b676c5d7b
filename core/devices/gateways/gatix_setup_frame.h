#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"

class GatixModbusSession;
class TTOLKElement;

// What the IP gateway setup dialog's frame shows, without the window: the pages shown for a
// register map, the labels, caption and description of the gateway application, which
// controls may talk to the gateway, and the pending-change mark.

// The pages of the dialog's main page control besides the introduction.
enum class GatixSetupPage {
    Relay,
    Roll,
    Dimm,
    Button,
    Contact,
    Percent,
    AV,
    RData,
    Curves,
    Zones,
    TData,
    DayPlan,
    Keyboard,
    PercentEmulator,
    ExportCSV,
    // The pages of the alternative gateway hardware mode.
    Listen,
    Dest,
    Export,
};

// Whether the page is shown for the map, with the Modbus mode or the alternative mode
// selected. The day-plan check box is shown exactly with the day-plan page.
bool GatixPageVisible(GatixSetupPage page, const TZ9GatixCfgRegMap& map, bool modbusMode);

// The application's labels, caption, description and register-map document after a new
// variant and version were taken.
struct GatixAppVariantView {
    // Red when the map does not serve the variant and version or needs a newer program.
    bool labelsRed = false;
    // The variant name, or its number when the map names none; shown for variant 0 or above.
    std::string variantText;
    bool variantVisible = false;
    // version div 10 "." version mod 10, "?" below 1.
    std::string versionText;
    // The kept message about an unsupported application (the labels' hint); empty when none.
    std::string hint;
    std::string caption;
    std::string imageFile;
    // The description, an empty line after it, then one line per object type in the map.
    std::vector<std::string> descriptionLines;
    // The table document; the register-map page is shown with it.
    std::string tabFile;
    bool restartButtonVisible = false;
};

// From the session's loaded map, variant and version, for the edited element.
GatixAppVariantView MakeAppVariantView(const GatixModbusSession& session, TTOLKElement& element);

// EnableModbusControls: the connection controls, OK and Cancel and the debug buttons follow
// Enable; the controls that need an answering gateway (Read, Write, the clock, the unit ID
// change, the restart, the data page's write) also need the last check to have succeeded.
struct GatixControlsEnable {
    bool local = false;
    bool talking = false;
};
inline GatixControlsEnable EnableModbusControlsState(bool Enable, bool ModbusConnectOK) {
    return {Enable, Enable && ModbusConnectOK};
}

struct GatixRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const GatixRect&) const = default;
};

// The pending-change mark: a frame around the Read and Write buttons while the pages hold
// changes not yet written. Bits: 1 an address chosen in a grid, 2 curves, 4 zones, 8 day plans.
class GatixChangeMark {
public:
    // Bits 0 clears the mark, above 0 adds them and shows it, below 0 only refreshes it;
    // `shownNow` is whether the mark is visible now. Whether it is to be shown.
    bool Set(int32_t Bits, bool shownNow);
    int32_t Tag() const { return tag_; }
    void SetTag(int32_t tag) { tag_ = tag; }
    // The frame from the first button to the last: 6 pixels beside them, 5 above and below.
    static GatixRect Frame(const GatixRect& first, const GatixRect& last);

private:
    int32_t tag_ = 0;
};
