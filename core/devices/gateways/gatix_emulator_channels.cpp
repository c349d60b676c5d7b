/*
 * Keeps one kind of channel as nodes in a shared object list and carries them between an element's
 * sub-channels, the register map and the dialog's grid. Lookups walk the list afresh, with the
 * channel code as the key that ties a node to its sub-channel and its place in the map.
 * LoadFromElement merges sub-channels in, BuildFromMap orders the nodes and fills the gaps, and
 * StoreToElement writes them back. The list owns the nodes, so a pointer handed out here is good
 * only until its node is deleted.
 */
#include "core/devices/gateways/gatix_emulator_channels.h"

#include <memory>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"

namespace {

std::unique_ptr<TGatixElement> NewNode(int32_t mbType, int32_t channelType, int32_t code, const std::string& desc) {
    auto node = std::make_unique<TGatixElement>();
    node->InitElement(nullptr, mbType, channelType, code, desc);
    node->MBIndex = code;
    return node;
}

}  // namespace

int32_t GatixEmulatorChannels::Code(const TGatixElement& node) { return node.MBConfigExtDef(); }

TGatixElement* GatixEmulatorChannels::FindCode(int32_t code) const {
    for (TGatixElement* node : Rows())
        if (Code(*node) == code) return node;
    return nullptr;
}

std::vector<TGatixElement*> GatixEmulatorChannels::Rows() const {
    std::vector<TGatixElement*> rows;
    for (TGatixElement* node = list_.FindRow(kind_.MBType, 0); node; node = node->FindNext(kind_.MBType))
        rows.push_back(node);
    return rows;
}

TGatixElement* GatixEmulatorChannels::Row(int32_t r) const {
    const std::vector<TGatixElement*> rows = Rows();
    return r >= 1 && r <= static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(r - 1)] : nullptr;
}

void GatixEmulatorChannels::LoadFromElement(TTOLKElement& element) {
    const TTOLKObject* object = element.ObjectOfType(kind_.ObjType);
    if (!object) return;
    for (const TTOLKSubChannel* sub = object->SubChannel.get(); sub; sub = sub->Next()) {
        if (sub->Code < 0) continue;
        // The lookup is made per sub-channel, so a code that occurs twice ends as one node with
        // the later value and text.
        if (TGatixElement* node = FindCode(sub->Code)) node->VirtualSetValue(sub->Value(), sub->Code, sub->Text());
        else list_.Insert(NewNode(kind_.MBType, sub->Value(), sub->Code, sub->Text()), 0);
    }
}

void GatixEmulatorChannels::BuildFromMap(const TZ9GatixCfgRegMap& map) {
    list_.Sort(kind_.MBType, 0);
    const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(kind_.MBType)];
    // Codes are placed in ascending order, so each step leaves the rows before it settled. With
    // Count 3 and nodes of codes 1 and 5, code 0 goes in at row 1, code 1 is moved to row 2, code
    // 2 goes in at row 3, and code 5 ends in row 4.
    for (int32_t n = 0; n < obj.Count; ++n) {
        if (TGatixElement* node = FindCode(n)) {
            list_.Move(node, n + 1);
        } else {
            list_.Insert(NewNode(kind_.MBType, kind_.ObjType, n, obj.DSObjName + "_" + std::to_string(n + 1)), n + 1);
        }
    }
    for (TGatixElement* node : Rows()) node->UpdateMBData(map, true);
}

void GatixEmulatorChannels::StoreToElement(TTOLKElement& element, const TZ9GatixCfgRegMap& map, bool keepByte1) const {
    TTOLKObject* object = element.ObjectOfType(kind_.ObjType);
    if (!object) return;
    // A configuration the device never gave is the program's own stub: nothing to write.
    const bool stub = object->MemConfig.size() < 2;
    // Byte 1 must exist before it is set below; with keepByte1 a stub keeps the 0 given here.
    if (stub) object->MemConfig = {static_cast<uint8_t>(kind_.ObjType), 0};
    if (!keepByte1) {
        const uint8_t byte1 = map.MBObj[static_cast<size_t>(kind_.MBType)].Count > 0 ? kind_.ChannelsByte : 0;
        // Through SetCfgByte, so that a changed byte is marked for writing like any other.
        if (stub) object->MemConfig[1] = byte1;
        else object->SetCfgByte(1, byte1, 0xFF);
    }
    // The sub-channels are rebuilt from scratch, so one whose node was deleted disappears from the
    // object too.
    object->ClearSubChannel();
    for (const TGatixElement* node : Rows()) object->SetSubChannel(Code(*node), node->MBConfigDef(), node->Popis);
}

void GatixEmulatorChannels::DeleteRow(int32_t r) {
    if (r < 1) return;
    if (TGatixElement* node = Row(r)) list_.Delete(node);  // the returned node is freed here
}

// With Count 4 the codes 0 to 3 must stay, since BuildFromMap would create them again, while code
// 4 may go. DeleteRow does not ask this itself.
bool GatixEmulatorChannels::Deletable(const TGatixElement& node, const TZ9GatixCfgRegMap& map) const {
    const int32_t count = map.MBObj[static_cast<size_t>(kind_.MBType)].Count;
    return count <= 0 || Code(node) >= count;
}

std::array<std::string, 5> GatixEmulatorChannels::Cells(const TGatixElement& node,
                                                        const std::vector<GatixChannelTypeEntry>& types) const {
    const int32_t code = Code(node);
    std::string hex = IntToHexStrAnsi(static_cast<uint32_t>(code), kind_.Hex4 ? 4 : 1);
    std::string typeText = "?";
    for (const GatixChannelTypeEntry& entry : types)
        if (entry.second == node.MBConfigDef()) typeText = entry.first;
    return {std::to_string(code), "#" + hex, typeText, node.Popis, node.MBAddr > 0 ? std::to_string(node.MBAddr) : "-"};
}

void GatixEmulatorChannels::Edit(TGatixElement& node, const std::string& desc, int32_t type) {
    node.Popis = desc;
    // Only the low byte changes: 0x1234 with type 0x56 becomes 0x1256. A negative type leaves the
    // whole value alone.
    if (type >= 0) node.SetMBConfigDef((node.MBConfigDef() & ~0xFF) | (type & 0xFF));
}

bool GatixMapUnknown(const GatixModbusSession& session) { return session.MBConfigMap.GetDSZ9OTUsedMask(0) == 0; }
