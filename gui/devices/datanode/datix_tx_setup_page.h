#pragma once
#include <QWidget>

#include <array>
#include <cstdint>

class QGroupBox;
class TDatixSetupForm;

// The transmit setup page of the data node's setup dialog: one group per data object (Tags 0
// to 3, hidden for an empty block) with its label and its radio transmit setting; the
// switch button and the source button open the transmit editor.
class TDatixTxSetupPage final : public QWidget {
    Q_OBJECT
public:
    // Control Tags within a group.
    static constexpr int32_t kTagLabelCaption = 10;
    static constexpr int32_t kTagLabelEdit = 11;
    static constexpr int32_t kTagNameButton = 12;
    static constexpr int32_t kTagSwitch = 21;
    static constexpr int32_t kTagSummary = 22;
    static constexpr int32_t kTagSourceCaption = 30;
    static constexpr int32_t kTagSourceButton = 32;

    explicit TDatixTxSetupPage(TDatixSetupForm& form);

    // Every group from the setup state.
    void ShowTxConfig();
    // The group of a data object (index 0 or below: the first) or, with a tag, its control.
    QWidget* TxGroupControl(int32_t index, int32_t tag) const;

    std::array<QGroupBox*, 4> Groups{};

private:
    QGroupBox* BuildGroup(int32_t index);
    void DataCfgTxChange(QWidget* sender);

    TDatixSetupForm& form_;
    bool filling_ = false;
};
