/*
 * Checks the list that gives names to device IDs: reading it from a text file, saving it, and
 * bringing two such files to the same content. The fixture points the program's work folder at a
 * temporary one, where the name "local" stands for NameOfDeviceID.txt. The list itself lives in
 * the program context and each load adds to it, so its state carries over between the calls of a
 * test.
 */
#include "core/radio/device_name_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "tests/support/fake_ports.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Own() is the path that the code under test must work out by itself from the work folder and the
// word "local".
class NameList : public ::testing::Test {
protected:
    void SetUp() override { Ctx().workFolder = folder.Path().string(); }
    std::string Own() const { return folder / "NameOfDeviceID.txt"; }
    TempFolder folder;
};

TEST_F(NameList, ReadsEachSeparatorAndSkipsLinesOutOfForm) {
    TempFolder::WriteFile(Own(),
                          "12AB3C=Hall light\r\n"
                          "12AB3D\tKitchen\r\n"
                          "12AB3E Stairs up\n"
                          "12AB3F:Garage\n"
                          "12AB40Hall\n"      // no separator
                          "12AB41\n"          // nothing after the ID
                          "XYZXYZ=Bad ID\n"   // not hexadecimal: ID 0
                          "000000=Zero\n"
                          "12ab3c=Hall lamp\n");  // same ID, lower case: replaces
    // Nine lines give 4 names: 12AB3D, 12AB3E, 12AB3F and 12AB3C, whose second line replaces the
    // first. The return value counts the names in the list, not the lines read.
    EXPECT_EQ(LoadDeviceNameList("local"), 4);
    EXPECT_EQ(GetDeviceNameOfID(0x12AB3C), "Hall lamp");
    EXPECT_EQ(GetDeviceNameOfID(0x12AB3D), "Kitchen");
    EXPECT_EQ(GetDeviceNameOfID(0x12AB3E), "Stairs up");
    EXPECT_EQ(GetDeviceNameOfID(0x12AB3F), "Garage");
    EXPECT_EQ(GetDeviceNameOfID(0x12AB40), "");
    EXPECT_EQ(GetDeviceNameOfID(0), "");
    EXPECT_EQ(Ctx().deviceNameList->FileName, Own());
    // The model and the registry reach the list through the services port.
    EXPECT_EQ(Ctx().deviceServicesPort().DeviceNameOf(0x12AB3F), "Garage");
    TempFolder::WriteFile(Own(), "12AB3F=Garage door\n");
    // The file now has one line, but the result is still 4: loading again changes the name of
    // 12AB3F and keeps the other three.
    EXPECT_EQ(Ctx().deviceServicesPort().LoadDeviceNameList("local"), 4);
    EXPECT_EQ(GetDeviceNameOfID(0x12AB3F), "Garage door");
}

TEST_F(NameList, NamesAreCutToAHundredCharactersCountedAsText) {
    std::string longName;
    // Each "č" takes two bytes in UTF-8, so the name has 240 bytes. A limit counted in bytes would
    // leave only 50 characters.
    for (int i = 0; i < 120; ++i) longName += "č";
    TempFolder::WriteFile(Own(), "123456=" + longName + "\n");
    ASSERT_EQ(LoadDeviceNameList("local"), 1);
    EXPECT_EQ(GetDeviceNameOfID(0x123456), longName.substr(0, 200));  // 100 two-byte characters
}

TEST_F(NameList, LegacyCodePageFileIsConverted) {
    // The byte F2 followed by a line end is not valid UTF-8, so the name can only be read through
    // the code page. The expected text is the same letter in UTF-8.
    TempFolder::WriteFile(Own(), "123456=Kuchy\xF2\r\n");  // windows-1250 "ň"
    ASSERT_EQ(LoadDeviceNameList("local"), 1);
    EXPECT_EQ(GetDeviceNameOfID(0x123456), "Kuchyň");
}

TEST_F(NameList, MissingFileForgetsTheRememberedName) {
    EXPECT_EQ(SaveDeviceNameList(""), -1);  // no list yet
    EXPECT_EQ(LoadDeviceNameList(folder / "none.txt"), -1);
    // The failed load has still created the list, but without a file name, so the save below has
    // no target and returns -1 again.
    EXPECT_EQ(Ctx().deviceNameList->FileName, "");
    EXPECT_EQ(LoadDeviceNameList(""), -1);
    EXPECT_EQ(SaveDeviceNameList(""), -1);  // no file name
}

TEST_F(NameList, SaveWritesEveryEntryWithEqualsAndReadsBack) {
    TempFolder::WriteFile(Own(), "00A001 First\n00A002:Second\n");
    ASSERT_EQ(LoadDeviceNameList("local"), 2);
    // An empty argument means the file name kept from the last load; the result is the number of
    // entries written. Both separators of the input come out as "=", and the line ends as CR LF.
    EXPECT_EQ(SaveDeviceNameList(""), 2);  // the remembered file
    EXPECT_EQ(*ReadWholeFile(Own()), "00A001=First\r\n00A002=Second\r\n");
    // A file that cannot be created gives -2, unlike the -1 for a missing list or name.
    EXPECT_EQ(SaveDeviceNameList(folder / "no/such/folder/x.txt"), -2);
}

TEST_F(NameList, SyncLetsTheFileLoadedSecondWinAndWritesBoth) {
    const std::string other = folder / "other.txt";
    for (const bool fromFile : {false, true}) {
        // Loads add to the existing list, so without this reset the second pass would start with
        // the names of the first.
        Ctx().deviceNameList.reset();
        TempFolder::WriteFile(Own(), "000001=own one\n000002=own two\n");
        TempFolder::WriteFile(other, "000002=other two\n000003=other three\n");
        EXPECT_EQ(SyncDeviceNameFiles(other, fromFile), 1);
        // ID 2 is in both files with different names. With false the program's own file is loaded
        // first and the other one overwrites it, giving "other two"; with true the order is
        // reversed and "own two" stays.
        const std::string two = fromFile ? "own two" : "other two";
        EXPECT_EQ(GetDeviceNameOfID(2), two) << fromFile;
        for (const auto& file : {Own(), other}) {
            const std::string text = *ReadWholeFile(file);
            EXPECT_NE(text.find("000001=own one"), std::string::npos) << file;
            EXPECT_NE(text.find("000002=" + two), std::string::npos) << file;
            EXPECT_NE(text.find("000003=other three"), std::string::npos) << file;
        }
        // Whatever the order, the list remembers the program's own file, so that a later save
        // without a name goes there.
        EXPECT_EQ(Ctx().deviceNameList->FileName, Own());
    }
    EXPECT_EQ(SyncDeviceNameFiles(folder / "missing.txt", true), -1);
}

// Only the other file has to exist. If the program's own file is missing it is written from the
// other one's names, while a missing other file makes the call fail with -1.
TEST_F(NameList, SyncCreatesTheProgramFileWhenItIsMissing) {
    const std::string other = folder / "other.txt";
    TempFolder::WriteFile(other, "0000AA=Only\n");
    EXPECT_EQ(SyncDeviceNameFiles(other, true), 1);
    EXPECT_EQ(*ReadWholeFile(Own()), "0000AA=Only\r\n");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
