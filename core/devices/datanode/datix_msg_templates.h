#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/model/combo_lists.h"

class LanguageDocument;
class TTOLKCfgRecord;

// The built-in message templates offered when a template is added. An item's text is
// its caption, 36 blanks, "#WD:", "#" and the header bytes in hex, "#" and the data bytes
// in hex; its data is its key.

// Keys of the built-in list.
inline constexpr int32_t kDatixMsgTemplateNone = 0;
inline constexpr int32_t kDatixMsgTemplateHello = 1;
inline constexpr int32_t kDatixMsgTemplateCzech = 2;
inline constexpr int32_t kDatixMsgTemplateNec = 10001;
inline constexpr int32_t kDatixMsgTemplateEpson = 10004;

// Puts the item of `key` into the list (replacing the text of an item with that key)
// and returns its position. A data or header text that begins with "#" is hex already;
// any other text is taken as the node's bytes of that text.
int32_t AddMsgTemplateItem(std::vector<ComboListItem>& items, int32_t key, std::string_view caption,
                           std::string_view dataText, std::string_view headerText);
// Writes the header and data of the item of `key` into the record; the record length,
// or -1 without a record, without the key, or for an item without "#WD:" and its second "#".
int32_t ApplyMsgTemplateItem(const std::vector<ComboListItem>& items, int32_t key, TTOLKCfgRecord* rec);

// The built-in list: all twelve templates for a transmit template, the first three
// (none, a greeting and a Czech test text) for a receive template.
std::vector<ComboListItem> DatixMsgTemplateItems(const LanguageDocument* doc, bool forTx);
