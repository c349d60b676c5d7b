/*
 * Checks that only the running program's own file, named or taken by default, gives the built-in
 * version text, and that the memory figures are in range.
 */
#include "core/model/process_info.h"

#include <gtest/gtest.h>

#include <memory>

namespace VORNA_UNITY_ID {

namespace {

TEST(ProcessInfo, VersionOfTheProgramFileOnly) {
    EXPECT_EQ(GetFileVersionStr(), VORNA_VERSION_TEXT);
    EXPECT_EQ(GetFileVersionStr("/proc/self/exe"), VORNA_VERSION_TEXT);
    EXPECT_EQ(GetFileVersionStr("/etc/hostname"), "");
    EXPECT_EQ(GetFileVersionStr("/no/such/file"), "");
}

TEST(ProcessInfo, MemoryFigures) {
    EXPECT_GT(ProcessWorkingSetSize(), 0);
    EXPECT_GE(MemoryInUse(), 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
