#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/frame_text.h"
#include "core/model/route_ids.h"
#include "core/platform/date_time.h"

// The display texts of a message: the decoded text, the route text and the message as a CSV
// line. A message holds them only once one is set, so that a long log does not carry three
// empty texts per message.
struct TTOLKMessageTexts {
    std::string Description;
    std::string Route;
    std::string CsvLine;
};

// Holds a message's display texts once one is set; a copy of the message copies them.
class TTOLKMessageTextsHolder {
public:
    TTOLKMessageTextsHolder() = default;
    TTOLKMessageTextsHolder(const TTOLKMessageTextsHolder& other) : texts_(Copy(other)) {}
    TTOLKMessageTextsHolder& operator=(const TTOLKMessageTextsHolder& other) {
        if (this != &other) texts_ = Copy(other);
        return *this;
    }
    TTOLKMessageTextsHolder(TTOLKMessageTextsHolder&&) noexcept = default;
    TTOLKMessageTextsHolder& operator=(TTOLKMessageTextsHolder&&) noexcept = default;
    ~TTOLKMessageTextsHolder() = default;

    // The texts to write, made empty when first asked for.
    TTOLKMessageTexts& Edit() {
        if (!texts_) texts_ = std::make_unique<TTOLKMessageTexts>();
        return *texts_;
    }
    // The texts to read; null while none was set.
    const TTOLKMessageTexts* Find() const { return texts_.get(); }
    void Clear() { texts_.reset(); }

private:
    static std::unique_ptr<TTOLKMessageTexts> Copy(const TTOLKMessageTextsHolder& other) {
        return other.texts_ ? std::make_unique<TTOLKMessageTexts>(*other.texts_) : nullptr;
    }
    std::unique_ptr<TTOLKMessageTexts> texts_;
};

// One radio message as the program keeps it: the raw frame text, reception data, the
// decoded fields, the route with its route state, counters and hash, and display fields.
//
// Route state byte: below C0 hex a direct message; from C0 hex on a routed one with the
// number of jumps less one in bits 4-5 and the current step in bits 0-3 (bit 3 set on the
// way back).
struct TTOLKMessage {
    // Links of the list the message is in (see TTOLKMessageList); not owning.
    TTOLKMessage* Dalsi = nullptr;
    TTOLKMessage* Predchozi = nullptr;
    int32_t Tag = 0;
    // The transceiver frame as hexadecimal text.
    TFrameText RAWData;
    int8_t RSSI = 0;
    uint8_t LQI = 0;
    uint32_t Time = 0;
    TDateTime RealTime = 0;
    uint32_t ReplyTimeout = 0;
    // -1 not decoded, 0 and up decoded, other negative values decoding errors.
    int32_t DecodeState = 0;
    // Byte 0 the data length L, byte 1 the type byte (the route state of a routed message),
    // bytes 2..L the payload.
    std::array<uint8_t, 51> MsgData{};
    uint8_t MsgType = 0;
    int32_t DevID = 0;
    int32_t DevID2 = 0;
    std::array<uint8_t, 6> PassData{};
    uint8_t RouteState = 0;
    TTOLKROUTEIDS RID;
    std::array<uint8_t, 3> RetrData{};
    uint8_t CntH = 0;
    uint8_t CntL = 0;
    uint8_t HashH = 0;
    uint8_t HashL = 0;
    bool HashOK = false;
    int32_t Index = 0;
    bool TimeRef = false;
    int32_t FilterIndex = 0;
    // Windows colour value (00BBGGRR).
    int32_t LineColor = 0;
    // Where the list that holds the message keeps it (see TTOLKMessageList).
    uint32_t ListSlot = 0;
    // Description, Route and CsvLine.
    TTOLKMessageTextsHolder Texts;

    // Length byte and type byte of the decoded data; 0 while the message is not decoded.
    uint8_t MsgLenB0() const;
    uint8_t MsgTypeB1() const;
    // Sets the route state of a new message with aJMPS jumps (0 for a direct message).
    uint8_t SetRouteState(int aJMPS);
    int GetRouteJMPS() const;
    // DevID2 for -1, route slot for 0..jumps-1, else 0.
    int32_t GetRouteID(int rIDindex) const;
    int32_t GetLastIDinRoute() const;
    // Mask of the hops done so far: bit k of the low byte hop k towards the destination,
    // of the high byte hop k of the answer.
    uint16_t GetRouteSteps() const;
    // Mask with the bit of the hop under way.
    uint16_t GetRouteStepAct() const;
    // Position of the sender of the current hop; -1 without a route or past its end.
    int RouteTxIndex() const;
    int32_t RouteTxID() const;
    // RAWData as a text.
    std::string RAWDataWide() const;
    // Size of the receiver signal table of a type C0 hex reply, 0 for other messages.
    uint8_t RxCPP_RssiTabSize() const;
    int RxCPP_MaxRowRxIndex() const;
};

// A new message record, reset, with the tick in Time and the present wall time in RealTime.
// Null when the record cannot be allocated.
std::unique_ptr<TTOLKMessage> NewTolkMessage(uint32_t tick);
// The same with a wall time the caller has read (one reading for many records).
std::unique_ptr<TTOLKMessage> NewTolkMessage(uint32_t tick, TDateTime now);

// Resets the fields of a message for reuse, RealTime to the present wall time (or `now`).
// RID, RetrData, HashH and HashL keep their values (the sender or the decoder sets them).
void ResetTolkMessage(TTOLKMessage& message);
void ResetTolkMessage(TTOLKMessage& message, TDateTime now);

// A doubly linked list of messages linked through Dalsi/Predchozi. The list owns its
// messages; they keep their addresses while in it, so other objects may point at them.
class TTOLKMessageList {
public:
    TTOLKMessageList() = default;
    ~TTOLKMessageList();
    TTOLKMessageList(const TTOLKMessageList&) = delete;
    TTOLKMessageList& operator=(const TTOLKMessageList&) = delete;

    TTOLKMessage* First() const { return first_; }
    TTOLKMessage* Last() const { return last_; }
    size_t Count() const { return owned_.size(); }
    // Whether the message (a live one, in this list or not) is in this list.
    bool Contains(const TTOLKMessage* message) const;

    // Appends the message at the end; returns it (null for a null message).
    TTOLKMessage* Append(std::unique_ptr<TTOLKMessage> message);
    // Inserts the message before `before` (at the end when `before` is null or not in
    // this list); returns it.
    TTOLKMessage* InsertBefore(TTOLKMessage* before, std::unique_ptr<TTOLKMessage> message);
    // Unlinks the message and hands it back; null when it is not in this list.
    std::unique_ptr<TTOLKMessage> Remove(TTOLKMessage* message);
    // Frees every message.
    void Clear();
    // Makes room for `count` messages in all, so that appending them does not regrow the index.
    void Reserve(size_t count) { owned_.reserve(count); }

private:
    TTOLKMessage* first_ = nullptr;
    TTOLKMessage* last_ = nullptr;
    // The messages in no particular order; each knows its place here (ListSlot), so that
    // finding and removing one needs no search and no index of its own.
    std::vector<std::unique_ptr<TTOLKMessage>> owned_;
};
