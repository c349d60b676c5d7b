#include "core/setup/cfg_rec_raw_edit.h"

#include <algorithm>
#include <vector>

#include "core/model/escaped_texts.h"
#include "core/model/hex_texts.h"
#include "core/platform/code_page.h"

const std::array<const char*, 9> kCfgRecAddListEntries = {
    "----- Přidat nový zaznam -----",
    "Typ 0 = DEFINE Pro PA pouze pro čtení (definice kompilace)",
    "Typ 1 = Šablona TX zpráv do UARTU",
    "Typ 2 = Šablona RX zpráv z UARTU",
    "Typ 3 = Definice vnitřních proměnných",
    "Typ 4 = Reserved",
    "Typ 5 = Reserved",
    "Typ 6 = Reserved",
    "Typ 7 = MEM_CONSIST (generují se při zápisu)",
};

namespace {

constexpr int32_t kMaxHeaderPairs = TTOLKCfgRecord::kMaxHeaderLen - 1;

std::string HexSpaced(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

}  // namespace

std::array<std::string, 5> CfgRecRawRow(const TTOLKCfgRecord& rec, int32_t rowNumber) {
    std::array<std::string, 5> row;
    row[0] = std::to_string(rowNumber);
    row[1] = std::to_string(rec.GetRecType()) + " / " + std::to_string(rec.Index) + " {" + rec.Note + "}";
    row[2] = std::to_string(rec.iRecLen) + " (" + std::to_string(rec.GetHeaderLen()) + ";" +
             std::to_string(rec.GetDataLen()) + ")";
    if (rec.GetHeaderLen() != 0) row[3] = ByteToHex2(rec.iHeader) + ": " + HexSpaced(rec.iHeaderData);
    row[4] = HexSpaced(rec.iData);
    return row;
}

bool CfgRecRawEditable(const TTOLKCfgRecord::Head& list, const TTOLKCfgRecord* rec) {
    return rec && rec != TTOLKCfgRecord::GetRecOfIndex(list, 0, 1);
}

std::string CfgRecHeaderHexText(const TTOLKCfgRecord& rec) { return HexSpaced(rec.iHeaderData); }

std::string CfgRecDataHexText(const TTOLKCfgRecord& rec) {
    std::string text;
    for (uint8_t b : rec.iData) text += ByteToHex2(b) + " ";
    return text;
}

std::string CfgRecDataEscText(const TTOLKCfgRecord& rec, std::string_view codePage) {
    std::string bytes(rec.iData.begin(), rec.iData.end());
    std::replace(bytes.begin(), bytes.end(), '\0', '_');
    return CodePageToUtf8(EscapeAnsiText(bytes, 254), codePage);
}

bool CfgRecDataHasZero(const TTOLKCfgRecord& rec) {
    return std::find(rec.iData.begin(), rec.iData.end(), 0) != rec.iData.end();
}

bool CfgRecApplyRawEdit(TTOLKCfgRecord& rec, int32_t tag, std::string_view text, bool checked,
                        std::string_view codePage) {
    switch (tag) {
        case crtDisable: rec.SetRecDisable(checked ? 1 : 0); break;
        case crtHeader: {
            std::vector<uint8_t> header(static_cast<size_t>(kMaxHeaderPairs), 0);
            std::copy_n(rec.iHeaderData.begin(), std::min(rec.iHeaderData.size(), header.size()), header.begin());
            const int32_t read = std::clamp(HexTextToBytes(text, header, false, kMaxHeaderPairs), 0, kMaxHeaderPairs);
            const int32_t headerLen = read + 1;
            // A record's length is one byte: a longer header takes its room from the data.
            const int32_t dataRoom = TTOLKCfgRecord::kMaxRecLen - 1 - headerLen;
            if (rec.GetDataLen() > dataRoom) rec.SetDataLen(dataRoom);
            rec.SetHeaderLen(headerLen);
            for (int32_t i = 0; i < read; ++i) rec.SetHeaderData(i, header[static_cast<size_t>(i)]);
            break;
        }
        case crtData: {
            const int32_t room = 253 - rec.GetHeaderLen();
            std::vector<uint8_t> data(static_cast<size_t>(room), 0);
            std::copy_n(rec.iData.begin(), std::min(rec.iData.size(), data.size()), data.begin());
            const int32_t read = std::clamp(HexTextToBytes(text, data, false, room), 0, room);
            rec.WriteData(data, read);
            break;
        }
        case crtText: {
            const int32_t room = 253 - rec.GetHeaderLen();
            const std::string bytes = UnescapeText(Utf8ToCodePage(text, codePage));
            const auto n = std::min(static_cast<int32_t>(bytes.size()), room);
            std::vector<uint8_t> data(bytes.begin(), bytes.begin() + n);
            rec.WriteData(data, n);
            break;
        }
        default: return false;
    }
    rec.Change = true;
    return true;
}

TCfgRawEditResult CfgRecApplyRawEditInRoom(const TTOLKCfgRecord::Head& list, int32_t memSize, TTOLKCfgRecord& rec,
                                           int32_t tag, std::string_view text, bool checked,
                                           std::string_view codePage) {
    TTOLKCfgRecord edited;
    edited.CloneFrom(&rec);
    if (!CfgRecApplyRawEdit(edited, tag, text, checked, codePage)) return TCfgRawEditResult::UnknownTag;
    const int32_t growth = TTOLKCfgRecord::StoredLength(edited) - TTOLKCfgRecord::StoredLength(rec);
    if (growth > 0 && growth > TTOLKCfgRecord::GetUnusedBytes(list, memSize)) return TCfgRawEditResult::NoRoom;
    rec.CloneFrom(&edited);
    rec.Change = true;
    return TCfgRawEditResult::Applied;
}

bool CfgRecRoomForNewRecord(const TTOLKCfgRecord::Head& list, int32_t memSize, int32_t type) {
    TTOLKCfgRecord added;
    added.SetRecType(type, false, 1, 0);
    const int32_t length = TTOLKCfgRecord::StoredLength(added);
    return length == 0 || length <= TTOLKCfgRecord::GetUnusedBytes(list, memSize);
}

void CfgRecRawClear(TTOLKCfgRecord& rec) {
    rec.SetDataLen(0);
    rec.SetHeaderLen(1);
    rec.SetRecDisable(1);
    rec.Change = true;
}
