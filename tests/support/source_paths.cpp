/*
 * Turns two path macros from the compile line into strings built on first call.
 */
#include "tests/support/source_paths.h"

const std::string& SourceDir() {
    static const std::string dir = VORNA_SOURCE_DIR;
    return dir;
}

const std::string& TestProgramDir() {
    static const std::string dir = VORNA_TEST_PROGRAM_DIR;
    return dir;
}
