/*
 * Checks the reader of installation files on texts held in the tests, on the ready files, and on a
 * path that does not exist. Each case starts with a new plan and error string, so nothing carries
 * over between them. The error messages are compared in full, so a changed word in
 * installation_file.cpp needs the same change here.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/model/element_class_type.h"
#include "tests/simulation/installation_file.h"

// Installation files: the ready ones read, every kind of bad line is named by its number and
// its fault, and a route must follow the repeaters' own routes.

namespace {

TEST(InstallationFile, ReadsDevicesRoutesAndOptions) {
    // The text mixes both kinds of line end, a lower-case ID, types with and without "ect", a
    // trailing comment, and options in different orders. The escape \xBF ends at "#" because that
    // is no hexadecimal digit; a letter such as "a" there would be taken into it.
    const char* text =
        "\xEF\xBB\xBF# comment line, a Windows editor's byte-order mark before it\r\n"
        "\n"
        "2F0101 Relay8 direct rssi=-50   # repeater\r\n"
        "2f0102 ectRelay8 2F0101 password=abc locked\n"
        "3A0001 dimm1 2F0101>2F0102 short silent rssi=-90 dali=7\n"
        "400001 Button4 none\n";
    InstallationPlan plan;
    std::string error;
    // Stops the test on failure, as the checks below index into the devices.
    ASSERT_TRUE(ParseInstallation(text, plan, error)) << error;
    ASSERT_EQ(plan.devices.size(), 4u);
    const InstallationDevice& repeater = plan.devices[0];
    EXPECT_EQ(repeater.line, 3);
    EXPECT_EQ(repeater.id, 0x2F0101);
    EXPECT_EQ(repeater.classType, ectRelay8);
    EXPECT_EQ(repeater.reach, InstallationDevice::Reach::Direct);
    EXPECT_EQ(repeater.rssi, -50);
    EXPECT_EQ(repeater.Neighbour(), kSimTransceiverId);
    const InstallationDevice& second = plan.devices[1];
    EXPECT_EQ(second.id, 0x2F0102);
    EXPECT_EQ(second.classType, ectRelay8);
    EXPECT_EQ(second.password, "abc");
    EXPECT_TRUE(second.locked);
    EXPECT_EQ(second.rssi, -60) << "the default strength";
    const InstallationDevice& dimmer = plan.devices[2];
    EXPECT_EQ(dimmer.classType, ectDimm1);
    // This route is accepted because 2F0101 is direct and 2F0102 itself has the route 2F0101.
    EXPECT_EQ(dimmer.route, (std::vector<int32_t>{0x2F0101, 0x2F0102}));
    EXPECT_EQ(dimmer.Neighbour(), 0x2F0102);
    EXPECT_TRUE(dimmer.shortAnswers);
    EXPECT_TRUE(dimmer.silent);
    EXPECT_FALSE(dimmer.locked);
    EXPECT_EQ(dimmer.daliGear, 7);
    EXPECT_EQ(second.daliGear, -1) << "not given: the simulation's own count";
    const InstallationDevice& button = plan.devices[3];
    EXPECT_TRUE(button.IsPushButton());
    EXPECT_FALSE(dimmer.IsPushButton());
    EXPECT_EQ(button.reach, InstallationDevice::Reach::None);
}

TEST(InstallationFile, TheReadyInstallationsRead) {
    struct Case {
        const char* file;
        size_t devices;
    };
    // The counts are those of the files in the installations folder, so adding or removing a
    // device there means changing the number here. The checks in the loop do not stop the test, so
    // one bad file does not hide the next.
    for (const Case c : {Case{"small_flat.txt", 6}, Case{"building.txt", 26}, Case{"faults.txt", 7}}) {
        InstallationPlan plan;
        std::string error;
        EXPECT_TRUE(ReadInstallationFile(std::string(VORNA_INSTALLATIONS_DIR) + "/" + c.file, plan, error))
            << error;
        EXPECT_EQ(plan.devices.size(), c.devices) << c.file;
    }
}

TEST(InstallationFile, ABadLineIsNamedWithItsFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A row may hold more than one fault and then shows which is reported first. The five
    // repeaters of the too long route are not in the text either, but the length is checked while
    // the line is read and the repeaters afterwards. In the last row 2F0013 is found although it
    // stands further down; it is refused because its own route is 2F0011, while the route of
    // 2F0012 has nothing before it. A text without devices is a fault of the whole, so its message
    // has no line number.
    const Case cases[] = {
        {"2F0012 Relay8\n", "line 1: a device needs its ID, type and route (\"2F0012 Relay8 direct\"), found only 2 words"},
        {"# flat\n2F001 Relay8 direct\n", "line 2: ID \"2F001\" is not six hexadecimal digits"},
        {"2F00G2 Relay8 direct\n", "line 1: ID \"2F00G2\" is not six hexadecimal digits"},
        {"000000 Relay8 direct\n", "line 1: ID 000000 is no device's ID"},
        {"123456 Relay8 direct\n", "line 1: ID 123456 is the transceiver's own"},
        {"2F0012 Relais8 direct\n", "line 1: unknown device type \"Relais8\""},
        {"2F0012 Unknown direct\n", "line 1: unknown device type \"Unknown\""},
        {"2F0012 Relay8 far\n", "line 1: route \"far\" is neither direct, none nor repeater IDs joined by \">\""},
        {"2F0012 Relay8 2F0011>\n", "line 1: route \"2F0011>\" is neither direct, none nor repeater IDs joined by \">\""},
        {"2F0012 Relay8 2F0012\n", "line 1: the route of 2F0012 runs through the device itself"},
        {"2F0012 Relay8 2F0011>2F0011\n", "line 1: the route runs through 2F0011 twice"},
        {"2F0012 Relay8 2F0001>2F0002>2F0003>2F0004>2F0005\n", "line 1: a route has at most 4 repeaters"},
        {"2F0012 Relay8 direct rssi=-10\n", "line 1: rssi \"-10\" is not a whole number from -120 to -20"},
        {"2F0012 Relay8 direct rssi=strong\n", "line 1: rssi \"strong\" is not a whole number from -120 to -20"},
        {"2F0012 Relay8 direct rssi=-50dB\n", "line 1: rssi \"-50dB\" is not a whole number from -120 to -20"},
        {"2F0012 Relay8 direct password=1234567\n", "line 1: a password has 1 to 6 letters, digits or signs"},
        {"2F0012 Relay8 direct password=\n", "line 1: a password has 1 to 6 letters, digits or signs"},
        {"2F0012 Relay8 direct locked locked\n", "line 1: option locked is given twice"},
        {"2F0012 Relay8 direct fast\n",
         "line 1: unknown option \"fast\" (options: password=TEXT, rssi=-NN, dali=N, locked, short, silent)"},
        {"2F0012 Relay8 direct locked=yes\n",
         "line 1: unknown option \"locked=yes\" (options: password=TEXT, rssi=-NN, dali=N, locked, short, silent)"},
        {"400001 Button4 2F0012\n2F0012 Relay8 direct\n",
         "line 1: a push button is heard directly or not at all (route direct or none)"},
        {"3A0012 Dimm1 direct dali=65\n", "line 1: dali \"65\" is not a number of DALI gear from 0 to 64"},
        {"3A0012 Dimm1 direct dali=some\n", "line 1: dali \"some\" is not a number of DALI gear from 0 to 64"},
        {"400001 Button4 direct password=1\n",
         "line 1: a push button takes no password, dali, locked or short: it only sends"},
        {"400001 Button4 direct dali=2\n", "line 1: a push button takes no password, dali, locked or short: it only sends"},
        {"2F0012 Relay8 direct\n\n2F0012 Dimm1 direct\n", "line 3: ID 2F0012 is already on line 1"},
        {"# nothing\n\n", "the installation has no devices"},
        {"2F0012 Relay8 2F0011\n", "line 1: repeater 2F0011 is no device of the installation"},
        {"400001 Button4 direct\n2F0012 Relay8 400001\n", "line 2: repeater 400001 is a push button, which cannot repeat"},
        {"2F0011 Relay8 none\n2F0012 Relay8 2F0011\n", "line 2: repeater 2F0011 is out of reach (line 1)"},
        {"2F0011 Relay8 direct\n2F0013 Relay8 direct\n2F0012 Relay8 2F0011>2F0013\n",
         "line 3: repeater 2F0013 has the route direct (line 2), which this route does not follow"},
        {"2F0011 Relay8 direct\n2F0012 Relay8 2F0013\n2F0013 Relay8 2F0011\n",
         "line 2: repeater 2F0013 has the route 2F0011 (line 3), which this route does not follow"},
    };
    for (const Case& c : cases) {
        InstallationPlan plan;
        std::string error;
        EXPECT_FALSE(ParseInstallation(c.text, plan, error)) << c.text;
        // The line number is part of the comparison, so a row also fails when the right line is
        // refused for the wrong reason.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Opening fails before any parsing, so the message has the path and a colon; a fault inside a file
// would follow the path after a comma.
TEST(InstallationFile, AFileThatCannotBeReadIsNamed) {
    InstallationPlan plan;
    std::string error;
    EXPECT_FALSE(ReadInstallationFile("/nonexistent/flat.txt", plan, error));
    EXPECT_EQ(error, "/nonexistent/flat.txt: cannot be read");
}

}  // namespace
