/*
 * Runs fresh devices of many families through the first calls a newly created device gets and
 * checks the answers against a plain TTOLKElement. Both elements receive the same ID, IDNum and
 * ObjNum, so a difference in the answers comes from the class and not from the data. The calls run
 * in a fixed order: CheckObjectCount, CheckAdvanceFnc, GetFWParams, TreeCacheUpdate. Families that
 * differ on purpose are checked against literals, or against the reference answer with one flag
 * changed. Maker turns a class into a factory, which lets different classes share one loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/element_relay_design.h"
#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/element_roll_design.h"
#include "core/devices/actors/element_rpulse.h"
#include "core/devices/actors/element_valve.h"
#include "core/devices/datanode/element_datix.h"
#include "core/devices/datanode/element_fervo.h"
#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/element_sbcgate.h"
#include "core/devices/lightreg/element_luvo.h"
#include "core/devices/lightreg/element_luvo2.h"
#include "core/devices/transmitters/element_biko.h"
#include "core/devices/transmitters/element_button4.h"
#include "core/devices/transmitters/element_co2_temp_rh.h"
#include "core/devices/transmitters/element_counter.h"
#include "core/devices/transmitters/element_drena.h"
#include "core/devices/transmitters/element_dyad.h"
#include "core/devices/transmitters/element_dyad_acc.h"
#include "core/devices/transmitters/element_glazo_rf.h"
#include "core/devices/transmitters/element_grolo.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/element_pyxo.h"
#include "core/devices/transmitters/element_remo4x8.h"
#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/element_temp_rh.h"
#include "core/devices/transmitters/element_tkbd.h"
#include "core/devices/transmitters/element_uni_sens.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Make = std::function<std::unique_ptr<TTOLKElement>()>;

// Returns a factory and not an element, so each device is constructed only when its loop pass
// begins and no state passes between families. The unique_ptr of T converts to one of the base,
// which later deletes the device through the base pointer and so depends on a virtual base
// destructor.
template <class T>
Make Maker() {
    // Reports a wrong class here instead of deep inside the std::function conversion. The check
    // needs T to be a complete type, so a family added to a list also needs its header included
    // above.
    static_assert(std::is_base_of_v<TTOLKElement, T>);
    return [] { return std::make_unique<T>(nullptr, ectUnknown); };
}

}  // namespace

// A family without behaviour of its own yet acts as the common element, including the
// first calls a freshly created device receives.
TEST(FamilyElements, FreshDeviceOfEveryFamilyActsAsTheCommonElement) {
    // The position in this list is the number printed when an expectation fails, counted from 0: a
    // failure marked 3 belongs to TTOLKElementGlazoRF. Inserting a family in the middle shifts the
    // numbers after it.
    const std::vector<Make> families = {
        Maker<TTOLKElementUniSens>(),  Maker<TTOLKElementButton4>(),   Maker<TTOLKElementRemo4x8>(),
        Maker<TTOLKElementGlazoRF>(),  Maker<TTOLKElementTKBD>(),      Maker<TTOLKElementBiko>(),
        Maker<TTOLKElementDyad>(),     Maker<TTOLKElementPyxo>(),      Maker<TTOLKElementTempRH>(),
        Maker<TTOLKElementDrena>(),    Maker<TTOLKElementTANALOG>(),   Maker<TTOLKElementCounter>(),
        Maker<TTOLKElementCO2TempRH>(), Maker<TTOLKElementDyadAcc>(),  Maker<TTOLKElementGrolo>(),
        Maker<TTOLKElementOctin>(),    Maker<TTOLKElementRelay8>(),    Maker<TTOLKElementRelayDesign>(),
        Maker<TTOLKElementRPulse>(),   Maker<TTOLKElementRoll6>(),     Maker<TTOLKElementRollDesign>(),
        Maker<TTOLKElementDimm1>(),    Maker<TTOLKElementValve>(),
    };
    // One reference serves all passes, so from the second pass on it has already taken these calls
    // while the device under test is new. The comparison relies on the common element giving the
    // same answers when it is asked again.
    TTOLKElement reference(nullptr, ectUnknown);
    for (size_t i = 0; i < families.size(); ++i) {
        std::unique_ptr<TTOLKElement> e = families[i]();
        // Every family gets the same ID, even though real families differ in it, because only the
        // class is meant to vary. The three values are set before CheckObjectCount so that both
        // elements enter it with equal header data.
        e->ID = reference.ID = 0x812340;
        e->IDNum = reference.IDNum = 2;
        e->ObjNum = reference.ObjNum = 2;
        EXPECT_EQ(e->CheckObjectCount(true, true, true), reference.CheckObjectCount(true, true, true)) << i;
        EXPECT_EQ(e->CheckAdvanceFnc(1, 0), reference.CheckAdvanceFnc(1, 0)) << i;
        EXPECT_EQ(e->GetFWParams(true), reference.GetFWParams(true)) << i;
        EXPECT_EQ(e->TreeCacheUpdate(-1), reference.TreeCacheUpdate(-1)) << i;
        // Compared with a constant because it is the value left behind after the calls above,
        // which must not have moved it away from the common element's kind.
        EXPECT_EQ(e->EIOValue, eioElement) << i;
    }
}

// The gateways have behaviour of their own, and take the factory's first calls as the common
// element does: without a transceiver connection the creation event changes nothing.
TEST(FamilyElements, FreshGatewayTakesTheFirstCallsOfAFreshDevice) {
    const std::vector<Make> gateways = {Maker<TTOLKElementPCB>(), Maker<TTOLKElementSbcgate>()};
    TTOLKElement reference(nullptr, ectUnknown);
    for (size_t i = 0; i < gateways.size(); ++i) {
        std::unique_ptr<TTOLKElement> e = gateways[i]();
        e->ID = reference.ID = 0xE01230;
        e->IDNum = reference.IDNum = 16;
        e->ObjNum = reference.ObjNum = 4;
        EXPECT_EQ(e->CheckObjectCount(true, true, true), reference.CheckObjectCount(true, true, true)) << i;
        // The literal 0 is expected here and the reference is not asked, unlike in the loop over
        // the plain families.
        EXPECT_EQ(e->CheckAdvanceFnc(1, 0), 0) << i;
        EXPECT_EQ(e->GetFWParams(true), reference.GetFWParams(true)) << i;
        EXPECT_TRUE(e->TreeCacheUpdate(-1)) << i;
        // Had the creation event stored an address, object 0 would now own a sub-channel. The
        // check needs CheckObjectCount to have run first, since the object is dereferenced without
        // a null test.
        EXPECT_FALSE(e->ObjectOfIndex(0)->SubChannel) << "no address without a connection";
    }
}

// The second-generation regulator keeps its family's flags and record pages from the first calls on.
TEST(FamilyElements, FreshRegulatorTakesTheFirstCallsOfAFreshDevice) {
    TTOLKElementLuvo2 e(nullptr, ectUnknown);
    TTOLKElement reference(nullptr, ectUnknown);
    e.ID = reference.ID = 0x9E2340;
    e.IDNum = reference.IDNum = 1;
    e.ObjNum = reference.ObjNum = 7;
    EXPECT_EQ(e.CheckObjectCount(true, true, true), reference.CheckObjectCount(true, true, true));
    EXPECT_EQ(e.CheckAdvanceFnc(1, 0), 0);
    // Read after CheckObjectCount and CheckAdvanceFnc, so it covers the state a new device is left
    // in, not just the constructor's default.
    EXPECT_EQ(e.MemConfig.DataAllocType, 256);
    // The expected value is built from the reference answer, so only bit 0x200 may differ. If the
    // common flags change, this line follows them without an edit.
    EXPECT_EQ(e.GetFWParams(true), reference.GetFWParams(true) | 0x200u);
    EXPECT_EQ(e.TreeCacheUpdate(-1), reference.TreeCacheUpdate(-1));
}

// The first-generation presence and light sensor never repeats and takes the other first calls
// as the common element does.
TEST(FamilyElements, FreshFirstGenerationSensorTakesTheFirstCallsOfAFreshDevice) {
    TTOLKElementLuvo e(nullptr, ectUnknown);
    TTOLKElement reference(nullptr, ectUnknown);
    e.ID = reference.ID = 0x952340;
    e.IDNum = reference.IDNum = 1;
    e.ObjNum = reference.ObjNum = 3;
    EXPECT_EQ(e.CheckObjectCount(true, true, true), reference.CheckObjectCount(true, true, true));
    EXPECT_EQ(e.CheckAdvanceFnc(1, 0), reference.CheckAdvanceFnc(1, 0));
    // The opposite of the second-generation regulator: bit 0x200 must be clear whatever the common
    // element reports, and the other bits must match it. A reference answer of 0x201, for example,
    // would require 0x001.
    EXPECT_EQ(e.GetFWParams(true), reference.GetFWParams(true) & ~0x200u);
    EXPECT_EQ(e.FWAblePNEdit, 0u);
    EXPECT_EQ(e.TreeCacheUpdate(-1), reference.TreeCacheUpdate(-1));
    EXPECT_EQ(e.EIOValue, eioElement);
}

// The data node and the floor-heating regulator take the first calls of a fresh device as the
// common element does; the data node's configuration becomes a record memory filled with 0xFF.
TEST(FamilyElements, FreshDataNodeAndFloorHeatingTakeTheFirstCallsOfAFreshDevice) {
    const std::vector<Make> families = {Maker<TTOLKElementDatix>(), Maker<TTOLKElementFervo>()};
    // Runs parallel to the families list by index: 511 belongs to the data node and 0 to the
    // floor-heating regulator. Both lists must be extended together, because the loop bound comes
    // from families alone.
    const std::vector<int32_t> allocTypes = {511, 0};
    TTOLKElement reference(nullptr, ectUnknown);
    for (size_t i = 0; i < families.size(); ++i) {
        std::unique_ptr<TTOLKElement> e = families[i]();
        e->ID = reference.ID = 0xAE0000;
        e->IDNum = reference.IDNum = 1;
        e->ObjNum = reference.ObjNum = 6;
        EXPECT_EQ(e->CheckObjectCount(true, true, true), reference.CheckObjectCount(true, true, true)) << i;
        EXPECT_EQ(e->CheckAdvanceFnc(1, 0), 0) << i;
        EXPECT_EQ(e->MemConfig.DataAllocType, allocTypes[i]) << i;
        EXPECT_EQ(e->GetFWParams(true), reference.GetFWParams(true)) << i;
        EXPECT_EQ(e->TreeCacheUpdate(-1), reference.TreeCacheUpdate(-1)) << i;
    }
}

}  // namespace VORNA_UNITY_ID
