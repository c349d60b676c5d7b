/*
 * Forwards the port's device creation calls to the static factory functions of TTOLKInitElement
 * with the arguments unchanged, and hands the resulting device to the caller, who owns it.
 */
#include "core/app/init_element_registry_port.h"

#include "core/app/init_element.h"

std::unique_ptr<TTOLKElement> TInitElementRegistryPort::NewElement(int32_t nID, uint32_t nTempVarVerBuild) const {
    return TTOLKInitElement::NewElement(nID, nTempVarVerBuild);
}

std::unique_ptr<TTOLKElement> TInitElementRegistryPort::NewElementFromSDR(int32_t nID,
                                                                          const TTOLKMessage& AMsg) const {
    return TTOLKInitElement::NewElementFromSDR(nID, AMsg);
}
