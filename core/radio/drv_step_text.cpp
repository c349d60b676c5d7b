/*
 * Translates a driver's step counter into the name of the step it stands at, for diagnostic
 * output. The low byte of the counter is the step code and selects a fixed text; the remaining
 * bits appear only in the optional hex prefix. Nothing is stored between calls.
 */
#include <cstdio>
#include <string>

#include "core/radio/com_drv.h"

namespace {

// Codes are grouped by routine, mostly in runs of eight or sixteen, and the last code of a run is
// often its Return step, as with 15, 31 and 79. The numbers must match those the driver sets, so a
// new step needs a free code, not a renumbering. The texts are literals and stay valid for the
// whole run of the program.
const char* StepText(uint32_t code) {
    switch (code) {
        case 1: return "DrvLock()/Base";
        case 2: return "DrvLock()/Prepare";
        case 7: return "DrvLock()/Return";
        case 8: return "DrvUnlock()/FreeInterface";
        case 9: return "DrvUnlock()/Child";
        case 14: return "DrvUnlock()/Base";
        case 15: return "DrvUnlock()/Return";
        case 16: return "DrvWakeUpProcess()/Base";
        case 17: return "DrvWakeUpProcess()/Child";
        case 18: return "DrvWakeUpProcess()/GoClose";
        case 19: return "DrvWakeUpProcess()/Clossing";
        case 20: return "DrvWakeUpProcess()/Closed";
        case 21: return "DrvWakeUpProcess()/GoOpen";
        case 22: return "DrvWakeUpProcess()/Interface created";
        case 23: return "DrvWakeUpProcess()/GoOpenClear";
        case 24: return "DrvWakeUpProcess()/Identify/Unlock rd S-reg";
        // These six codes share a text that names only the routine, so they can be told apart only
        // by the hex prefix.
        case 25: case 26: case 27: case 28: case 29: case 30: return "DrvWakeUpProcess()/";
        case 31: return "DrvWakeUpProcess()/Return";
        case 32: return "FreeInterface()";
        case 33: return "FreeInterface()/RTS=False";
        case 34: return "FreeInterface()/Clear error!";
        case 35: return "FreeInterface()/Free";
        case 36: return "FreeInterface()/OK";
        case 45: return "FreeInterface()/Except!";
        case 46: return "FreeInterface()/ConLost!";
        case 48: return "CreateInterface()";
        case 49: return "CreateInterface()/Check DrvSetup";
        case 50: return "CreateInterface()/Create connection";
        case 51: return "CreateInterface()/OK";
        case 56: return "CreateInterface()/InvalidSetup!";
        case 61: return "CreateInterface()/Except!";
        case 62: return "CreateInterface()/NotOpen!";
        case 64: return "DrvRxProcess()/Base";
        case 65: return "DrvRxProcess()/Child";
        case 66: return "DrvRxProcess()/ReadData";
        case 67: return "DrvRxProcess()/ReadNewData";
        case 78: return "DrvRxProcess()/ReadError!";
        case 79: return "DrvRxProcess()/Return";
        // This code ends the run that begins at 80, yet it names a different routine from the
        // receive steps just before it.
        case 95: return "FramesProcess()/DelayToReopen";
        case 96: return "DrvDataProcess()/Base";
        case 97: return "DrvDataProcess()/RxPendingFrames";
        case 98: return "DrvDataProcess()/RxAnalyse";
        case 99: return "DrvDataProcess()/RxNewFrames";
        case 100: return "DrvDataProcess()/FramesProcess";
        case 101: return "DrvDataProcess()/SetBuffProcess";
        case 104: return "DrvDataProcess()/Child";
        case 111: return "DrvDataProcess()/Return";
        case 112: return "DrvTxProcess()/Base";
        case 113: return "DrvTxProcess()/Child";
        case 114: return "DrvTxProcess()/CheckTxCtrlRq";
        case 115: return "DrvTxProcess()/TxCtrl";
        case 116: return "DrvTxProcess()/CheckTxData";
        case 117: return "DrvTxProcess()/TxData";
        case 127: return "DrvTxProcess()/Return";
        case 128: return "SendToInterface(Ctrl)";
        case 129: return "SendToInterface(Ctrl)/Disabled";
        case 130: return "SendToInterface(Ctrl)/Compiled";
        case 144: return "SendToInterface(Data)";
        case 145: return "SendToInterface(Data)/Invalid!";
        case 146: return "SendToInterface(Data)/Compiled";
        case 147: return "SendToInterface(Data)/Except1!";
        // Codes 152-159 name no kind of data, unlike the Ctrl and Data runs above.
        case 152: return "SendToInterface()/BeginSend";
        case 153: return "SendToInterface()/EndSend";
        case 158: return "SendToInterface()/Except2!";
        case 159: return "SendToInterface()/Return";
        case 176: return "DrvSyncProcess()/Base";
        case 177: return "DrvSyncProcess()/Child";
        case 191: return "DrvSyncProcess()/Return";
        case 224: return "DrvSleepProcess()/Base";
        case 225: return "DrvSleepProcess()/Child";
        case 239: return "DrvSleepProcess()/Return";
        // Unlisted codes, such as 0 or 3, give an empty text, never a null pointer, so the caller
        // can build a string from the result.
        default: return "";
    }
}

}  // namespace

std::string DrvStepToStr(uint32_t loops, bool withHex) {
    // For 0x00012342 the low byte is 0x42, which is 66, so the text is "DrvRxProcess()/ReadData".
    // With the prefix it becomes "$00012342=DrvRxProcess()/ReadData".
    std::string text = StepText(loops & 0xFF);
    if (!withHex) return text;
    // The prefix needs eleven characters with its terminator. An unlisted code still shows its
    // number this way, with nothing after the equals sign.
    char hex[16];
    std::snprintf(hex, sizeof hex, "$%08X=", loops);
    return hex + text;
}
