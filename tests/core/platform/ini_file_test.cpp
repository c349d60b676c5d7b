/*
 * Exercises reading, editing and saving of INI settings on real files in a temporary folder. The
 * tests write exact bytes, open an IniFile on them and read through getters whose last argument is
 * the answer for a key that is missing or does not parse. Edits go into the object, and UpdateFile
 * carries them to disk. To judge what was stored, a test opens a second IniFile on the same path,
 * since the first would answer from its own memory.
 */
#include "core/platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/platform/code_page.h"
#include "core/platform/safe_file.h"

namespace VORNA_UNITY_ID {

namespace fs = std::filesystem;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the folders of tests running at the same time
        // apart.
        dir_ = fs::temp_directory_path() /
               ("vorna_ini_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that died before TearDown would otherwise leak old files into
        // this one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    void WriteRaw(const std::string& path, const std::string& bytes) {
        // Binary mode keeps CR and LF as given, and the unnamed stream closes at the end of the
        // statement, so the bytes are on file before an IniFile opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path dir_;
};

// A settings file as the Windows program writes it: CRLF, windows-1250 text,
// duplicate keys, values holding "=" and ";", keys holding "/".
std::string WindowsFixture() {
    // The name is stored in windows-1250 but expected back in UTF-8, so a reader that passed bytes
    // through unchanged would fail.
    const std::string czech = Utf8ToCodePage("Žluťoučký kůň", "windows-1250");
    return "[AppSetup]\r\n"
           "Language=CZ\r\n"
           "AccessToInternet=ASK\r\n"
           "\r\n"
           "[DeviceTemplates]\r\n"
           "Relay/Default=RA;01=FF;02=0A\r\n"
           "Relay/Default=second\r\n"
           "Name=" + czech + "\r\n"
           "; a comment line\r\n"
           "Hex=$1F\r\n"
           "Bad=12x\r\n"
           "Huge=99999999999\r\n";
}

TEST_F(IniFileTest, ReadsWindowsWrittenFile) {
    const std::string path = PathOf("VORNA.ini");
    WriteRaw(path, WindowsFixture());
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("AppSetup", "Language", ""), "CZ");
    EXPECT_EQ(ini.ReadString("appsetup", "LANGUAGE", ""), "CZ") << "names compare without case";
    // Of two equal keys the first one answers, and only the first "=" splits the line, so the
    // value keeps its later "=" and ";" characters.
    EXPECT_EQ(ini.ReadString("DeviceTemplates", "Relay/Default", ""), "RA;01=FF;02=0A");
    EXPECT_EQ(ini.ReadString("DeviceTemplates", "Name", ""), "Žluťoučký kůň");
    EXPECT_EQ(ini.ReadInteger("DeviceTemplates", "Hex", 0), 0x1F);
    // A number must parse as a whole: "12x" gives the default -7, not 12. The next case,
    // 99999999999, lies beyond the 32-bit maximum 2147483647 and gives the default too.
    EXPECT_EQ(ini.ReadInteger("DeviceTemplates", "Bad", -7), -7);
    EXPECT_EQ(ini.ReadInteger("DeviceTemplates", "Huge", -7), -7);
    EXPECT_EQ(ini.ReadInteger("Missing", "Key", 42), 42);
    const std::vector<std::string> expected = {"Relay/Default=RA;01=FF;02=0A", "Relay/Default=second",
                                               "Name=Žluťoučký kůň", "Hex=$1F", "Bad=12x",
                                               "Huge=99999999999"};
    // The section listing keeps file order and both duplicates, and leaves the comment line out.
    EXPECT_EQ(ini.ReadSectionValues("DeviceTemplates"), expected);
}

TEST_F(IniFileTest, RoundTripKeepsEverythingAndOtherSections) {
    const std::string path = PathOf("VORNA.ini");
    WriteRaw(path, WindowsFixture());
    {
        IniFile ini(path);
        ini.WriteString("AppSetup", "Language", "EN *");
        ini.WriteInteger("Window", "Width", -5);
        // CR and LF each become one space, so the value reads back with two spaces between the
        // words.
        ini.WriteString("AppSetup", "Note", "line\r\nbreak");
        ASSERT_TRUE(ini.UpdateFile());
    }
    IniFile again(path);
    EXPECT_EQ(again.ReadString("AppSetup", "Language", ""), "EN *");
    EXPECT_EQ(again.ReadInteger("Window", "Width", 0), -5);
    EXPECT_EQ(again.ReadString("AppSetup", "Note", ""), "line  break") << "a value stays on one line";
    // Six counts the duplicate Relay/Default twice and the comment line not at all.
    EXPECT_EQ(again.ReadSection("DeviceTemplates").size(), 6u);
    EXPECT_EQ(again.ReadString("DeviceTemplates", "Name", ""), "Žluťoučký kůň");
    EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"AppSetup", "DeviceTemplates", "Window"}));
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
    IniFile ini = IniFile::FromText("[A]\nx=1\n[B]\ny=2\ny=3\n[a]\nz=4\n");
    // Both y lines must go; if only the first were removed, y=3 would still make ValueExists true.
    ini.DeleteKey("B", "y");
    EXPECT_FALSE(ini.ValueExists("B", "y"));
    // A section that has lost its last key still exists until it is erased.
    EXPECT_TRUE(ini.SectionExists("B"));
    // [A] and [a] are the same name here, so one call removes both and leaves B alone.
    ini.EraseSection("A");
    EXPECT_FALSE(ini.SectionExists("A")) << "every section of that name goes";
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"B"});
}

TEST_F(IniFileTest, DamagedFileReadsWhatItCan) {
    const std::string path = PathOf("VORNA.ini");
    const char damaged[] = "\x00\xFF\x01\r\n[Window\r\nWidth=800\r\n=novalue\r\ngarb";
    // The length is passed because the text starts with a zero byte, where a plain C string would
    // end; the minus one drops the terminator.
    WriteRaw(path, std::string(damaged, sizeof(damaged) - 1));
    IniFile ini(path);
    // The header lacks its closing bracket and still opens the section Window.
    EXPECT_EQ(ini.ReadInteger("Window", "Width", 0), 800);
    EXPECT_EQ(ini.ReadInteger("Window", "Height", 520), 520);
}

TEST_F(IniFileTest, FailedWriteLeavesOldFileWhole) {
    const std::string path = PathOf("VORNA.ini");
    WriteRaw(path, "[A]\r\nx=old\r\n");
    // The temporary file cannot be created, as on a full disk: nothing may reach the old file.
    fs::create_directory(AtomicWriteTempName(path));
    IniFile ini(path);
    ini.WriteString("A", "x", "new");
    std::string error;
    EXPECT_FALSE(ini.UpdateFile(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(IniFile(path).ReadString("A", "x", ""), "old");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnWrite) {
    const std::string path = PathOf("new.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.WriteBool("S", "Flag", true);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(IniFile(path).ReadBool("S", "Flag", false));
    EXPECT_FALSE(fs::exists(AtomicWriteTempName(path)));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
