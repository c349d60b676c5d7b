/*
 * Runs the lamp-error scan countdown and decides what the DALI buttons and the address group show.
 * A click starts the scan through the controller object and turns the returned duration into
 * ticks. The owner must then call Tick every 200 ms; when the count reaches zero, the state
 * control reads all states. ScanCountdown is the only state kept here, and the scan texts follow
 * from it.
 */
#include "core/devices/actors/dimm_dali_page.h"

#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dimm_state_control.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kScanDriver = 3;
constexpr int32_t kDaliOutput = 4;
constexpr int32_t kNewSearchFirmware = 0x104;
// The DALI processor's firmware (element configuration bytes 2-3) from which a channel's gear can
// be addressed on a device without controller.
constexpr int32_t kAddressingFirmware = 0x103;

const LanguageDocument* Lng(const TDimmSetup2Model& model) { return model.Prvek ? model.Prvek->lngSoubor : nullptr; }

}  // namespace

TDimmDaliPage::TDimmDaliPage(TDimmSetup2Model& model, TDimmStateControl& control)
    : model_(model), control_(control) {}

bool TDimmDaliPage::ScanVisible() const { return model_.Online && model_.DaliAC && model_.DaliAC->IsDaliDevice(kScanDriver); }

bool TDimmDaliPage::ReadAllVisible() const { return model_.Online; }

bool TDimmDaliPage::DaliAcStateRescanBtnClick(bool ctrlDown) {
    if (!model_.Online || !model_.DaliAC) return false;
    if (ScanRunning()) {
        // Setting the count to 1 makes the Tick below finish the countdown at once, so an early
        // click takes the same path as a normal end.
        ScanCountdown = 1;
        return Tick();
    }
    const int32_t ms = ctrlDown ? model_.DaliAC->cmdCGErrStart(0, kScanAllAddresses) : model_.DaliAC->cmdCGErrStart(-1, 0);
    // Without a positive duration no countdown begins, and the button keeps its start text.
    if (ms <= 0) return false;
    // Rounds up so that the result is not read too early: 1050 ms takes 6 ticks.
    ScanCountdown = (ms + kTickMs - 1) / kTickMs;
    return true;
}

bool TDimmDaliPage::Tick() {
    if (ScanCountdown <= 0) return false;
    if (--ScanCountdown > 0) return false;
    // The device may have gone offline during the countdown. The read is then skipped, but the end
    // is still reported.
    if (ReadAllVisible()) control_.ReadAll(true);
    return true;
}

std::string TDimmDaliPage::ScanText() const {
    // Rounds up to whole seconds, so the text does not show 0 while ticks remain: 6 ticks are 1200
    // ms and show "2 s".
    if (ScanRunning()) return std::to_string((ScanCountdown * kTickMs + 999) / 1000) + " s";
    return LngText(Lng(model_), "Dimm/Config/LampErrStart");
}

std::string TDimmDaliPage::ScanHint() const {
    return ScanRunning() ? std::string() : LngText(Lng(model_), "Dimm/Config/LampErrStartHint");
}

bool TDimmDaliPage::SearchBtnVisible() const {
    return model_.Kind(0) == kDaliOutput && (model_.Prvek->FW2Ver > kNewSearchFirmware || model_.DefV3);
}

bool TDimmDaliPage::OldBtnVisible() const { return SearchBtnVisible() && DbgFcnOn() && !model_.DefV3; }

// The DefV3 layout has only the newer dialog. Otherwise it takes debug functions and a click on
// the regular button.
bool TDimmDaliPage::OpensNewDialog(bool oldButton) const { return model_.DefV3 || (DbgFcnOn() && !oldButton); }

TDimmDaliAddressView TDimmDaliPage::AddressView(int32_t channel) const {
    TDimmDaliAddressView v;
    if (model_.Kind(channel) != kDaliOutput || !model_.DaliAC) return v;
    const LanguageDocument* lng = Lng(model_);
    v.Visible = true;
    v.Enabled = model_.Enabled(channel);
    v.Title = LngText(lng, "Dimm/Config/D2DaliAddr");
    v.Address = StrReplace(model_.DaliAC->GetDAbyAppCh(channel, 2), " (", "\n(", false);
    // A channel without a command address says so instead of leaving the group empty.
    if (v.Address.empty()) v.Address = "-";
    v.ButtonText = LngText(lng, "Dimm/Config/D2DaliWriteAddr");
    if (model_.HasDaliAC()) {
        v.ButtonVisible = model_.Online && !model_.IsColour(channel);
    } else {
        // The version is stored high byte first: bytes 1 and 4 give 0x104, the first version above
        // the limit.
        const int32_t firmware = (model_.CfgMem[2] << 8) | model_.CfgMem[3];
        v.ButtonVisible = model_.Online && firmware > kAddressingFirmware;
    }
    const TTOLKObject* o = model_.ChannelObject(channel);
    // Looks at the enabled bit in the object's own bytes, not in the shadow. A channel that was
    // enabled on the page but not yet in the object therefore keeps its button disabled.
    const bool stored = o && o->MemConfig.size() > 1 && (o->MemConfig[1] & 0x80);
    v.ButtonEnabled = model_.Online && stored && model_.Enabled(channel) && control_.DaliAdresace < 0;
    v.ButtonHint = control_.DaliAdresaButtonHint(channel, LngText(lng, "Dimm/Config/D2DaliWriteAddrHint"));
    return v;
}
