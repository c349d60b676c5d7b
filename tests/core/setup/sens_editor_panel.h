#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/link_record.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"

// The transmitter panel without drawing: the editors' building blocks opened up, and the
// user's changes made on the view as the gui makes them.
class EditorPanel final : public TUniSensGrafika {
public:
    using TUniSensGrafika::TUniSensGrafika;
    using TUniSensGrafika::ArrangeStateBoxes;
    using TUniSensGrafika::ButtonPanelChange;
    using TUniSensGrafika::CheckFloatRange;
    using TUniSensGrafika::CheckIntRange;
    using TUniSensGrafika::ConvertComboCode;
    using TUniSensGrafika::DataByteName;
    using TUniSensGrafika::DataValueText;
    using TUniSensGrafika::EncodeFloatValue;
    using TUniSensGrafika::EncodeIntValue;
    using TUniSensGrafika::FillConvertCombo;
    using TUniSensGrafika::FirstRowTop;
    using TUniSensGrafika::SetStateBoxes;
    using TUniSensGrafika::SetupGroupCodeControls;

    void Click(TSensControl box, bool checked) {
        Control(box).Checked = checked;
        ControlChanged(box);
    }
    void ClickRadio(TSensControl radio) {
        CheckRadio(radio);
        ControlChanged(radio);
    }
    void Choose(TSensControl combo, int32_t value) {
        Control(combo).SelectValue(value);
        ControlChanged(combo);
    }
    void ChooseIndex(TSensControl combo, int32_t index) {
        Control(combo).ItemIndex = index;
        ControlChanged(combo);
    }
    void Type(TSensControl edit, const std::string& text) {
        Control(edit).Caption = text;
        ControlChanged(edit);
    }
    void Leave(TSensControl edit) { ControlLeft(edit); }
    std::array<uint8_t, 3> Condition() const { return {ActTxRecData[4], ActTxRecData[5], ActTxRecData[6]}; }
    std::vector<int32_t> Values(TSensControl combo) const {
        std::vector<int32_t> values;
        for (const TSensItem& item : Control(combo).Items) values.push_back(item.Value);
        return values;
    }
    bool Shown(TSensControl c) const { return Control(c).Visible; }

    // Caption widths as a drawn panel would measure them (none by default).
    std::function<int32_t(TSensControl)> captionWidth;

protected:
    int32_t CaptionWidth(TSensControl box) const override { return captionWidth ? captionWidth(box) : 0; }
};

// A channel of a transmitter and a link record on it, and a panel opened on that record.
class SensEditor : public SensTexts {
protected:
    std::unique_ptr<SensTestDevice> device = MakeSensDevice(2);
    TTOLKObject* channel = device->ObjectOfIndex(1);
    TTOLKTxRec* record = device->NewTxRec(16, 0);

    // The panel for the display code on a record whose condition bytes 4-6 are given.
    std::unique_ptr<EditorPanel> Open(int32_t sensType, std::array<uint8_t, 3> condition,
                                      const std::string& path = "Base/Sens/", bool show = true) {
        channel->MemConfig = {static_cast<uint8_t>(sensType & 0xFF), 0x90};
        TUniSensGrafika::TxRecNew(channel, record);
        for (int i = 0; i < 3; ++i) record->Data()[4 + i] = condition[static_cast<size_t>(i)];
        auto panel = std::make_unique<EditorPanel>(channel, record, TSensHost{600, 120, 96, {}});
        panel->SetSensType(sensType, path);
        if (show) panel->Show(0);
        return panel;
    }
};
