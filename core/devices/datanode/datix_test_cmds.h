#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TTOLKObject;

// Commands a technician sends to a connected data node from its test page. Each is the content
// of an object's command buffer: byte 0 the number of bytes that follow, byte 1 the command
// code, then its parameters. The session kernel sends the buffer once the object's state says
// a command is pending.
using TDatixCmd = std::vector<uint8_t>;

// Most value or frame bytes one command carries.
inline constexpr size_t kDatixCmdMaxData = 19;
// Item values of the message list of the test page: templates are 1 to 999; frames typed by
// hand are 1000 (text) and 1001 (hex) in the old form, and 2000 and up (with the mode in the
// value) from firmware 0x0112.
inline constexpr int32_t kDatixMsgFrameOld = 1000;
inline constexpr int32_t kDatixMsgFrameNew = 2000;
// "As the template says" for the delay, count and repeat of a template send.
inline constexpr uint8_t kDatixSendByCfg = 255;
// The variable number of a reply that holds a sent frame instead of a variable.
inline constexpr uint8_t kDatixFrameReply = 255;

// Codes of the commands (byte 1 of the buffer) as the node reads them.
inline constexpr uint8_t kDatixCodeVarRead = 0xFE;
inline constexpr uint8_t kDatixCodeSendTemplate = 0x20;
inline constexpr uint8_t kDatixCodeFrameOld = 0x80;   // + the frame length
inline constexpr uint8_t kDatixCodeFrameNew = 0xA0;   // + the frame length, then kDatixFrameHead
inline constexpr uint8_t kDatixCodeService = 0xA0;    // then one of the service codes and 00 00 00 00
inline constexpr uint8_t kDatixServiceReset = 0x0C;
inline constexpr uint8_t kDatixServiceStop = 0x20;
inline constexpr uint8_t kDatixServiceFlush = 0x10;
// What follows the code of a variable write (then the number and the value) and of a frame in
// the new form (then the mode byte and the frame).
inline constexpr uint8_t kDatixWriteHead[] = {0x00, 0xFF, 0xFF, 0xFF};
inline constexpr uint8_t kDatixFrameHead[] = {0x40, 0x64, 0x00, 0x05};

TDatixCmd DatixCmdRelay(bool on);
// Asks for the state alone.
TDatixCmd DatixCmdStateRead();
TDatixCmd DatixCmdReadVar(uint8_t varIndex);
// Writes 1 to 19 value bytes (more are cut) into a variable of the type; empty without bytes.
TDatixCmd DatixCmdWriteVar(uint8_t varIndex, int32_t varType, std::span<const uint8_t> value);
TDatixCmd DatixCmdSendTemplate(uint8_t msgIndex, uint8_t delay, uint8_t count, uint8_t repeat);
// Sends up to 19 frame bytes (more are cut) on the serial port: before firmware 0x0112 in the
// old form, from it in the new form with its mode byte (0x00 plain, 0x40 with macros, 0x60 the
// test maker). Empty without bytes.
TDatixCmd DatixCmdSendFrame(std::span<const uint8_t> frame, bool isFw0112, uint8_t mode);
// The mode byte of a frame item value of 2000 and up.
uint8_t DatixFrameMode(int32_t msgValue);
TDatixCmd DatixCmdResetCounters();
TDatixCmd DatixCmdStopSending();
TDatixCmd DatixCmdFlush();

// Whether the object has a command the session kernel has not finished (to send, pending or sent).
bool DatixCommandPending(const TTOLKObject& object);
// Puts the command into the object's command buffer and marks it pending (state 64). Nothing,
// and false, while another command is unfinished or for an empty command: a command written
// over one already sent would never be matched with its reply.
bool DatixPutCommand(TTOLKObject& object, TDatixCmd cmd);

// A new value typed for a variable, as the bytes a write sends. Texts (types 1 to 19) are the
// text in the node's code page with its C escapes undone, cut to the type's length; numbers
// (28 to 31) are read as DatixTextToVarValue reads them (kind 0), 4 bytes most significant
// first. `Fits` is false when the variable cannot hold what was typed: a number that does not
// read or lies outside the type's range (the bytes then hold what DatixTextToVarValue made of
// it), a character the code page lacks, or a type that holds no values (no bytes).
struct TDatixNewValue {
    std::vector<uint8_t> Bytes;
    bool Fits = false;
};
TDatixNewValue DatixNewValue(int32_t varType, std::string_view text);
