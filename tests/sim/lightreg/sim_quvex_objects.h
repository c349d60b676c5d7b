#pragma once
#include <cstdint>
#include <vector>

class TTOLKElement;

// The objects of a simulated four-channel regulator. Its device-type row describes only the PIR
// and the light sensor; the device itself announces seven objects in its base memory (byte 25),
// which the program takes when it reads that memory, and its object memory holds their
// configurations: the PIR (0), the light sensor (1), four regulators that are applications of
// the DALI application controller (2..5, second layout, 22 bytes each) and that controller (6).
// The PIR and light-sensor configurations are the row's factory ones; the regulators' and the
// controller's are factory-like settings and the simulator's choice.
struct SimQuvexObjects {
    static constexpr uint8_t kObjects = 7;
    static constexpr uint8_t kPir = 0;
    static constexpr uint8_t kLight = 1;
    static constexpr uint8_t kController = 6;

    // The PIR in use: its three elements on, ON-and-OFF mode, the time and light taken from the
    // configuration (not the trimmers), 1 min, 400 lx, insensitivity 45 (the default preset of
    // second-generation regulators); state transmission allowed but off.
    static std::vector<uint8_t> PirConfig();
    // The light sensor in use on its default chip, with the multipliers a device leaves the
    // factory with: LCORR 1.0, the side-light correction LCORR2 0.065 and the environment
    // correction LCORR3 1.0 (each the upper half of a single-precision number).
    static std::vector<uint8_t> LightConfig();
    // A regulator in use with everything else at its default, as the second-generation rows
    // give their regulators.
    static std::vector<uint8_t> RegulatorConfig();
    // The controller: present and active with four instances, on no device group, in standard
    // mode, without a short address of its own; DALI channels 1..4 active, level commands not
    // repeated, each regulator on its own channel; power-on as the gear's own.
    static std::vector<uint8_t> ControllerConfig();

    // Announces the seven objects in the element's base memory, with the element box a device
    // leaves the factory with (visible permanently, manual programming off, repeater off; the
    // row leaves these bytes 0, which no device reports), and gives the added objects their
    // configurations and the PIR and light sensor theirs; the element then describes the device
    // as the simulation builds it.
    static void Grow(TTOLKElement& element);
};
