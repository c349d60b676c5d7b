#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/gateways/gatix_grid_editing.h"
#include "core/devices/gateways/gatix_setup_frame.h"

class TPCBSetupForm;
struct GatixStoredFields;

// A page of the IP gateway dialog's main page control (an object, curve, zone, day-plan,
// emulator, data or export page). The dialog builds the pages from PCBSetupPageFactories()
// and calls them at its own steps; a page overrides what it takes part in. While the dialog's
// session is busy (form.Session.Busy()) the traffic fills the register image: a page then
// neither reads nor changes it, except through the hooks the operation calls.
class TPCBSetupPage : public QWidget {
public:
    TPCBSetupPage(GatixSetupPage kind, std::string titleKey) : kind_(kind), titleKey_(std::move(titleKey)) {}

    GatixSetupPage Kind() const { return kind_; }
    // The language key of the page's tab title.
    const std::string& TitleKey() const { return titleKey_; }

    // When the dialog is shown, after the frame's texts: texts, lists and grids from the element.
    virtual void FormShow(TPCBSetupForm&) {}
    // OK, before the device name is stored: what the page holds into the element.
    virtual void OKButtonClick(TPCBSetupForm&) {}
    // OK: what the page keeps in the fields stored with the register image.
    virtual void StoreFields(GatixStoredFields& /*fields*/) const {}
    // A new variant and version were taken: the page rebuilds its object lists from the map.
    virtual void AppVariantChanged(TPCBSetupForm&) {}
    // EnableModbusControls: the page's own buttons that talk to the gateway.
    virtual void EnableModbusControls(bool /*Enable*/, bool /*ModbusConnectOK*/) {}
    // Before a full write: the page's settings into the register image; false when they
    // cannot all be put there (nothing is then written).
    virtual bool GridsToModbusTemp(TPCBSetupForm&) { return true; }
    // After a full read: the register image into the page.
    virtual void ModbusTempToGrids(TPCBSetupForm&) {}
    // Whether the element has what the page edits; a page without it stays hidden.
    virtual bool Available() const { return true; }
    // The page became the current page of the main page control.
    virtual void PageShown(TPCBSetupForm&) {}
    // The copy menu of the page's object grid at its current row; a page without one offers
    // nothing to copy.
    virtual GatixCopyMenu CopyMenu(const std::string& copyText) const {
        return GatixGridCopyMenu(nullptr, 0, copyText);
    }

private:
    GatixSetupPage kind_;
    std::string titleKey_;
};

using TPCBSetupPageFactory = std::function<std::unique_ptr<TPCBSetupPage>()>;

// The pages the dialog builds after the introduction, in tab order.
std::vector<TPCBSetupPageFactory> PCBSetupPageFactories();
