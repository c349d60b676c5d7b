#pragma once
#include <cstdint>
#include <string>

class LanguageDocument;
class TDALIAC;

// The lamp-error scan of the second-generation regulator's state page without its controls: when
// the rescan button is offered, what a press does (start a scan, or read at once during one) and
// the countdown in state-timer ticks after which the states are read again. The scan itself is
// the controller model's command; the countdown only waits for the time it says the scan takes.
class TLuvo2LampErrors {
public:
    static constexpr int32_t kTickMs = 200;
    // The lamp-error group's two heights: shown in full, and folded to its caption.
    static constexpr int32_t kFullHeight = 238;
    static constexpr int32_t kFoldedHeight = 53;
    // The advanced command of the scan started with Ctrl held: every short address, whatever
    // DALI channel serves it.
    static constexpr uint32_t kScanAllAddresses = 64;

    // What a press of the rescan button asks of the page.
    enum class TPress { Nothing, Started, ReadNow };

    // The rescan button is offered online when the controller's driver can scan.
    static bool RescanVisible(bool online, const TDALIAC* ac);
    // The group's height after a double click (or the show button) at `height`.
    static int32_t ToggledHeight(int32_t height);

    // The rescan button: without a scan running, `startScan`(mask, command) starts one (mask -1
    // and command 0: every active channel; with Ctrl held mask 0 and command 64) and its expected
    // duration in ms becomes the countdown; during a scan the states are read at once when the
    // Read button can be clicked (`readAvailable`), and the countdown ends.
    template <typename StartScan>
    TPress RescanPress(bool ctrlDown, bool readAvailable, StartScan startScan) {
        if (Tag > 0) return ReadEarly(readAvailable);
        const int32_t ms = ctrlDown ? startScan(0, kScanAllAddresses) : startScan(-1, 0u);
        return StartCountdown(ms) ? TPress::Started : TPress::Nothing;
    }
    // Takes a scan's expected duration (ms) as the countdown; false for a scan that did not start.
    bool StartCountdown(int32_t durationMs);
    // During a scan: ReadNow (and the countdown ends) when the Read button can be clicked.
    TPress ReadEarly(bool readAvailable);
    // One online state-timer tick while the rescan button is enabled: the countdown runs down;
    // true when it ends now and the Read button is to be clicked (when it can be).
    bool Tick();

    bool Running() const { return Tag > 0; }
    // The rescan button's caption: the seconds left during a scan, else the start text; its hint
    // only without a scan.
    std::string ButtonText(const LanguageDocument* lng) const;
    std::string ButtonHint(const LanguageDocument* lng) const;

    // State-timer ticks left of the scan's countdown; 0 when none runs.
    int32_t Tag = 0;
};
