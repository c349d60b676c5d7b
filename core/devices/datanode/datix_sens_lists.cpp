/*
 * Decodes the node's configuration memory and turns it into the two lists the link dialog offers,
 * variables and sendable messages. The records go into a local list, the data channel's notes are
 * joined to it, and the texts are composed from both. The message list is built last because its
 * variable entries reuse the variable texts. The result holds its own values, so the record list
 * can be freed before it is returned.
 */
#include "core/devices/datanode/datix_sens_lists.h"

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_notes.h"
#include "core/devices/datanode/datix_texts.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"

namespace {

// A record that stands for nothing (deleted, kept only for the numbering of the ones behind).
bool Usable(const TTOLKCfgRecord* rec) { return rec && !rec->IsDisabled(); }

}  // namespace

const TDatixSensVar* TDatixSensLists::Variable(int32_t number) const {
    if (number < 1 || number > static_cast<int32_t>(Variables.size())) return nullptr;
    return &Variables[static_cast<size_t>(number - 1)];
}

TDatixSensLists DatixSensLists(TTOLKElement& node, const TTOLKObject* dataChannel) {
    const LanguageDocument* doc = node.lngSoubor;
    TDatixSensLists lists;
    TTOLKCfgRecord::Head list;
    TTOLKCfgRecord::DeCodeCfgMem(list, &node, kDatixCfgBaseAddr);
    const TTOLKCfgRecord* capsRec = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecCapacity, 1);
    // Without the capacity record the node's lists are unknown: nothing is offered, and what a
    // record names is still shown as its own entry.
    const TDatixCapacities caps = capsRec ? TDatixCapacities::FromRecord(capsRec) : TDatixCapacities{0, 0, 0, 0, 0, 0};
    if (dataChannel) DatixLoadNotes(*dataChannel, list, caps);

    // Each number up to MaxVar gets an entry, defined or not, because Variable() finds number m at
    // index m - 1; skipping a gap would shift the ones behind it.
    for (int32_t m = 1; m <= caps.MaxVar; ++m) {
        const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecVariable, m);
        TDatixSensVar var;
        var.Number = m;
        var.VarType = Usable(rec) ? DatixVarTypeOf(*rec) : 0;
        if (var.VarType != 0) {
            const TDatixVariable decoded = DatixDecodeVariable(*rec);
            var.HasEnum = !decoded.Enum.empty();
            std::string name = decoded.Name;
            if (name.empty() && dataChannel) {
                if (const TTOLKSubChannel* note = TTOLKSubChannel::Find(dataChannel->SubChannel, DatixNoteCode(kDatixRecVariable, m)))
                    name = note->Text();
            }
            var.Text = std::to_string(m) + " - " + name + " (" + DatixVarTypeName(&node, var.VarType) + ")";
        } else {
            var.Text = DatixSensMissingVarText(node, m);
        }
        lists.Variables.push_back(std::move(var));
    }

    lists.Messages.push_back({LngText(doc, "ObjData/Control/MsgSendIndexNone"), 0});
    // The limit of 127 follows from the link's message byte, whose bit 7 holds a flag.
    for (int32_t h = 1; h <= caps.MaxTxMsg && h < 128; ++h) {
        const TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(list, kDatixRecTxMsg, h);
        std::string text = std::to_string(h) + " - ";
        // Deleted and absent templates stay listed under their numbers, so a link that names one
        // still finds its entry.
        if (Usable(rec)) text += rec->Note + " [" + rec->ReadStringEx(TOLKcrsAUTO, true) + "]";
        else text += LngText(doc, "ObjData/Control/MsgUnknownIndex");
        lists.Messages.push_back({text, h});
    }
    // With MaxTxMsg 120 and at least eight variables, variables 1 to 7 get the messages 127 to
    // 121; variable 8 would be 120, which is a template.
    if (node.FWVer >= kDatixVarMsgFw) {
        // Message 128 - I sends variable I; numbers that would meet a template's are not offered.
        for (int32_t i = 1; i <= caps.MaxVar && 128 - i > caps.MaxTxMsg; ++i) {
            const TDatixSensVar* var = lists.Variable(i);
            lists.Messages.push_back({LngText(doc, "ObjData/Config/TxVarNo") + " " + (var ? var->Text : std::to_string(i)),
                                      128 - i});
        }
    }
    TTOLKCfgRecord::Clear(list);
    return lists;
}

// Number 7 gives "(7) - " and the text; the brackets set it apart from a defined entry, which
// starts with the bare number.
std::string DatixSensMissingVarText(const TTOLKElement& node, int32_t number) {
    return "(" + std::to_string(number) + ") - " + LngText(node.lngSoubor, "ObjData/Control/ValueIndexNoDef");
}

std::string DatixSensMissingMsgText(const TTOLKElement& node, int32_t number) {
    return "(" + std::to_string(number) + ") - " + LngText(node.lngSoubor, "ObjData/Control/MsgUnknownIndex");
}
