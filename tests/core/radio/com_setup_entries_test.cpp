/*
 * Checks the text functions behind the connection setup: splitting a history entry into its
 * fields, refreshing the list of port entries from the ports present, taking entries apart, and
 * finding the IP detection tool on disk. All but the last are compared as plain text in and text
 * out. The tool search works on a temporary folder that gains one file at a time, so the order of
 * its steps matters.
 */
#include "core/radio/com_setup_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// One history entry and the fields expected from it. For a TCP entry address, port and note are
// filled as far as present; all others are local and fill only portEntry.
struct HistoryCase {
    const char* entry;
    bool local;
    const char* portEntry;
    const char* address;
    const char* port;
    const char* note;
};

TEST(SetupHistoryEntry, FillsTheChoiceByKind) {
    const HistoryCase cases[] = {
        {"TCP 10.0.0.9:9600 ,hall", false, "", "10.0.0.9", "9600", "hall"},
        {"TCP 10.0.0.9:9600,a,b", false, "", "10.0.0.9", "9600", "a,b"},
        {"TCP gate.local", false, "", "gate.local", "", ""},
        {"TCP :", false, "", "", "", ""},
        {"TCP ", false, "", "", "", ""},
        {"COM /dev/ttyUSB0,x", true, "COM /dev/ttyUSB0", "", "", ""},
        {"COM 3", true, "COM 3", "", "", ""},
        {"COM ,", true, "COM ", "", "", ""},
        {"tcp 10.0.0.9:9600", true, "COM ??", "", "", ""},
        {"", true, "COM ??", "", "", ""},
        {"\xff\x00garbage", true, "COM ??", "", "", ""},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.entry);
        const TSetupHistoryChoice got = ParseSetupHistoryEntry(c.entry);
        EXPECT_EQ(got.local, c.local);
        EXPECT_EQ(got.portEntry, c.portEntry);
        EXPECT_EQ(got.address, c.address);
        EXPECT_EQ(got.port, c.port);
        EXPECT_EQ(got.note, c.note);
    }
}

TEST(PortEntries, MergeDropsGonePortsAndInsertsNewOnesSorted) {
    const std::vector<std::string> box = {"COM /dev/ttyACM0 - Lock", "COM /dev/ttyUSB0 - RF (ID: $100001)",
                                          "COM /dev/ttyUSB2 - ?", "COM ??"};
    const std::vector<std::string> ports = {"/dev/ttyACM0 {cdc_acm}", "/dev/ttyUSB1 {ftdi_sio}",
                                            "/dev/ttyUSB2 {ftdi_sio}"};
    const std::vector<std::string> expected = {"COM /dev/ttyACM0 - Lock", "COM /dev/ttyUSB1 - ?",
                                               "COM /dev/ttyUSB2 - ?", "COM ??"};
    EXPECT_EQ(MergePortEntries(box, ports), expected);
    // A second refresh with the same ports changes nothing.
    EXPECT_EQ(MergePortEntries(expected, ports), expected);
}

TEST(PortEntries, MergeIntoAnEmptyBoxAndWithNoPorts) {
    EXPECT_EQ(MergePortEntries({}, {"/dev/ttyUSB1 {x}", "/dev/ttyS0 {serial}"}),
              (std::vector<std::string>{"COM /dev/ttyS0 - ?", "COM /dev/ttyUSB1 - ?"}));
    // With no ports present the /dev entry is dropped, but "COM 3", which is no /dev path, is
    // kept.
    EXPECT_EQ(MergePortEntries({"COM /dev/ttyUSB0 - ?", "COM 3 - ?"}, {}), (std::vector<std::string>{"COM 3 - ?"}));
}

// An entry that names no device gives an empty string, and so does an empty or cut-off one. A new
// result replaces the old one, or is appended with the separator if there was none.
TEST(PortEntries, DeviceAndResultOfAnyShape) {
    EXPECT_EQ(PortEntryDevice("COM /dev/ttyUSB0 - ?"), "/dev/ttyUSB0");
    EXPECT_EQ(PortEntryDevice("COM /dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(PortEntryDevice("COM ??"), "");
    EXPECT_EQ(PortEntryDevice("COM"), "");
    EXPECT_EQ(PortEntryDevice(""), "");
    EXPECT_EQ(PortListDevice("/dev/ttyS0 {serial}"), "/dev/ttyS0");
    EXPECT_EQ(PortListDevice(""), "");
    EXPECT_EQ(PortEntryWithResult("COM /dev/ttyUSB0 - ?", "Lock"), "COM /dev/ttyUSB0 - Lock");
    EXPECT_EQ(PortEntryWithResult("COM /dev/ttyUSB0", "?"), "COM /dev/ttyUSB0 - ?");
}

TEST(IpDeviceDetectionTool, LanguageSubfolderFirstThenTheGatewayFolder) {
    TempFolder program;
    const std::string root = program / "Z9_GATIX/ip_device_finder";
    const std::string czech = program / "Z9_GATIX/CZ/ip_device_finder";
    const std::string english = program / "Z9_GATIX/EN/ip_device_finder";
    const std::string folder = program.Path().string();
    EXPECT_EQ(FindIpDeviceDetectionTool(folder, "EN"), "") << "not installed";
    TempFolder::WriteFile(root, "x");
    EXPECT_EQ(FindIpDeviceDetectionTool(folder, "CZ"), root);
    TempFolder::WriteFile(czech, "x");
    EXPECT_EQ(FindIpDeviceDetectionTool(folder, "CZ"), czech);
    // At this point the Czech and the common file exist but no English one, so German falls
    // through to the common file. Once the English file is written below, the same call returns
    // that instead.
    EXPECT_EQ(FindIpDeviceDetectionTool(folder, "DE"), root) << "other languages look in the English folder";
    TempFolder::WriteFile(english, "x");
    EXPECT_EQ(FindIpDeviceDetectionTool(folder, "DE"), english);
    EXPECT_EQ(FindIpDeviceDetectionTool(folder + "/missing", "EN"), "");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
