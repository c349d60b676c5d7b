/*
 * Turns register words of a gateway object into the texts and states the data panels show, turns
 * panel input back into words, and runs a panel's writes and reads. The first part works on the
 * session's register image and sends nothing; an address is resolved through the map to its block
 * number, and from there to the configuration block that tells which device owns the data. The
 * second part is a chain of requests: every write in turn, an optional pause, then every read,
 * each started by the answer to the one before. The outcome goes into a GatixDataAccess shared
 * with the caller, and the session's Finish ends the operation.
 */
#include "core/devices/gateways/gatix_data_panels.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/model/level_texts.h"
#include "core/model/number_format.h"

namespace {

constexpr int32_t kReceivedDataType = 18;

// Index 0 is refused like one past the end, so callers get null for a type the map does not hold.
const TZ9GatixMBECfg* ObjOf(const TZ9GatixCfgRegMap& map, int32_t type) {
    if (type < 1 || type >= static_cast<int32_t>(map.MBObj.size())) return nullptr;
    return &map.MBObj[static_cast<size_t>(type)];
}

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// A register outside the image reads as 0. The 64-bit index lets callers add an offset to an
// address without overflow.
uint32_t Word(const GatixModbusSession& session, int64_t reg) {
    const TGatixRegisterImage& image = session.ModbusTemp();
    return reg >= 0 && reg < static_cast<int64_t>(image.size()) ? image[static_cast<size_t>(reg)] : 0;
}

// Index of A's data block within its type; -1 outside the type's blocks.
int32_t BlockNumber(const TZ9GatixMBECfg& obj, int32_t A) {
    // A step of 0 would divide by zero. An address just below the offset must be refused as well,
    // because division truncates towards zero: with offset 100 and step 10, address 95 would land
    // in block 0.
    if (obj.DataStep < 1 || A < obj.DataOffset) return -1;
    const int64_t n = (int64_t{A} - obj.DataOffset) / obj.DataStep;
    // With offset 100, step 10 and 3 blocks, address 129 gives block 2, while 130 gives 3 and so
    // -1.
    return n < obj.Count ? static_cast<int32_t>(n) : -1;
}

}  // namespace

int32_t GatixConfigBlockOf(const TZ9GatixCfgRegMap& map, int32_t type, int32_t A) {
    const TZ9GatixMBECfg* obj = ObjOf(map, type);
    const int32_t n = obj ? BlockNumber(*obj, A) : -1;
    if (n < 0) return -1;
    // Data and configuration blocks share their numbering but not their step, so the block number
    // carries over and is scaled by ConfigStep. The 64-bit sum is checked before it is narrowed.
    const int64_t C = int64_t{obj->ConfigOffset} + int64_t{n} * obj->ConfigStep;
    return C < 0 || C > INT32_MAX ? -1 : static_cast<int32_t>(C);
}

int32_t GatixDataStep(const TZ9GatixCfgRegMap& map, int32_t type) {
    const TZ9GatixMBECfg* obj = ObjOf(map, type);
    return obj ? obj->DataStep : 0;
}

bool GatixRowAssigned(const GatixModbusSession& session, int32_t type, int32_t A, int32_t value, bool receiver) {
    // An address outside the type's blocks names no configuration block (whose empty words
    // would otherwise match a zero value).
    const int32_t C = GatixConfigBlockOf(session.MBConfigMap, type, A);
    if (C < 0) return false;
    const uint32_t block = session.GetModbusTemp32(C, 0);
    // For a transmitter the top byte is masked off on both sides, so two values that differ only
    // there still match.
    return receiver ? block == static_cast<uint32_t>(value) : (block & 0xFFFFFF) == (static_cast<uint32_t>(value) & 0xFFFFFF);
}

std::string GatixWordText(uint32_t word) { return "$" + Hex(word & 0xFFFF, 4); }

// The whole text must be a number: empty text, a lone "$", trailing characters, a negative number
// and one too large for 32 bits all give -1. "$00FF" gives 255. The result is not limited to 16
// bits, so "70000" comes back as 70000.
int32_t GatixWordFromText(const std::string& text) {
    std::string_view digits = text;
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        digits.remove_prefix(1);
        base = 16;
    }
    int32_t value = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 0 ? -1 : value;
}

// Array index k sets bit k, so boxes 0 and 2 give 5.
uint16_t GatixRelayWord(const std::array<bool, 8>& boxes) {
    uint16_t word = 0;
    for (size_t k = 0; k < boxes.size(); ++k)
        if (boxes[k]) word = static_cast<uint16_t>(word | 1u << k);
    return word;
}

uint16_t GatixRollWord(int32_t posBar, int32_t inclBar) {
    // Position goes into the high byte and inclination into the low byte. Bars at 150 and 200
    // stand for levels 50 and 0, which gives $3200.
    return static_cast<uint16_t>((static_cast<uint32_t>(200 - posBar) << 8 & 0xFFFF) |
                                 (static_cast<uint32_t>(200 - inclBar) & 0xFF));
}

int32_t GatixRollRows(int32_t slotValue, bool assigned, int32_t dataStep) {
    if (!assigned) return 0;
    // The channel count is the top byte of the slot value, limited to 15. The first word of the
    // data block is not a row, hence dataStep - 1: 4 channels with a step of 3 give 2 rows.
    const int32_t channels = std::min<int32_t>(static_cast<int32_t>(static_cast<uint32_t>(slotValue) >> 24), 15);
    return std::max(std::min(channels, dataStep - 1), 0);
}

std::string GatixAnalogText(uint32_t raw, int32_t kind) {
    // The 32 bits are reinterpreted as a single, not converted as a number.
    const double value = std::bit_cast<float>(raw);
    switch (kind) {
    case 2: return FloatToStrFixed(value, 5, 1) + " %";
    case 4: return FloatToStrFixed(value, 5, 2) + " °C";
    case 6: return FloatToStrFixed(value, 5, 2) + " lux";
    default: return FloatToStrFixed(value, 5, 2);
    }
}

std::string GatixPercentText(uint32_t word) {
    return LevelToPercentText(static_cast<int>(word >> 8 & 0xFF)) + " / " + LevelToPercentText(static_cast<int>(word & 0xFF));
}

// Only the low byte decides, so $0100 is "Off".
std::string GatixContactText(uint32_t word) { return (word & 0xFF) != 0 ? "On" : "Off"; }

GatixRDataView GatixRDataState(const GatixModbusSession& session, int32_t A, int32_t ReadResult,
                               const std::string& idLabel) {
    GatixRDataView view;
    view.IdLabel = idLabel;
    const TZ9GatixMBECfg* obj = ObjOf(session.MBConfigMap, kReceivedDataType);
    const int32_t C = A > 0 ? GatixConfigBlockOf(session.MBConfigMap, kReceivedDataType, A) : -1;
    const bool valid = C >= 0;
    // A failed read (0) is also fresh, since it is an answer for this address; only -1 means that
    // nothing was read.
    const bool fresh = valid && ReadResult >= 0;
    view.Shown = valid;
    view.AddrLabel = valid ? std::to_string(A) : "-";
    if (valid) {
        const uint32_t blockId = session.GetModbusTemp32(C, 0xFFFFFF);
        uint32_t E = 0;
        const auto [end, ec] = std::from_chars(idLabel.data(), idLabel.data() + idLabel.size(), E, 16);
        const bool isNumber = !idLabel.empty() && ec == std::errc() && end == idLabel.data() + idLabel.size();
        // Only a label that is entirely a hexadecimal number above 0 is compared with the block's
        // ID; any other text is left as it is. Label 00A1B2 against block 00A1B3 gives "!!! 00A1B2
        // >> 00A1B3!!!" and hides the data, which belongs to another ID.
        if (isNumber && E > 0 && E != blockId) {
            view.IdLabel = "!!! " + Hex(E, 6) + " >> " + Hex(blockId, 6) + "!!!";
            view.Shown = false;
        }
    }
    if (fresh) view.CommColour = ReadResult == 1 ? GatixRDataView::Colour::Read : GatixRDataView::Colour::Failed;
    view.CommText = view.Shown ? session.GetModbusTempHex(A, false) : "-";
    // The block's first word is shown as CommText, so the table starts one register later.
    const int32_t rows = obj ? obj->DataStep - 1 : 0;
    for (int32_t r = 1; r <= rows; ++r) {
        std::array<std::string, 3> row;
        row[0] = view.Shown ? std::to_string(int64_t{A} + r) : "-";
        if (view.Shown) {
            const uint32_t word = Word(session, int64_t{A} + r);
            row[1] = GatixWordText(word);
            // The question mark says that the number comes from the image without a read having
            // been made for it.
            row[2] = std::to_string(word) + (fresh ? "" : "?");
        } else {
            row[1] = "?";
        }
        view.Rows.push_back(row);
    }
    return view;
}

namespace {

// Each write goes as its own request; the reads follow what they did. Every pending answer
// holds the chain, so it lives as long as the operation needs it.
struct DataAccessChain : std::enable_shared_from_this<DataAccessChain> {
    // Held by reference, so the session must outlive every pending answer of the chain.
    GatixModbusSession& session;
    GatixDataSteps steps;
    std::shared_ptr<GatixDataAccess> result;

    DataAccessChain(GatixModbusSession& s, GatixDataSteps st, std::shared_ptr<GatixDataAccess> r)
        : session(s), steps(std::move(st)), result(std::move(r)) {}

    void Write(size_t i) {
        if (i >= steps.Writes.size()) return AfterWrites();
        const auto [reg, value] = steps.Writes[i];
        // A register outside the image is skipped without a request. Its Written entry stays
        // false, so it counts as a failed write afterwards.
        if (reg < 0 || reg >= static_cast<int32_t>(session.ModbusTemp().size())) return Write(i + 1);
        // The write call gets only the register and a count, so the value has to be in the image
        // first.
        session.ModbusTemp()[static_cast<size_t>(reg)] = value;
        session.ModbusWriteRegsLogged(reg, 1, [self = shared_from_this(), i](bool ok) {
            self->result->Written[i] = ok;
            self->Write(i + 1);
        });
    }

    void AfterWrites() {
        // Called before the reads start, so the caller sees Written complete while Reads still
        // holds its initial values.
        if (steps.Written) steps.Written(*result);
        const bool allWritten =
            std::all_of(result->Written.begin(), result->Written.end(), [](bool ok) { return ok; });
        if (!allWritten && !steps.ReadAfterFailedWrite) {
            result->Read = false;
            return session.Finish(0, false);
        }
        if (allWritten && !steps.Writes.empty() && steps.PauseMs > 0)
            return session.Pause(steps.PauseMs, [self = shared_from_this()] { self->Read(0); });
        Read(0);
    }

    void Read(size_t i) {
        if (i >= steps.Reads.size()) {
            // With reads, they alone decide the operation's result, even after a failed write; the
            // writes decide only when there are no reads.
            const bool ok = steps.Reads.empty()
                                ? std::all_of(result->Written.begin(), result->Written.end(), [](bool w) { return w; })
                                : result->Read;
            return session.Finish(ok ? 1 : 0, ok);
        }
        const auto [start, count] = steps.Reads[i];
        session.ModbusReadRegsLogged(start, count, [self = shared_from_this(), i](bool ok) {
            self->result->Reads[i] = ok;
            // Starts true and falls at the first failed read; the remaining reads are still made.
            self->result->Read = self->result->Read && ok;
            self->Read(i + 1);
        });
    }
};

}  // namespace

bool StartGatixDataSteps(GatixModbusSession& session, GatixDataSteps steps, std::shared_ptr<GatixDataAccess> result) {
    result->Written.assign(steps.Writes.size(), false);
    result->Reads.assign(steps.Reads.size(), false);
    result->Read = !steps.Reads.empty();
    // Has to be taken before steps is moved into the chain below.
    const GatixModbusOp op = steps.Writes.empty() ? GatixModbusOp::ReadRegsLogged : GatixModbusOp::WriteRegsLogged;
    // The chain calls shared_from_this, so it must be owned by a shared_ptr. The start callback
    // holds the first reference and each pending answer a further one.
    auto chain = std::make_shared<DataAccessChain>(session, std::move(steps), std::move(result));
    return session.StartOperation(op, [chain] { chain->Write(0); });
}

bool StartGatixDataAccess(GatixModbusSession& session, std::vector<std::pair<int32_t, uint16_t>> writes,
                          int32_t ReadStart, int32_t Count, std::shared_ptr<GatixDataAccess> result) {
    GatixDataSteps steps;
    steps.Writes = std::move(writes);
    // The other steps keep their defaults: the read follows a failed write too, and without a
    // pause.
    steps.Reads = {{ReadStart, Count}};
    return StartGatixDataSteps(session, std::move(steps), std::move(result));
}
