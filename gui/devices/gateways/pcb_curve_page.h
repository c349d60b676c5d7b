#pragma once
#include <memory>

#include "core/devices/gateways/gatix_light_curves.h"
#include "gui/devices/gateways/pcb_list_grid_page.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The light-curve page of the IP gateway dialog: the curves in a grid, each curve's input
// chosen in the in-grid list, its points edited in the curve editor, and its live input and
// output read from the gateway.
class TPCBCurvePage final : public TPCBListGridPage {
public:
    explicit TPCBCurvePage(std::shared_ptr<TGatixElementList> list);

    void FormShow(TPCBSetupForm& form) override;

    GatixLightCurves& Curves() { return curves_; }

    // CaptionPanel, Grid and DataGroup are CurveCaptionPanel, CurveStringGrid and CurveDataGroup.
    QLabel* CurveDevLabel = nullptr;
    QLabel* CurveIDLabel = nullptr;
    QLabel* CurveInLabel = nullptr;
    QLabel* CurveInAddrLabel = nullptr;
    QLineEdit* CurveInEdit = nullptr;
    QLabel* CurveOutLabel = nullptr;
    QLabel* CurveOutAddrLabel = nullptr;
    QLineEdit* CurveOutEdit = nullptr;
    QLabel* CurveUnitLabel = nullptr;
    QPushButton* CurveReadDataBtn = nullptr;

protected:
    void BuildRows(TPCBSetupForm& form) override;
    void ReadConfigs(TPCBSetupForm& form) override;
    void WriteConfigs(TPCBSetupForm& form) override;
    std::vector<std::string> Titles() const override;
    std::vector<std::vector<GatixGridCell>> Cells() const override;
    void ShowData(int32_t r) override;
    void GridDblClick() override;
    void Commit(int32_t value) override;

private:
    void EditPoints(TGatixElement& curve);
    void CurveReadDataBtnClick();

    GatixLightCurves curves_;
    // The index of the curve the panel showed last.
    int32_t shownIndex_ = -1;
};
