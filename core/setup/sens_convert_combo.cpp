// The converter combo: how the condition boxes are read (plain mask, inverted pairs, or the
// state complying with a mask), its items by the channel's items and its selection.
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/setup/sens_display_code.h"
#include "core/setup/sens_text_parts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Codes of the converter items.
constexpr int32_t kCodeMask = 0;
constexpr int32_t kCodeInversion = 16;
constexpr int32_t kCodeCompliance = 0x20;

bool Has(uint32_t sensType, uint32_t bit) { return (sensType & bit) != 0; }

// Masks of the compliance items for the channel's items (A bits 2-3 = 1): the on items, then
// the off items, each as one item where the channel names them together.
std::vector<int32_t> ComplianceMasks(uint32_t st) {
    std::vector<int32_t> masks;
    if (Has(st, kSensEitherOnItem)) {
        masks.push_back(0xA);
    } else {
        if (Has(st, 0x800)) masks.push_back(8);
        if (Has(st, 0x200)) masks.push_back(2);
    }
    if (Has(st, kSensEitherOffItem)) {
        masks.push_back(5);
    } else {
        if (Has(st, 0x400)) masks.push_back(4);
        if (Has(st, 0x100)) masks.push_back(1);
    }
    return masks;
}

}  // namespace

int32_t TUniSensGrafika::FillConvertCombo(int32_t X, int32_t Y, TSensChangeHandler handler, int32_t A) {
    BSConvertLeftTop.TakeOrKeep(X, Y);
    TSensControlView& combo = Control(TSensControl::BSConvertCombo);
    combo.Left = X;
    combo.Top = Y;
    SetHandler(TSensControl::BSConvertCombo, handler);

    const std::string compliance = LngText(nullptr, "Base/Sens/BS/Compliance");
    if ((A & 0xF) != combo.Tag) {
        combo.Tag = A & 0xF;
        combo.Width = ScaleDpi(150);
        std::vector<TSensItem>& items = combo.Items;
        items.clear();
        if (A & 3) items.push_back({LngText(nullptr, "Base/Sens/BS/Mask"), kCodeMask});
        if (A & 2) items.push_back({LngText(nullptr, "Base/Sens/BS/Inversion"), kCodeInversion});
        if (A & 0xC) {
            combo.Width = ScaleDpi(300);
            const std::string prefix = compliance + " >> " + SensText(LngPath, "BS/When") + " ";
            // Value groups word the masks as contact states, without a button layout.
            uint32_t D = SensType;
            if ((SensType & 0xF) > 3) D &= ~0x3F0000u;
            auto add = [&](int32_t m) {
                items.push_back({prefix + BSBtMaskDesc(static_cast<int32_t>(D), m, LngPath), kCodeCompliance + m});
            };
            if ((A & 0xC) == 4) {
                for (int32_t m : ComplianceMasks(SensType)) add(m);
            } else if ((A & 0xC) == 0xC) {
                if ((SensType & 0xF00) == 0xF00 || (SensType & 0x1A00) == 0x1A00)
                    items.push_back({prefix + SensText(LngPath, "P0/CSAll"), kCodeCompliance + 0xF});
                if (Has(SensType, kSensEitherOnItem)) add(0xA);
                if (Has(SensType, 0x800)) add(8);
                if (Has(SensType, 0x200)) add(2);
                if (Has(SensType, kSensEitherOffItem) || (SensType & 0x500) == 0x500)
                    items.push_back({prefix + SensText(LngPath, "P0/CSOff12"), kCodeCompliance + 5});
            }
            if ((A & 3) == 3)
                items.push_back({compliance + " >> " + LngText(nullptr, "Base/Sens/BS/UnknownCompliance"), kCodeCompliance});
        } else if ((A & 3) == 3) {
            items.push_back({compliance, kCodeCompliance});
        }
    }

    int32_t S = (A >> 4) & 0xF;
    if (S == 2) {
        // Compliance: the item of the working mask, else the general compliance item.
        combo.SelectValue(kCodeCompliance + (ActTxRecData[4] & 0xF));
        if (combo.ItemIndex < 2) combo.SelectValue(kCodeCompliance);
        S = combo.ItemIndex;
    }
    combo.ItemIndex = S < static_cast<int32_t>(combo.Items.size()) ? S : -1;
    combo.Visible = (A & 0xF) != 0;
    return combo.Visible ? Y + combo.Height + 3 : Y;
}

int32_t TUniSensGrafika::ConvertComboCode(int32_t mask) const {
    const TSensControlView& combo = Control(TSensControl::BSConvertCombo);
    const int32_t index = combo.ItemIndex;
    if (index < 0) return index;
    if (index >= static_cast<int32_t>(combo.Items.size())) return -1;
    int32_t code = combo.Items[static_cast<size_t>(index)].Value;
    // The items the panel was created with carry no codes: their place gives it.
    if (code == 0 && index != 0) code = (index & 3) * 16;
    return code & mask;
}
