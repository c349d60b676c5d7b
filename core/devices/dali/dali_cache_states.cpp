// The commissioning engine's states on drivers with a record cache: the record scan by short
// address, the random-address search read through the cache, and the report after the search,
// which waits for the user's choice.
#include <algorithm>
#include <string>

#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {
constexpr uint32_t kCmdPoll = 0x1F;
constexpr uint32_t kCmdSearch = 0x62;
constexpr uint32_t kCmdRecordScan = 0x64;
constexpr uint32_t kThreeByteTop = 0xFF000000;
constexpr int32_t kSpecPresent = 0xF1;
constexpr int32_t kSpecUsed = 0xF8;
constexpr int32_t kLowWordPairs = 0x40;
constexpr int32_t kKindShort = 2;
constexpr int32_t kKindsCleared = 0x80;
constexpr int32_t kCfgDriverAddresses = 0x10;
constexpr int32_t kCfgAssign = 0x1000;
constexpr int32_t kCfgAssignAddresses = 0x1254;
constexpr int32_t kMem6AsFound = 0;
constexpr int32_t kMem6Changed = 3;
constexpr int32_t kStateReport = 18;
constexpr uint32_t kIdleAge = 400000;

uint32_t DriverCmd(uint32_t c0, uint32_t c1, uint32_t c2) { return c0 << 16 | (c1 & 0xFF) << 8 | (c2 & 0xFF); }
// A record read: [0x1F, 0, 0, selector].
uint32_t RecordRead(int32_t selector) { return kCmdPoll << 24 | static_cast<uint32_t>(selector & 0xFF); }

const char* const kFound = "Na sběrnici byla nalezena ovládací zařízení.";
const char* const kValid = "S platnou adresou zařízení: ";
const char* const kWithout = "Bez nastavené adresy: ";
const char* const kDuplicate = "S duplicitní adresou zařízení: ";
const char* const kTotal = "Celkem nalezeno: ";
const char* const kNextHint = " se provede zápis platných adres do ovládacích zařízení.";
const char* const kNothing = " Nenalezeno žádné ovládací zařízení!";
const char* const kCaption = "Dali search";
const char* const kNext = "@Next";
const char* const kRead = "@Read";
const char* const kCancel = "@Cancel";

// What the record scan is doing, in words: the bar alone stands still while the driver checks
// the addresses (its count is of the gear found, not of the addresses checked).
std::string RecordScanText(int32_t driverState, int32_t found, int32_t read) {
    const bool reading = driverState == 0xC7 || (driverState >= 0xE4 && driverState <= 0xE7);
    const std::string text = LngGetTextRepl(nullptr, reading ? "DALIConfig/RecordScanRead" : "DALIConfig/RecordScanBusy",
                                            "%n", std::to_string(found));
    return reading ? StrReplace(text, "%r", std::to_string(read), true) : text;
}

// What the random-address search is doing, in words: the driver searches the bus while the
// engine reads the records found so far, then the found gear are read for their addresses.
std::string SearchText(int32_t driverState, int32_t recordsRead, int32_t found) {
    if (driverState == 0xDD || driverState == 0xFD)
        return StrReplace(LngGetTextRepl(nullptr, "DALIConfig/SearchRead", "%n", std::to_string(found)), "%r",
                          std::to_string(std::min(recordsRead, found)), true);
    return LngGetTextRepl(nullptr, "DALIConfig/SearchBusy", "%n", std::to_string(recordsRead));
}

}  // namespace

void TDALISEARCH::StepRecordScan() {
    if (!Volny()) return;
    const int32_t s = SearchAState;
    ShowProgress(SearchINDEX + 1, 0, RecordScanText(s, SearchINDEX, RCSAUsed(true)), 64);
    if (s == 0xC4 || s == 0xC5 || s == 0xC6) {
        SendPoll();
    } else if (s == 0xC7 || (s >= 0xE4 && s <= 0xE7)) {
        if (DaliACMB2->Mem6Status == kMem6AsFound) DaliACMB2->ReadFromDevice();
        if ((s == 0xC7 || s == 0xE7) && RCSAUsed(true) == SearchINDEX) {
            ShowProgress(64, 0, "", 64);
            if (SearchCFG > 0) {
                SearchSHORT = 0;
                SearchINDEX = 0;
                AState = 35;
            } else {
                SetLampScanFin();
                if (DaliACMB2->Mem6Status == kMem6Changed) DaliACMB2->WriteToDevice();
                FinishStep(false);
            }
        } else {
            int32_t r = 0;
            while (r < kRCacheRecords && !(RCSpecCheckBit(kSpecPresent, r) &&
                                           !(RCGetDataLow(r) & (1u << 22)) && !(RCGetDataHigh(r) & (1u << 31))))
                ++r;
            SendDriverCmd(RecordRead(r < kRCacheRecords ? r : kSpecPresent), false);
        }
    } else {
        SendDriverCmd(DriverCmd(kCmdRecordScan, 0x00, 0x01), true);
        if (DaliACMB2->Mem6Status == kMem6Changed) DaliACMB2->WriteToDevice();
    }
    if (View) View->DrawAddressPanel(TDaliPanelMode::Record);
}

void TDALISEARCH::StepSearchCacheStart() {
    if (!Volny()) return;
    ShowProgress(1, 0, LngText(nullptr, "DALIConfig/SearchStart"), 100);
    const int32_t s = SearchAState;
    const uint32_t start = DriverCmd(kCmdSearch, static_cast<uint32_t>(SearchCFG), static_cast<uint32_t>(SearchCFG) >> 8);
    if (s == 0xE2 || s == 0xE3) {
        AState = 17;
    } else if (s == 0xDD || s == 0xFD) {
        SendDriverCmd(start, true);
    } else if (s < 0xE8) {
        SendDriverCmd(start, true);
        if (DaliACMB2->Mem6Status == kMem6Changed) DaliACMB2->WriteToDevice();
    } else {
        AState = 17;
    }
}

bool TDALISEARCH::StepSearchCache() {
    if (!Volny()) return true;
    if (DaliACMB2->Mem6Status == kMem6AsFound) DaliACMB2->ReadFromDevice();
    // The records read so far: the search records are filled from record 0 on.
    int32_t h = 0;
    while (h < kRCacheRecords && (RCGetDataLow(h) & 0x00FFFFFF) != 0x00FFFFFF) ++h;
    ShowProgress(h + 1, 0, SearchText(SearchAState, h, SearchINDEX), 64);
    const uint32_t read = RecordRead(h == SearchINDEX ? kSpecUsed : kLowWordPairs + h);
    const int32_t s = SearchAState;
    if (s == 0xDD || s == 0xFD) {
        if (h < SearchINDEX) {
            SendDriverCmd(read, false);
        } else if ((SearchCFG & kCfgDriverAddresses) && !(SearchCFG & kCfgAssign)) {
            RCRAConfirmKnownLamps();
            SetLampScanFin();
            AState = 2;
            StateAge = kIdleAge;
        } else if (SearchCFG & kCfgDriverAddresses) {
            // The driver goes on to the record scan by itself; the poll only learns when. (Sending
            // nothing would leave the engine blind to the driver's next state.)
            SendPoll();
        } else {
            // A record is read once: a driver that proposes no address for it must not keep the
            // engine reading it for ever.
            const int32_t r = RCRAGetScanStatus(3);
            if (r >= 0 && !((searchRecordsAsked_ >> r) & 1)) {
                searchRecordsAsked_ |= 1ull << r;
                SendDriverCmd(RecordRead(r), false);
            } else {
                // The gear that answered is not lost, whatever the user then chooses in the report.
                RCRAConfirmKnownLamps();
                SetLampScanFin();
                ShowScanReport();
                return false;
            }
        }
    } else if (s == 0xE2 || s == 0xE3 || (s & 0x1F) >= 8) {
        SendDriverCmd(read, false);
    } else if ((s & 0x1F) >= 4) {
        SetRCType(kKindsCleared | kKindShort, 0);
        RCSpecClear();
        SearchCFG = 0;
        AState = 7;
        SendPoll();
    } else {
        SendDriverCmd(DriverCmd(kCmdSearch, static_cast<uint32_t>(SearchCFG), static_cast<uint32_t>(SearchCFG) >> 8), true);
    }
    if (View) View->DrawAddressPanel(TDaliPanelMode::Search);
    return true;
}

void TDALISEARCH::StepReportShown() {
    if (Volny()) SendDriverCmd(kThreeByteTop | kCmdPoll << 16, false);
    if (View) View->DrawAddressPanel(TDaliPanelMode::Search);
}

// The report waits for the user: no address is written before "@Next" is pressed, and the
// engine keeps the driver's state fresh meanwhile (state 18).
void TDALISEARCH::ShowScanReport() {
    const auto status = static_cast<uint32_t>(RCRAGetScanStatus(9));
    const uint32_t all = status & 0xFF, valid = (status >> 8) & 0xFF, without = (status >> 16) & 0xFF,
                   duplicate = status >> 24;
    AState = kStateReport;
    if (all == 0) {
        ShowReport(true, kNothing, kCaption, "", "", kCancel);
        return;
    }
    std::string text = kFound;
    if (valid) text += "\r\n" + std::string(kValid) + std::to_string(valid);
    if (without) text += "\r\n" + std::string(kWithout) + std::to_string(without);
    if (duplicate) text += "\r\n" + std::string(kDuplicate) + std::to_string(duplicate);
    text += "\r\n\r\n" + std::string(kTotal) + std::to_string(all);
    const bool next = without > 0 || duplicate > 0;
    if (next) text += "\r\n\r\n  Tlačítkem \"" + std::string(kNext) + "\"" + kNextHint;
    ShowReport(true, text, kCaption, next ? kNext : "", kRead, kCancel);
}

void TDALISEARCH::ContinueAfterReport(int32_t type) {
    ShowReport(false, "", "", "", "", "");
    if (type == 1) {
        SearchSHORT = SearchINDEX = SearchINITSA = 0;
        SearchCFG = kCfgAssignAddresses;
        SetSearchState(16);
    } else if (type == 2) {
        SearchSHORT = 1;
        SearchINDEX = 0;
        SearchINITSA = 0;
        SearchCFG = 0;
        SetSearchState(4);
    } else {
        SetSearchState(1);
    }
}

void TDALISEARCH::ShowReportOnClick(int32_t aBtnTag) {
    ShowReport(false, "", "", "", "", "");
    if (AState == kStateReport && aBtnTag >= 0 && aBtnTag <= 15) ContinueAfterReport(aBtnTag);
    else SetSearchState(1);
}
