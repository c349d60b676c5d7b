// The command channel to a gateway's DALI driver: driver commands into the controller object's
// raw command buffer, the driver's reply back from the object's slave state, the DALI frame in
// flight with its answer, the connection watch and the debug command.
#include <algorithm>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {

constexpr int32_t kTypeDimmer = 4;
constexpr int32_t kTypeDaliAC = 8;
// Devices below this second firmware version take an application extended configuration
// frame (opcodes 224..235) once; the session kernel sends it again under the next sequence.
constexpr int32_t kFW2VerRepeatLimit = 514;
// Marks a word for SendDriverCmd as a DALI frame (address and opcode in the low 16 bits) that
// needs a sequence number.
constexpr uint32_t kFrameBit = 0x01000000;
// A top byte of 0xFF means the command has three bytes; any other top byte is sent as the first of
// four.
constexpr uint32_t kThreeByteTop = 0xFF000000;
constexpr int32_t kHoldBusyMs = 5000;
constexpr int32_t kHoldIdleMs = 1000;
constexpr double kWatchMs = 5000;
// Not a count but a mark well above the two attempts ConnectionWatch makes.
constexpr int32_t kGaveUp = 100;
constexpr int32_t kReadRequested = 1;
constexpr int32_t kStateRead = 8;

std::string Hex(uint32_t b) { return ByteToHex2(static_cast<uint8_t>(b)); }

// The caller must make sure that at + 3 lies inside the reply.
uint32_t WordLE(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) | static_cast<uint32_t>(r[at + 1]) << 8 | static_cast<uint32_t>(r[at + 2]) << 16 |
           static_cast<uint32_t>(r[at + 3]) << 24;
}

// Slot of a group or broadcast address byte; -1 for others.
int32_t GroupOrBroadcastSlot(int32_t addr) {
    // Group bytes run from 0x80 to 0x9F with the number in bits 1-4: 0x87 is group 3. Bit 0 does
    // not matter, so 0xFE and 0xFF both mean broadcast.
    if ((addr & 0xE0) == 0x80) return kDaliLampGroup0 + ((addr >> 1) & 0x0F);
    if ((addr & 0xFE) == 0xFE) return kDaliLampBroadcast;
    return -1;
}

}  // namespace

bool TDALISEARCH::RepeatAllowance(uint32_t addressByte, uint32_t opcode) const {
    // Applies only when the channel object is a dimmer; GetFWParams is called before the version
    // is compared.
    if (!Prvek || !DaliACObject || DaliACObject->DejTyp(true) != kTypeDimmer) return false;
    Prvek->GetFWParams(false);
    if (Prvek->FW2Ver >= kFW2VerRepeatLimit) return false;
    // Bit 0 must be set, which leaves out direct arc power frames. Below 0xA0 lie the short and
    // group addresses; 0xFF is the broadcast.
    const bool addressed = (addressByte & 1) && (addressByte == 0xFF || addressByte < 0xA0);
    return addressed && opcode >= 224 && opcode <= 235;
}

// Replaces the whole command buffer without looking, so callers first check that the object exists
// and its buffer is empty. The length byte counts the 0xFE and the payload but not itself: 25 03
// A0 goes out as 04 FE 25 03 A0.
void TDALISEARCH::PutCmd(const std::vector<uint8_t>& bytes, uint32_t holdMs) {
    std::vector<uint8_t> cmd{static_cast<uint8_t>(bytes.size() + 1), 0xFE};
    cmd.insert(cmd.end(), bytes.begin(), bytes.end());
    DaliACObject->CMD = std::move(cmd);
    // Any state but 8 makes Volny() false, so the channel counts as taken from here on.
    DaliACObject->MemStateState = 32;
    if (Prvek) Prvek->SetCMDIHoldTime(static_cast<int32_t>(holdMs));
}

uint32_t TDALISEARCH::SendDriverCmd(uint32_t cmd, bool build) {
    // Returns 0 without touching the sequence or DaliCmd when nothing can be sent, so the caller
    // can simply try again later.
    if (!DaliACObject || cmd == 0 || !DaliACObject->CMD.empty()) return 0;
    bool repeated = false;
    if (build && (cmd & kFrameBit)) {
        const uint32_t addr = (cmd >> 8) & 0xFF;
        const uint32_t op = cmd & 0xFF;
        int32_t seq = (DaliCmd.seq + 1) & 15;
        int32_t inFlight = seq;
        if (RepeatAllowance(addr, op)) {
            // The kernel repeats the frame under seq + 1, which must stay a 4-bit sequence.
            if (seq == 15) seq = 0;
            // The answer is awaited under the repeat's number. After sequence 14 the next is 15,
            // which wraps to 0, and the answer is expected under 1.
            inFlight = seq + 1;
            repeated = true;
        }
        // The zero status marks the frame as unanswered until AcceptFrameAnswer fills it in.
        DaliCmd = {inFlight, static_cast<int32_t>(addr), static_cast<int32_t>(op), 0, 0};
        // With sequence 5, the request 0x010003A0 becomes 0xFF2503A0 and leaves as 25 03 A0.
        cmd = kThreeByteTop | static_cast<uint32_t>(0x20 + seq) << 16 | addr << 8 | op;
    } else if (build) {
        cmd = kThreeByteTop | (cmd & 0xFFFFFF);
    }
    const bool three = (cmd >> 24) == 0xFF;
    std::vector<uint8_t> bytes;
    if (!three) bytes.push_back(static_cast<uint8_t>(cmd >> 24));
    bytes.insert(bytes.end(), {static_cast<uint8_t>(cmd >> 16), static_cast<uint8_t>(cmd >> 8), static_cast<uint8_t>(cmd)});
    const uint8_t c0 = bytes[0];
    const bool frame = c0 >= 0x20 && c0 <= 0x3F;
    const bool idleCmd = c0 == 0x40 || c0 == 0x41 || AState == 0;
    // Only noted here; RequestDimmObjRead does the marking and clears the request.
    if (idleCmd) ReadDimmObjRq = true;
    PutCmd(bytes, idleCmd ? kHoldIdleMs : kHoldBusyMs);
    // A repeated frame goes without a pending sequence, which tells the kernel to send it again.
    DaliACObject->MemSlaveIndex = frame && !repeated ? (c0 & 0x1F) : -1;
    std::string log = ">>:  " + Hex(bytes[0]) + " " + Hex(bytes[1]) + " " + Hex(bytes[2]);
    if (!three) log += " | " + Hex(bytes[3]);
    Log(log);
    return cmd;
}

// Sends a command given as little-endian words, the first byte being the low byte of Cmd[0], the
// reverse of SendDriverCmd. `n` is the index of the last word, not their number: three words need
// n = 2.
uint32_t TDALISEARCH::SendCmdExt(int32_t CmdLen, const uint32_t* Cmd, int32_t n) {
    if (!DaliACObject || !Cmd || n < 0 || Cmd[0] == 0 || !DaliACObject->CMD.empty()) return 0;
    const uint32_t w0 = Cmd[0];
    const uint32_t c0 = w0 & 0xFF;
    // With -1 the length follows the driver's features: 12 bytes for codes from 0xE0 with
    // kDaliDrvRCF0_5, 4 with a cache unless the top byte is 0xFF, otherwise 3.
    if (CmdLen == -1) {
        if ((RCacheAvailable & kDaliDrvRCF0_5) && c0 >= 0xE0) CmdLen = 12;
        else if ((RCacheAvailable & kDaliDrvRCache) && (w0 >> 24) != 0xFF) CmdLen = 4;
        else CmdLen = 3;
    }
    if (CmdLen < 3) return 0;
    CmdLen = std::min(CmdLen, 12);
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < CmdLen; ++i) {
        // Bytes beyond the last given word are sent as zero.
        const uint32_t w = i / 4 <= n ? Cmd[i / 4] : 0;
        bytes.push_back(static_cast<uint8_t>(w >> (8 * (i % 4))));
    }
    if (c0 >= 0x20 && c0 <= 0x3F) {
        // A frame here brings its own sequence. When the kernel will repeat it, the answer is
        // expected under the next one: 0x25 waits for 6.
        const int32_t seq = RepeatAllowance(bytes[1], bytes[2]) ? static_cast<int32_t>((c0 + 1) & 15)
                                                                 : static_cast<int32_t>(c0 & 0x1F);
        DaliCmd = {seq, bytes[1], bytes[2], 0, 0};
    }
    PutCmd(bytes, kHoldBusyMs);
    std::string log = ">>:  " + Hex(bytes[0]) + " " + Hex(bytes[1]) + " " + Hex(bytes[2]);
    if (CmdLen >= 4) log += " | " + Hex(bytes[3]);
    if (CmdLen >= 12) {
        log += " >";
        for (int32_t i = 4; i < 12; ++i) log += (i == 8 ? " | " : " ") + Hex(bytes[static_cast<size_t>(i)]);
    }
    Log(log);
    return w0;
}

bool TDALISEARCH::Volny() const {
    // Free means both that the object's state has been read and that no command is still waiting
    // to go out.
    return DaliACObject && DaliACObject->MemStateState == 8 && DaliACObject->CMD.empty();
}

// Meant to be called again until the frame named by NewRqDaliCmd has its answer. Negative results
// mean not there yet: -3 busy with something else, -2 not requested so far, -1 sent but without a
// status; 0 means its own frame is still under way. Otherwise the status is in bits 8 and up with
// the answer below: status 0x20 and answer 0xFE give 0x20FE.
int32_t TDALISEARCH::DaliCmdRequest(int32_t flags, int32_t progress) {
    const int32_t addr = (NewRqDaliCmd >> 8) & 0xFF;
    const int32_t op = NewRqDaliCmd & 0xFF;
    const bool requested = DaliCmd.addr == addr && DaliCmd.opcode == op;
    if (!Volny()) return requested ? 0 : -3;
    const uint32_t frame = kFrameBit | (static_cast<uint32_t>(NewRqDaliCmd) & 0xFFFF);
    if (!requested) {
        if (flags & 1) SendDriverCmd(frame, true);
        if (flags & 4) Progress(progress, LngText(nullptr, "DALIConfig/Working"));
        return -2;
    }
    if (DaliCmd.status == 0) {
        // The channel is free again but no answer came, so flag 2 sends the frame once more under
        // a new sequence number.
        if (flags & 2) SendDriverCmd(frame, true);
        return -1;
    }
    // Taken before the flags below clear the request.
    const int32_t result = DaliCmd.answer + (DaliCmd.status << 8);
    if (flags & 16) {
        NewRqDaliCmd = -1;
        // The finished frame must stop matching, or a later request for the same address and
        // opcode, say 0xA0, would get this old answer instead of being sent.
        DaliCmd.opcode = 255;
    }
    if (flags & 32) Progress(100, " ");
    if (flags & 64) FinishStep(true);
    return result;
}

void TDALISEARCH::ResetDaliSeq(int32_t a) {
    // From 80 on, the low four bits set the sequence (83 gives 3); zero or less keeps it; 1 to 79
    // advance it by the low three bits, modulo 16.
    if (a >= 80) DaliCmd.seq = a & 15;
    else if (a <= 0) DaliCmd.seq &= 15;
    else DaliCmd.seq = (DaliCmd.seq + (a & 7)) & 15;
    DaliCmd.addr = 0;
    DaliCmd.opcode = 255;
    // Any non-zero status will do: zero would mean a frame still waiting for its answer.
    DaliCmd.status = 240;
    DaliCmd.answer = 0;
}

void TDALISEARCH::SetDriverInfo(uint32_t version, uint32_t features) {
    DaliDrvVersion = version & 0xFFFF;
    RCacheAvailable = features & 0xFFFF;
    // The limit depends on the version alone: 0x0480 gives 32, anything below 0x0400 gives 0.
    RCFWDMaxCount = DaliDrvVersion >= 0x0500 ? 56 : DaliDrvVersion >= 0x0400 ? 32 : 0;
}

bool TDALISEARCH::RCAvailable(int32_t aRCType) const {
    switch (aRCType) {
    case 1:
    case 2: return RCAvailableMask(kDaliDrvRCache);
    case 3: return RCAvailableMask(kDaliDrvRCF0_5);
    case 4: return RCAvailableMask(kDaliDrvRCFlash);
    case 5: return RCAvailableMask(kDaliDrvRCMB2);
    default: return false;
    }
}

TTOLKObject* TDALISEARCH::GetDaliACObject(bool onlyTypeDaliAC) const {
    // Without the flag the object is returned whatever its type, and may be null.
    if (onlyTypeDaliAC && DaliACObject && DaliACObject->DejTyp(true) != kTypeDaliAC) return nullptr;
    return DaliACObject;
}

void TDALISEARCH::CheckCMDIState(bool clearAttempts) {
    if (!Prvek || !DaliACObject) return;
    // Only these four session states are restarted; in any other the call changes nothing and
    // counts no attempt.
    switch (Prvek->CMDIState) {
    case stCMDILost:
    case stCMDIDeviceLock:
    case stCMDIActiveMenu:
    case stCMDIBadPass: break;
    default: return;
    }
    Prvek->CMDIState = stCMDIOff;
    // A command left in the buffer would keep Volny() false, and state 1 asks for the object to be
    // read anew.
    DaliACObject->CMD.clear();
    DaliACObject->MemStateState = 1;
    AttemptsToCon = clearAttempts ? 0 : AttemptsToCon + 1;
    // Restarts the silence period, so ConnectionWatch gives this attempt its full 5 seconds.
    LastRxTime = Ctx().clock().Now();
}

void TDALISEARCH::ConnectionWatch() {
    // Silence is counted from the last reply or the last restart. If the session keeps failing,
    // the count goes 0, 1, 2 and then to the gave-up mark; a driver reply sets it back to 0.
    if ((Ctx().clock().Now() - LastRxTime) * kMsPerDay <= kWatchMs) return;
    if (AttemptsToCon >= 2) AttemptsToCon = kGaveUp;
    else CheckCMDIState(false);
}

bool TDALISEARCH::AwaitChannelState() {
    if (ChannelStateKnown()) return false;
    // A controller object announced by the device after its read was asked for (or one of a
    // project saved before it was read) has no state and no request for one: the channel would
    // never come free.
    if (DaliACObject->MemStateState == kStateRead) {
        // Remembered, so a later state change caused by sending a command is not taken for an
        // unread channel.
        channelKnown_ = true;
        return false;
    }
    // Asked for only from state 0, so repeated calls do not disturb a read already under way.
    if (DaliACObject->MemStateState == 0) DaliACObject->MemStateState = kReadRequested;
    ShowProgress(0, 0, LngText(nullptr, "DALIConfig/ReadingDriverState"), 100);
    return true;
}

void TDALISEARCH::RequestDimmObjRead() {
    for (TTOLKObject* o = Prvek ? Prvek->Objects.get() : nullptr; o; o = o->Next())
        if (o != DaliACObject && o->DejTyp(true) == kTypeDimmer) o->MemStateState = 1;
    ReadDimmObjRq = false;
}

void TDALISEARCH::AcceptFrameAnswer(int32_t status, int32_t answer) {
    // From here DaliCmdRequest sees the frame as answered, provided the status is not zero.
    DaliCmd.status = status;
    DaliCmd.answer = answer;
    const int32_t addr = DaliCmd.addr;
    const int32_t op = DaliCmd.opcode & 0xFF;
    // A direct arc power frame has no answer of its own; its opcode is a level, and storing
    // its status there would overwrite the query value of the same number.
    if (addr & 1) {
        if ((addr & 0x80) == 0) {
            // The short address is the byte without its lowest bit: 0x0B is lamp 5.
            StoreAnswer(addr >> 1, op, status, answer);
        } else if (TDaliLamp* slot = Lamp(GroupOrBroadcastSlot(addr))) {
            int32_t& v = slot->Values[static_cast<size_t>(op)];
            // The order matters: a failure bit wins over an answer bit, so status 0x60 is stored
            // as failed. A status with none of these bits leaves the old value in place.
            if (status & 0xC0) v = kDaliValFailed;
            else if (status & 0x20) v = (answer & 0xFF) | kDaliValValid;
            else if (status & 0x10) v = (answer & 0xFF) | kDaliValNoAnswer;
        }
    }
    Log("<<: " + Hex(static_cast<uint32_t>(DaliCmd.seq)) + " " + Hex(static_cast<uint32_t>(addr)) + " " +
        Hex(static_cast<uint32_t>(op)) + " " + Hex(static_cast<uint32_t>(status)) + " " + Hex(static_cast<uint32_t>(answer)));
}

void TDALISEARCH::ProcessDriverReply(bool withReply) {
    TTOLKObject* obj = DaliACObject;
    if (!obj) return;
    int32_t replyCode = -1;
    if (withReply) {
        // Copied and cleared at once, so the same reply is not processed again on the next call.
        const std::vector<uint8_t> r = obj->MemSlaveState;
        obj->MemSlaveState.clear();
        if (r.size() > 2) {
            // Any reply longer than two bytes proves the connection alive, even one that belongs
            // to no pending frame.
            LastRxTime = Ctx().clock().Now();
            AttemptsToCon = 0;
            std::string text;
            for (size_t i = 0; i < r.size(); ++i) {
                text += i == 3 ? "| " + Hex(r[i]) + " <" : Hex(r[i]);
                text += i == 7 ? " | " : " ";
            }
            LastRxSlaveState = text;
            // A reply of 12 bytes or more also carries a cache record: byte 3 and the two words at
            // 4 and 8. The length check keeps WordLE within the reply.
            if (r.size() >= 12) RCStoreRecord(r[3], WordLE(r, 4), WordLE(r, 8));
            const int32_t r0 = r[0], r1 = r[1], r2 = r[2];
            replyCode = r0;
            bool logged = false;
            if (r0 <= 0x1F) {
                // An answer under another sequence belongs to an earlier frame and must not
                // complete the current one; it is just logged below.
                if ((r0 & 0x1F) == DaliCmd.seq) {
                    AcceptFrameAnswer(r1, r2);
                    logged = true;
                }
            } else if (r0 <= 0x3F) {
                // Asks for the result under the same sequence: 5 sends 05 00 01. Passing false for
                // `build` keeps DaliCmd as it is, so the answer still matches.
                if ((r0 & 0x1F) == DaliCmd.seq) SendDriverCmd(kThreeByteTop | static_cast<uint32_t>(r0 & 0x1F) << 16 | 0x0001, false);
            } else if (r0 <= 0x7F) {
                // The report is folded into the 0xC0 range: 0x41 becomes 0xC1.
                SearchAState = r0 | 0xC0;
                // Only in these engine states are the next two bytes taken as search index and
                // short address; elsewhere they would overwrite the values found.
                if (AState == 4 || AState == 7 || AState == 17 || AState == 48) {
                    SearchINDEX = r1;
                    SearchSHORT = r2;
                }
            } else if (r0 >= 0xA0 && r0 <= 0xBF) {
                SearchAState = 0;
            } else if (r0 >= 0xC0 && r0 <= 0xDF) {
                // The flashing status: the driver's flashing count and the cache kind it works in
                // (a kind this system does not know is left alone).
                if ((r0 & 31) == 0x1E && RCAvailableMask(kDaliDrvRCache) && RCAvailableMask(kDaliDrvRCFlash)) {
                    // The count takes the top byte and the lower 24 bits stay as they were.
                    RCFlash_FlashingState = (RCFlash_FlashingState & 0x00FFFFFFu) | static_cast<uint32_t>(r2) << 24;
                    if (r1 != RCType && r1 <= kRCTypeLast) SetRCType(r1, 0);
                }
            }
            if (!logged) Log("<<: " + LastRxSlaveState);
        }
    }
    // Runs without a reply too, with code -1, so a freshly read object state is still taken over.
    if (obj->MemStateState == 8) ReadControllerState(replyCode);
}

void TDALISEARCH::ReadControllerState(int32_t replyCode) {
    TTOLKObject* obj = DaliACObject;
    if (obj->DejTyp(true) == kTypeDaliAC) {
        const auto& s = obj->MemState;
        if (s.size() < 5) {
            // A state too short to read clears the flags but leaves the search state and driver
            // data alone.
            SearchLastFlags = 0;
        } else {
            SearchLastFlags = s[0];
            // The object's state is only read again by a state request, while every driver reply
            // brings a newer search state: a search-state report wins, and a state already taken
            // is not taken again over what later replies said.
            const bool report = (replyCode >= 0x40 && replyCode <= 0x7F) || (replyCode >= 0xA0 && replyCode <= 0xBF);
            if (!report && obj->MemStateTime != stateTaken_) SearchAState = s[1];
            stateTaken_ = obj->MemStateTime;
            // With bit 0x10 clear, byte 2 is the high byte of the version: 5 gives 0x0500. Byte 3
            // holds the features.
            if (!(s[0] & 0x10)) SetDriverInfo(static_cast<uint32_t>(s[2]) << 8, s[3]);
        }
        if (replyCode == 0x41) {
            if (SearchLastFlags == 0xFE) {
                // The opening part must be queued before the part that adds to it and sends.
                obj->CmdForObject("F0", cfoMULTIfirst);
                obj->CmdForObject("00", cfoMULTIaddTX);
            } else {
                obj->CmdForObject("00", cfoSINGLEtx);
            }
        }
    } else if (replyCode == 0x41 && Prvek) {
        Prvek->SetCMDIHoldTime(0);
    }
}

// ---- debug command ----

void TDALISEARCH::dbgCmdEdit(int32_t pindex, int32_t, const std::string& sValue) {
    if (pindex != 20) return;
    std::array<uint8_t, 12> bytes{};
    // Starts from the current command, so bytes the typed text does not fill keep their value.
    for (int32_t i = 0; i < 12; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(dbgGetCmdByte(i, 0xFF));
    std::string digits;  // pairs may be typed with spaces between them
    for (char ch : sValue)
        if (ch != ' ') digits += ch;
    HexPairsToBytes(digits, bytes, bytes.size());
    for (int32_t i = 0; i < 12; ++i) dbgSetCmdByte(i, 0xFF, bytes[static_cast<size_t>(i)]);
}

void TDALISEARCH::dbgSetCmdByte(int32_t index, uint32_t bitmask, uint32_t nValue) {
    if (index < 0 || index > 11) return;
    const uint32_t shift = 8 * static_cast<uint32_t>(index % 4);
    const uint32_t mask = (bitmask & 0xFF) << shift;
    uint32_t& w = dbgCmd[static_cast<size_t>(index / 4)];
    // Changes only the bits chosen by the mask: index 5, mask 0x0F and value 3 set bits 8-11 of
    // word 1 to 3.
    w = (w & ~mask) | ((nValue << shift) & mask);
}

uint32_t TDALISEARCH::dbgGetCmdByte(int32_t index, uint32_t bitmask) const {
    if (index < 0 || index > 11) return 0;
    const uint32_t b = (dbgCmd[static_cast<size_t>(index / 4)] >> (8 * (index % 4))) & 0xFF;
    // Mask bits above the lowest byte come back set in the result, so a plain byte needs a mask of
    // 0xFF.
    return (b & bitmask & 0xFF) | (bitmask & 0xFFFFFF00);
}

uint32_t TDALISEARCH::dbgSetCmd(int32_t index, uint32_t bitmask, uint32_t nValue) {
    // Indexes whole words, 0 to 2, unlike the byte functions above.
    if (index < 0 || index > 2) return 0;
    uint32_t& w = dbgCmd[static_cast<size_t>(index)];
    w = (w & ~bitmask) | (nValue & bitmask);
    return w;
}

void TDALISEARCH::dbgProcess(bool newCmdSend) {
    if (newCmdSend) dbgCmdWait = true;
    // The request stays pending while SendCmdExt returns 0, for instance because an earlier
    // command still fills the buffer, and a later call tries again. The 2 is the index of the last
    // word.
    if (dbgCmdWait && SendCmdExt(-1, dbgCmd.data(), 2) != 0) dbgCmdWait = false;
}
