#pragma once
#include <memory>
#include <string>

#include "gui/devices/gateways/pcb_setup_page.h"

class QGroupBox;
class QLabel;
class QTableWidget;
class TGatixElementList;

// A page of the IP gateway dialog over objects of the dialog's object list (curves, zones,
// day plans): a caption, the objects' grid and a group with the selected object's data in
// the gateway. Entering the grid or selecting a cell shows the row's data; the page builds
// its rows when the map is known and redraws when it is shown.
class TPCBListGridPage : public TPCBSetupPage {
public:
    TPCBListGridPage(GatixSetupPage kind, std::string titleKey, std::shared_ptr<TGatixElementList> list,
                     const char* gridName);

    void FormShow(TPCBSetupForm& form) override;
    void AppVariantChanged(TPCBSetupForm& form) override;
    void PageShown(TPCBSetupForm& form) override;

    // The grid from the objects, then the data of the current row.
    virtual void RedrawGrid() = 0;

    QLabel* CaptionPanel = nullptr;
    QTableWidget* Grid = nullptr;
    QGroupBox* DataGroup = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The page's rows from the map, their configurations from the register image.
    virtual void BuildRows(TPCBSetupForm& form) = 0;
    // The data group for grid row r (1-based; a row without object disables it).
    virtual void ShowData(int32_t r) = 0;
    // The grid's double click (and keys) in the dialog's in-grid list.
    virtual void GridDblClick() = 0;
    // A choice from the in-grid list for the current cell.
    virtual void Commit(int32_t value) = 0;

    std::shared_ptr<TGatixElementList> list_;
    TPCBSetupForm* form_ = nullptr;
};
