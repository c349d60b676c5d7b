#pragma once
#include <cstdint>

// Class type of a device element; the element factory creates the family class
// of each value and stores the value in the element's ElementClassType.
enum TElementClassType : uint8_t {
    ectUnknown = 0,
    ectElement = 1,
    ectUniSens = 2,
    ectButton4 = 3,
    ectRemo4x8 = 4,
    ectGlazoRF = 5,
    ectTKBD = 6,
    ectBiko = 7,
    ectDyad = 8,
    ectPyxo = 9,
    ectTempRH = 10,
    ectDrena = 11,
    ectTAnalog = 12,
    ectTCnt = 13,
    ectCO2TempRh = 14,
    ectRelay8 = 15,
    ectRelayDesign = 16,
    ectRPulse = 17,
    ectRoll6 = 18,
    ectRollDesign = 19,
    ectDimm1 = 20,
    ectValve = 21,
    ectLuvo = 22,
    ectLuvo2 = 23,
    ectPCB = 24,
    ectDyadAcc = 25,
    ectSbcgate = 26,
    ectGrolo = 27,
    ectDatix = 28,
    ectFervo = 29,
    ectQuvex = 30,
    ectOctin = 31,
};

// Number of class types; values from here on are not class types.
inline constexpr int kElementClassTypeCount = 32;
