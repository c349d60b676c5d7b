#pragma once
#include <cstdint>
#include <string>

class TDimmSetup2Model;
class TDimmStateControl;

// What a channel page's DALI address group shows.
struct TDimmDaliAddressView {
    bool Visible = false;        // kind-4 channels only
    bool Enabled = false;        // the group follows the channel
    std::string Title;
    std::string Address;         // the DALI address serving the channel, on two lines
    bool ButtonVisible = false;  // online, where the device can address a channel's gear
    bool ButtonEnabled = false;
    std::string ButtonText;
    std::string ButtonHint;      // the progress while the addressing runs
};

// The DALI side of the second-generation dimmer setup without its controls: the lamp-error scan
// and its countdown, the buttons that open the DALI lamp configuration, and the DALI address
// group of the channel pages. What it sends goes into the element's objects for the session
// kernel; nothing is sent offline.
class TDimmDaliPage {
public:
    static constexpr int32_t kTickMs = 200;
    // The advanced command of the scan started with Ctrl held: every short address, whatever
    // channel serves it.
    static constexpr uint32_t kScanAllAddresses = 0x40;

    TDimmDaliPage(TDimmSetup2Model& model, TDimmStateControl& control);

    // ---- lamp-error scan ----
    bool ScanVisible() const;
    bool ReadAllVisible() const;
    bool ScanRunning() const { return ScanCountdown > 0; }
    // The scan button: starts a scan (with Ctrl held the variant over every short address), or
    // during the countdown reads the result at once. True when something changed.
    bool DaliAcStateRescanBtnClick(bool ctrlDown);
    // A 200 ms tick: the countdown runs down and at its end reads every state. True when the
    // countdown ended now.
    bool Tick();
    // Remaining seconds during the countdown, else the start text; the hint only without it.
    std::string ScanText() const;
    std::string ScanHint() const;

    // ---- DALI lamp configuration ----
    bool SearchBtnVisible() const;
    // The older dialog's button besides it: debug functions, first-generation layout.
    bool OldBtnVisible() const;
    // Whether a click opens the newer dialog (else the older one); `oldButton` is the sender.
    bool OpensNewDialog(bool oldButton) const;

    // ---- channel page ----
    TDimmDaliAddressView AddressView(int32_t channel) const;

    // Ticks of 200 ms left of the scan's countdown, 0 when none runs.
    int32_t ScanCountdown = 0;

private:
    TDimmSetup2Model& model_;
    TDimmStateControl& control_;
};
