#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IElementsProcessKernel;
class TTOLKElement;

// How a read-all run ended: how many of its devices were read and how many failed, and for
// each failed one a line that names it and says why.
struct TReadAllResult {
    int32_t read = 0;
    int32_t failed = 0;
    std::vector<std::string> failures;
    // It ended with the transceiver closed: the loss was said already, with what was left.
    bool transceiverClosed = false;
    // "Read all: devices read 5, failed 2".
    std::string Summary() const;
};

// One read-all run: the devices the command marked, followed until the session kernel is done
// with every one of them (read, or its session failed), so that the end can be told.
class TReadAllRun {
public:
    // A run over these devices starts; one under way is forgotten.
    void Start(std::vector<TTOLKElement*> devices);
    bool Running() const { return !devices_.empty(); }
    // Looks at the devices (those no longer in the kernel's list are left out). While one is in
    // a session or has read work left, nothing; else the run ends and its result is returned.
    // With the transceiver closed the devices not read count as failed. A run whose devices
    // all went ends without a result.
    std::optional<TReadAllResult> Step(IElementsProcessKernel& kernel);

private:
    std::vector<TTOLKElement*> devices_;
};
