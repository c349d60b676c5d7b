#pragma once
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_light_curves.h"
#include "gui/devices/gateways/pcb_setup_page.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TGatixElementList;

// A page of the IP gateway dialog over objects of the dialog's object list (curves, zones,
// day plans): a caption, the objects' grid and a group with the selected object's data in
// the gateway. Entering the grid or selecting a cell shows the row's data; the page builds
// its rows when the map is known and redraws when it is shown.
class TPCBListGridPage : public TPCBSetupPage {
public:
    // The caption's key is the tab's title key too; `samples` are texts the grid's columns make
    // room for whatever they hold.
    TPCBListGridPage(GatixSetupPage kind, std::string titleKey, const char* captionDefault,
                     std::shared_ptr<TGatixElementList> list, const char* gridName, std::vector<QString> samples = {});

    void FormShow(TPCBSetupForm& form) override;
    void AppVariantChanged(TPCBSetupForm& form) override;
    void PageShown(TPCBSetupForm& form) override;
    bool GridsToModbusTemp(TPCBSetupForm& form) override;
    void ModbusTempToGrids(TPCBSetupForm& form) override;

    // The grid from the objects, then the data of the current row.
    void RedrawGrid();

    QLabel* CaptionPanel = nullptr;
    QTableWidget* Grid = nullptr;
    QGroupBox* DataGroup = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The page's rows from the map, their configurations from the register image.
    virtual void BuildRows(TPCBSetupForm& form) = 0;
    // The rows' configurations from / into the register image.
    virtual void ReadConfigs(TPCBSetupForm& form) = 0;
    virtual void WriteConfigs(TPCBSetupForm& form) = 0;
    virtual std::vector<std::string> Titles() const = 0;
    // A page whose columns follow the map: the titles are set again when this changes.
    virtual int32_t LayoutKey() const { return 0; }
    // The cells of the grid's rows (the form is known).
    virtual std::vector<std::vector<GatixGridCell>> Cells() const = 0;
    // The data group for grid row r (1-based; a row without object disables it).
    virtual void ShowData(int32_t r) = 0;
    // The grid's double click (and keys) in the dialog's in-grid list.
    virtual void GridDblClick() = 0;
    // A choice from the in-grid list for the current cell.
    virtual void Commit(int32_t value) = 0;

    // Controls of the data group: a label, a read-only edit as wide as "$" and ten digits
    // (silver until something is read) and a button that is no default button.
    QLabel* NewDataLabel(const char* name, const QString& text);
    QLineEdit* NewDataEdit(const char* name);
    static QPushButton* NewDataButton(QWidget* parent, const char* name);

    // The grid cells of every row of a page's model (curves, zones), row numbers from 1.
    template <class Model, class Map>
    static std::vector<std::vector<GatixGridCell>> RowCells(const Model& model, const Map& map) {
        std::vector<std::vector<GatixGridCell>> cells;
        const std::vector<TGatixElement*> rows = model.Rows();
        for (size_t r = 0; r < rows.size(); ++r) {
            const auto row = model.Cells(*rows[r], static_cast<int32_t>(r + 1), map);
            cells.emplace_back(row.begin(), row.end());
        }
        return cells;
    }

    std::shared_ptr<TGatixElementList> list_;
    TPCBSetupForm* form_ = nullptr;

private:
    const char* captionDefault_;
    std::vector<QString> samples_;
    bool titlesSet_ = false;
    int32_t layoutKey_ = 0;
};
