/*
 * Checks how LoadCfgRegMap picks the XML definition of a gateway variant and turns it into a
 * register map. Each test writes its files below a temp folder that SetUp enters in the context,
 * calls Load and then looks at the result code and the map. Z9_GATIX/variants.xml in the program
 * folder has to exist; the .z9gcfg files in work/gateway are optional and can replace its
 * definitions by a later stamp. One map serves all loads of a test, so checks after a second load
 * also show that nothing of the first is left in it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_variant_files.h"
#include "core/app/app_setup_record.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = SourceDir() + "/tests/core/devices/gateways/fixtures/";

// A successful load returns the variant above the lower 16 bits and the version in them: 12 and 15
// give 12 * 65536 + 15 = 786447. The sum needs 64 bits, since variant 32768 alone already gives
// 2147483648.
int64_t Loaded(int64_t variant, int64_t version) { return variant * 65536 + version; }

// Variant files inside a document element of any name.
std::string VariantsDoc(const std::string& definitions) {
    // The definitions are pasted in unescaped, so a test can pass broken elements, repeated
    // attributes or character references through to the parser.
    return "<?xml version=\"1.0\"?><gatix><variants>" + definitions + "</variants></gatix>";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own temp folder and
// a new map. Loads within one test share both, and a test that loops over cases has to clear
// leftover files itself.
class GatixVariantFilesTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        // Only the program folder is made here. The work folder stays absent until a test writes a
        // user file, which lets the tests without one cover that situation too.
        fs::create_directories(Ctx().programFolder);
    }
    std::string ProgramFile(const std::string& name) const { return tmp / ("prog/" + name); }
    void WriteVariants(const std::string& bytes) const { TempFolder::WriteFile(ProgramFile("Z9_GATIX/variants.xml"), bytes); }
    void WriteUser(const std::string& name, const std::string& bytes) const {
        TempFolder::WriteFile(tmp / ("work/gateway/" + name), bytes);
    }
    void CopyFixture(const std::string& fixture, const std::string& to) const {
        TempFolder::WriteFile(to, *ReadWholeFile(kFixtures + fixture));
    }
    TZ9GatixLoadResult Load(int32_t variant, int32_t version) { return LoadCfgRegMap(map, variant, version); }
    // What a load that serves nothing must leave behind: no variant, no objects and no fixed
    // registers. Address 0 is the answer for a register that is not declared, and 1050 stands in
    // as the sample. Object types count from 1, so slot 0 is not looked at.
    void ExpectResetMap() const {
        EXPECT_EQ(map.AppVariant, -1);
        EXPECT_EQ(map.AppVersionMax, -1);
        EXPECT_EQ(map.CreatedDate, 0);
        EXPECT_TRUE(map.VariantName.empty());
        for (int32_t t = 1; t <= kGatixObjTypeMax; ++t) EXPECT_EQ(map.MBObj[static_cast<size_t>(t)].Count, 0) << t;
        EXPECT_EQ(GetMBCfgRegAddr(map, 1050), 0);
    }

    TempFolder tmp;
    TZ9GatixCfgRegMap map;
};

// --- the shared fixture ---

TEST_F(GatixVariantFilesTest, FixtureVariant12DeclaresEveryFixedRegisterAndItsObjectPages) {
    CopyFixture("variants.xml", ProgramFile("Z9_GATIX/variants.xml"));
    // Name and description are chosen while loading, so the language has to be set before Load.
    // The "(EN)" in the expected name depends on it.
    Ctx().appSetup.Language = kLngCodeEnglish;

    const TZ9GatixLoadResult load = Load(12, 15);
    ASSERT_EQ(load.Result, Loaded(12, 15));
    EXPECT_EQ(map.AppVariant, 12);
    EXPECT_EQ(map.AppVersionMin, 10);
    EXPECT_EQ(map.AppVersionMax, 19);
    EXPECT_EQ(map.MapVersionMin, 3);
    EXPECT_EQ(map.MBCfgVersionMin, 2023040300);
    // Being loaded and being valid are separate answers: variant 14 in the next test loads without
    // error and still gets -1 here.
    EXPECT_EQ(map.CfgRegMapValidCode(), 1);
    EXPECT_EQ(map.VarVerValidCode(12, 15), 1);
    EXPECT_EQ(map.VariantName, "Gatix IP 12 (EN)");
    EXPECT_EQ(map.VariantDesc, "Relays, blinds, dimmers, inputs, curves, zones and two-day plans");
    EXPECT_TRUE(map.MBObjRdCfgFull && map.MBObjWrCfg && map.MBObjRdState && map.MBObjWrState);
    EXPECT_FALSE(map.MBObjRdCfgOld);

    // Sizes count registers: kind 1022 at 70 with size 2 takes 70 and 71, and 1023 follows at 72.
    // The kinds need not ascend with the addresses.
    const struct {
        int32_t kind, addr, size;
    } fixed[] = {{1000, 90, 1}, {1001, 92, 1}, {1002, 94, 1}, {1003, 96, 1}, {1004, 98, 1}, {1005, 88, 2},
                 {1006, 97, 1}, {1007, 80, 1}, {1008, 81, 1}, {1009, 82, 1}, {1010, 83, 1}, {1011, 84, 1},
                 {1012, 85, 1}, {1013, 86, 1}, {1015, 79, 1}, {1020, 91, 1}, {1021, 93, 1}, {1022, 70, 2},
                 {1023, 72, 2}, {1024, 74, 1}};
    for (const auto& f : fixed) {
        EXPECT_EQ(GetMBCfgRegAddr(map, f.kind), f.addr) << f.kind;
        // MBCfg is indexed by register address, not by kind, so the size is looked up under
        // f.addr.
        EXPECT_EQ(map.MBCfg[static_cast<size_t>(f.addr)].CfgSize, f.size) << f.kind;
    }
    // The eleven kinds 1050 to 1060 lie in one run, at addresses 50 to 60.
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(GetMBCfgRegAddr(map, 1050 + i), 50 + i);

    // The layout the object pages and the gateway simulator rely on.
    std::vector<int32_t> owner(65536, 0);
    // owner holds, for each register address, the object type that occupies it, with 0 for free.
    // Configuration and data of all types go into the same table, so an overlap shows up whichever
    // two areas collide.
    for (int32_t t = 1; t <= kGatixObjTypeMax; ++t) {
        const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(t)];
        // Three groups are expected: types with configuration and data, types with data only (8, 9
        // and 19), and types this variant does not have, such as 14, whose count must be 0.
        const bool withConfig = (t >= 1 && t <= 7) || t == 18 || (t >= 10 && t <= 13);
        const bool dataOnly = t == 8 || t == 9 || t == 19;
        ASSERT_EQ(obj.Count > 0, withConfig || dataOnly) << t;
        if (obj.Count == 0) continue;
        EXPECT_NE(obj.DSObjName, "?") << t;
        EXPECT_EQ(obj.ConfigStep > 0, withConfig) << t;
        EXPECT_GT(obj.DataStep, 0) << t;
        for (int32_t n = 0; n < obj.Count; ++n) {
            const int32_t cfg = GetMBObjCfgAddr(map, t, n);
            if (withConfig) {
                // Types 1 to 7 and 18 must keep their whole configuration within 100 to 999, which
                // is why the last register, cfg + ConfigStep - 1, is tested. Types 10 to 13 start
                // above 999. Each block begins at an even address.
                const bool low = t <= 7 || t == 18;
                EXPECT_EQ(cfg % 2, 0) << t;
                EXPECT_TRUE(low ? cfg >= 100 && cfg + obj.ConfigStep - 1 <= 999 : cfg > 999) << t << "/" << n;
                for (int32_t w = 0; w < obj.ConfigStep; ++w) {
                    // The check has to come before the mark; the other way round each register
                    // would report itself as an overlap.
                    EXPECT_EQ(owner[static_cast<size_t>(cfg + w)], 0) << "overlap at " << cfg + w;
                    owner[static_cast<size_t>(cfg + w)] = t;
                }
            }
            // Data starts at 2000 or above for each type, including those without configuration.
            const int32_t data = GetMBObjDataAddr(map, t, n);
            EXPECT_GE(data, 2000) << t;
            for (int32_t w = 0; w < obj.DataStep; ++w) {
                EXPECT_EQ(owner[static_cast<size_t>(data + w)], 0) << "overlap at " << data + w;
                owner[static_cast<size_t>(data + w)] = t;
            }
        }
    }
    EXPECT_EQ(map.MBObj[4].ConfigStep, 4);
    EXPECT_EQ(map.MBObj[18].ConfigStep, 4);
    EXPECT_EQ(map.MBObj[18].DataStep, 11);
    EXPECT_EQ(map.MBObj[19].DataStep, 11);
}

TEST_F(GatixVariantFilesTest, FixtureOtherVariants) {
    CopyFixture("variants.xml", ProgramFile("Z9_GATIX/variants.xml"));

    ASSERT_EQ(Load(13, 10).Result, Loaded(13, 10));
    EXPECT_GT(map.MBObj[14].Count, 0);
    // The configuration of a type 14 object is made of whole blocks of 28 registers. Types 14 and
    // 15 must also agree in count, so each index exists in both.
    EXPECT_EQ(map.MBObj[14].ConfigStep % 28, 0);
    EXPECT_EQ(map.MBObj[15].Count, map.MBObj[14].Count);
    EXPECT_EQ(map.MBObj[15].ConfigStep, 4);
    EXPECT_GT(map.MBObj[9].Count, 0);
    // A data-only type: it has objects, but a configuration step of 0.
    EXPECT_EQ(map.MBObj[9].ConfigStep, 0);
    EXPECT_EQ(map.MBObj[13].Count, 0);
    EXPECT_EQ(GetMBCfgRegAddr(map, 1015), 79);

    ASSERT_EQ(Load(14, 5).Result, Loaded(14, 5));
    // The load succeeds and yet the map is not valid, so a caller has to ask for both before using
    // it.
    EXPECT_EQ(map.CfgRegMapValidCode(), -1);
    EXPECT_EQ(map.VarVerValidCode(14, 5), -1);

    // Variant 12 is known but covers versions 10 to 19, so 20 gives a different code from the
    // unknown variant 99. Variant and version both 0 give 0 without an error.
    EXPECT_EQ(Load(12, 20).Result, kGatixLoadNoVersion);
    EXPECT_EQ(Load(99, 15).Result, kGatixLoadNoVariant);
    EXPECT_EQ(Load(0, 0).Result, 0);
}

TEST_F(GatixVariantFilesTest, UserFileWithALaterStampReplacesTheShippedDefinition) {
    CopyFixture("variants.xml", ProgramFile("Z9_GATIX/variants.xml"));
    CopyFixture("variant12_update.z9gcfg", tmp / "work/gateway/variant12_update.z9gcfg");

    ASSERT_EQ(Load(12, 15).Result, Loaded(12, 15));
    EXPECT_EQ(map.VariantName, "Gatix IP 12 (update)");
    EXPECT_EQ(map.CreatedDate, 2024010100);
    // The update replaces the shipped definition as a whole and is not merged into it. Kinds 1051
    // and 1022 and object type 2, which the shipped file declares, are gone.
    EXPECT_EQ(GetMBCfgRegAddr(map, 1050), 50);
    EXPECT_EQ(GetMBCfgRegAddr(map, 1051), 0);
    EXPECT_EQ(GetMBCfgRegAddr(map, 1022), 0);
    EXPECT_TRUE(map.MBObjRdCfgOld);
    EXPECT_FALSE(map.MBObjRdCfgFull);
    EXPECT_EQ(map.MBObj[1].Count, 4);
    EXPECT_EQ(map.MBObj[2].Count, 0);
    // Other variants still come from the shipped file.
    ASSERT_EQ(Load(13, 12).Result, Loaded(13, 12));
    EXPECT_EQ(map.VariantName, "Gatix IP 13");
}

// --- search order and the choice between definitions ---

TEST_F(GatixVariantFilesTest, LaterStampOrEqualStampWithHigherLowestVersionWinsInAnyFileOrder) {
    // Both definitions carry the stamp 100 and differ in the lowest version. Version 16 fits both,
    // and B wins with 15 over 10; version 12 fits only A.
    const std::string both = VariantsDoc(
        R"(<variant12 vermin="10" vermax="19" created="100"><name>A</name></variant12>)"
        R"(<variant12 vermin="15" vermax="19" created="100"><name>B</name></variant12>)");
    const std::string older = VariantsDoc(R"(<variant12 vermin="10" vermax="19" created="99"><name>C</name></variant12>)");
    const std::string newer = VariantsDoc(R"(<variant12 vermin="10" vermax="19" created="101"><name>D</name></variant12>)");
    // The stamp counts before the lowest version: D with stamp 101 beats B although D starts at 10
    // and B at 15. The expected name must not depend on which file holds the newer stamp. Only the
    // .z9gcfg extension counts, in capitals too.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> userFiles;
        int32_t version;
        const char* name;
    } cases[] = {
        {"equal stamps, higher vermin", {}, 16, "B"},
        {"only the first serves", {}, 12, "A"},
        {"older stamp in a later file", {{"b.z9gcfg", older}}, 16, "B"},
        {"newer stamp in a later file", {{"b.z9gcfg", newer}}, 16, "D"},
        {"newer before older", {{"a.z9gcfg", newer}, {"b.z9gcfg", older}}, 16, "D"},
        {"older before newer", {{"a.z9gcfg", older}, {"b.z9gcfg", newer}}, 16, "D"},
        {"other extensions ignored", {{"c.xml", newer}, {"d.z9gcfg.bak", newer}}, 16, "B"},
        {"extension in capitals", {{"E.Z9GCFG", newer}}, 16, "D"},
    };
    for (const auto& c : cases) {
        // User files of the case before would otherwise take part in the choice.
        fs::remove_all(tmp / "work");
        WriteVariants(both);
        for (const auto& [name, bytes] : c.userFiles) WriteUser(name, bytes);
        EXPECT_EQ(Load(12, c.version).Result, Loaded(12, c.version)) << c.what;
        EXPECT_EQ(map.VariantName, c.name) << c.what;
    }
}

TEST_F(GatixVariantFilesTest, ResultCodesWhenNothingServes) {
    // The version code is given only when the variant has a definition with a usable range that
    // misses the version. A range ending at 0 or below, or none at all, counts as if the variant
    // were not there. Names must match to the end: variant120 and variant12x are not variant 12.
    const struct {
        const char* what;
        std::string definitions;
        int32_t variant, version, result;
    } cases[] = {
        {"no definition of the variant", R"(<variant11 vermax="5"/><other/>)", 12, 3, kGatixLoadNoVariant},
        {"range 10..11, version 14", R"(<variant12 vermin="10" vermax="11"/>)", 12, 14, kGatixLoadNoVersion},
        {"vermax 0 and no vermin", R"(<variant12 vermax="0"/>)", 12, 0, kGatixLoadNoVariant},
        {"neither range attribute", R"(<variant12/>)", 12, 0, kGatixLoadNoVariant},
        {"negative vermax", R"(<wexagatix12 vermin="-5" vermax="-1"/>)", 12, -2, kGatixLoadNoVariant},
        {"name with a suffix", R"(<variant120 vermax="9"/><variant12x vermax="9"/>)", 12, 3, kGatixLoadNoVariant},
        {"both zero: nothing searched", R"(<variant0 vermax="9"/>)", 0, 0, 0},
    };
    for (const auto& c : cases) {
        WriteVariants(VariantsDoc(c.definitions));
        // A made-up value from outside, so that the check below proves that Load resets the map
        // and not merely that it was still new.
        map.AppVariant = 77;
        EXPECT_EQ(Load(c.variant, c.version).Result, c.result) << c.what;
        ExpectResetMap();
    }
    // A document without "variants": read, nothing found.
    WriteVariants("<gatix><variant12 vermax=\"9\"/></gatix>");
    EXPECT_EQ(Load(12, 3).Result, kGatixLoadNoVariant);
}

TEST_F(GatixVariantFilesTest, VariantsFrom32768OnLoadAsSuccess) {
    // Two definitions: after the first is taken, the second must not see the success as an error.
    for (const int32_t variant : {32767, 32768, 65535}) {
        const std::string name = "variant" + std::to_string(variant);
        WriteVariants(VariantsDoc("<" + name + R"( vermin="1" vermax="9" created="100"><name>A</name></)" + name + ">" + "<" +
                                  name + R"( vermin="1" vermax="9" created="50"><name>B</name></)" + name + ">"));
        const TZ9GatixLoadResult load = Load(variant, 3);
        // 32767 still fits a signed 32-bit number: 32767 * 65536 + 3 = 2147418115. For 32768 the
        // sum is 2147483651, which would turn negative in 32 bits and look like an error code.
        EXPECT_EQ(load.Result, Loaded(variant, 3)) << variant;
        EXPECT_GT(load.Result, 0) << variant;
        // A has the later stamp and comes first, so B has to be turned down after a definition was
        // already taken.
        EXPECT_EQ(map.VariantName, "A") << variant;
    }
}

TEST_F(GatixVariantFilesTest, WithoutVariantsXmlNoUserFileIsRead) {
    // This file alone would serve 12 and 15. It still does not count, because the user files only
    // add to a variants.xml that exists.
    WriteUser("mine.z9gcfg", VariantsDoc(R"(<variant12 vermin="10" vermax="19"/>)"));
    EXPECT_EQ(Load(12, 15).Result, kGatixLoadNoFile);
    ExpectResetMap();

    // An empty program folder gives the same code as a folder without the file.
    Ctx().programFolder.clear();
    EXPECT_EQ(Load(12, 15).Result, kGatixLoadNoFile);
}

TEST_F(GatixVariantFilesTest, UserFilesAreOptional) {
    WriteVariants(VariantsDoc(R"(<variant12 vermin="10" vermax="19"/>)"));
    EXPECT_EQ(Load(12, 15).Result, Loaded(12, 15));  // no work folder at all
    Ctx().workFolder.clear();
    EXPECT_EQ(Load(12, 15).Result, Loaded(12, 15));
    Ctx().workFolder = tmp / "work";
    // A path that exists but cannot be listed as a folder is treated like a missing one; the load
    // goes on with the shipped definition.
    TempFolder::WriteFile(tmp / "work/gateway", "a file where the folder should be");
    EXPECT_EQ(Load(12, 15).Result, Loaded(12, 15));
}

TEST_F(GatixVariantFilesTest, BrokenFileEndsTheLoadWithItsNameAndTheParsersText) {
    WriteVariants(VariantsDoc(R"(<variant12 vermin="10" vermax="19"><name>A</name></variant12>)"));
    const struct {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"unclosed element", "<gatix><variants><variant12 vermax=\"19\"></variants></gatix>"},
        {"empty file", ""},
        {"text only", "not xml"},
    };
    // The files on both sides of the broken one are good and would serve the version, with stamps
    // 500 and 900. Neither may rescue the load or leave traces in the map: one unreadable file
    // makes the whole load fail, and the result names that file.
    for (const auto& c : cases) {
        fs::remove_all(tmp / "work");
        WriteUser("a.z9gcfg", VariantsDoc(R"(<variant12 vermin="10" vermax="19" created="500"/>)"));
        WriteUser("b.z9gcfg", c.bytes);
        WriteUser("c.z9gcfg", VariantsDoc(R"(<variant12 vermin="10" vermax="19" created="900"/>)"));
        const TZ9GatixLoadResult load = Load(12, 15);
        EXPECT_EQ(load.Result, kGatixLoadInvalidFile) << c.what;
        EXPECT_EQ(fs::path(load.FileName).filename(), "b.z9gcfg") << c.what;
        EXPECT_FALSE(load.ErrorText.empty()) << c.what;
        ExpectResetMap();
    }

    // The shipped file is held to the same rule and is named in the result in the same way.
    WriteVariants("<gatix><variants>");
    const TZ9GatixLoadResult load = Load(12, 15);
    EXPECT_EQ(load.Result, kGatixLoadInvalidFile);
    EXPECT_EQ(fs::path(load.FileName).filename(), "variants.xml");
    ExpectResetMap();
}

// --- reading a definition ---

TEST_F(GatixVariantFilesTest, NumberFormsOfAttributes) {
    // # and $ mark hexadecimal, so "#40" is 4 * 16 = 64 while "40" stays 40. A letter from A to F
    // makes a number hexadecimal without a mark: "4A" is 4 * 16 + 10 = 74. Text that is no number,
    // or one too large, reads as 0.
    const struct {
        const char* text;
        int32_t addr;
    } cases[] = {{"#40", 64}, {"$40", 64}, {"40", 40}, {"4A", 74}, {"4G", 0}, {"", 0}, {"$", 0}, {"-", 0},
                 {"99999999999", 0}};
    for (const auto& c : cases) {
        WriteVariants(VariantsDoc(std::string(R"(<variant12 vermax="9"><mbcfg type="1040" cfgaddr=")") + c.text +
                                  R"("/></variant12>)"));
        ASSERT_EQ(Load(12, 5).Result, Loaded(12, 5)) << c.text;
        // An address of 0 means that the register is not declared. A bad number therefore costs
        // only this register; the load itself succeeds, as asserted above.
        EXPECT_EQ(GetMBCfgRegAddr(map, 1040), c.addr) << '"' << c.text << '"';
    }
}

TEST_F(GatixVariantFilesTest, FixedRegisterDeclarations) {
    // A kind with a built-in definition needs only its number: 1022 gets address 70 and size 2.
    // Kind 1014 has none and stays undeclared without an address. Declaring 1025 creates registers
    // that are found under 1050 and up. Address 100 is already too high for this table.
    const struct {
        const char* what;
        const char* mbcfg;
        int32_t kind, addr, size;
    } cases[] = {
        {"kind alone", R"(<mbcfg type="1022"/>)", 1022, 70, 2},
        {"own address", R"(<mbcfg type="1022" cfgaddr="40" cfgsize="2"/>)", 1022, 40, 2},
        {"two addresses, the lower wins", R"(<mbcfg type="1022"/><mbcfg type="1022" cfgaddr="40" cfgsize="2"/>)", 1022, 40, 2},
        {"counts without cfgsize", R"(<mbcfg type="1025"/>)", 1050, 50, 1},
        {"address 100 ignored", R"(<mbcfg type="1040" cfgaddr="100"/>)", 1040, 0, 0},
        {"kind without definition", R"(<mbcfg type="1014"/>)", 1014, 0, 0},
        {"size 0", R"(<mbcfg type="1041" cfgaddr="20" cfgsize="0"/>)", 1041, 0, 0},
    };
    for (const auto& c : cases) {
        WriteVariants(VariantsDoc(std::string(R"(<variant12 vermax="9">)") + c.mbcfg + "</variant12>"));
        ASSERT_EQ(Load(12, 5).Result, Loaded(12, 5)) << c.what;
        EXPECT_EQ(GetMBCfgRegAddr(map, c.kind), c.addr) << c.what;
        // An undeclared kind has address 0, so there is no entry whose size could be compared.
        if (c.addr > 0) {
            EXPECT_EQ(map.MBCfg[static_cast<size_t>(c.addr)].CfgSize, c.size) << c.what;
        }
    }

    WriteVariants(VariantsDoc(R"(<variant12 vermax="9"><mbcfg type="1025"/></variant12>)"));
    Load(12, 5);
    // Without cfgsize, 1025 declares just the first register of the run.
    EXPECT_EQ(GetMBCfgRegAddr(map, 1051), 0);
    // For 1025 a size of 0 asks for the whole run, while for kind 1041 above it means no register
    // at all.
    WriteVariants(VariantsDoc(R"(<variant12 vermax="9"><mbcfg type="1025" cfgsize="0"/>)"
                              R"(<mbcfg type="1042" cfgaddr="30" readonly="0" typename="Custom"/></variant12>)"));
    Load(12, 5);
    // The last of the run: 1050 + 10 lies at address 50 + 10.
    EXPECT_EQ(GetMBCfgRegAddr(map, 1060), 60);
    EXPECT_EQ(map.MBCfg[30].CfgRegName, "Custom");
    EXPECT_FALSE(map.MBCfg[30].ReadOnly);
    // With an address but no cfgsize, the size falls back to 1.
    EXPECT_EQ(map.MBCfg[30].CfgSize, 1);
}

TEST_F(GatixVariantFilesTest, HeaderDefaultsOfBothDefinitionForms) {
    // A missing vermax takes the value of vermin, and a missing vermin is 0. The two element names
    // differ in their other defaults: variant12 gets 0, 0 and stamp 1, while wexagatix12 gets map
    // version 2 and configuration version 2022032300. Its stamp follows mbcfgmin, so giving
    // 2023010100 there moves the stamp along.
    const struct {
        const char* definition;
        int32_t vermin, vermax, mapVersion, cfgVersion, created;
    } cases[] = {
        {R"(<variant12 vermin="4"/>)", 4, 4, 0, 0, 1},
        {R"(<wexagatix12 vermin="4"/>)", 4, 4, 2, 2022032300, 2022032300},
        {R"(<wexagatix12 vermax="6" mbcfgmin="2023010100"/>)", 0, 6, 2, 2023010100, 2023010100},
        {R"(<variant12 vermin="$2" vermax="#A" mapvermin="3" mbcfgmin="2023040300" created="7"/>)", 2, 10, 3,
         2023040300, 7},
    };
    for (const auto& c : cases) {
        WriteVariants(VariantsDoc(c.definition));
        // Version 4 lies in each of the four ranges: 4 to 4 twice, 0 to 6 and 2 to 10.
        ASSERT_EQ(Load(12, 4).Result, Loaded(12, 4)) << c.definition;
        EXPECT_EQ(map.AppVersionMin, c.vermin) << c.definition;
        EXPECT_EQ(map.AppVersionMax, c.vermax) << c.definition;
        EXPECT_EQ(map.MapVersionMin, c.mapVersion) << c.definition;
        EXPECT_EQ(map.MBCfgVersionMin, c.cfgVersion) << c.definition;
        EXPECT_EQ(map.CreatedDate, c.created) << c.definition;
    }
}

TEST_F(GatixVariantFilesTest, ObjectTypeDeclarations) {
    // One definition with many cases, told apart by type. Types 0 and 20 and the element without a
    // type lie outside the table and must be skipped without disturbing the others.
    WriteVariants(VariantsDoc(R"(<variant12 vermin="10" vermax="19">)"
                              R"(<mbobj type="1" typename="R" count="8" cfgaddr="100" cfgstep="2" dataaddr="2000" datastep="2" coiladdr="5" coilstep="1"/>)"
                              R"(<mbobj type="2" count="0" cfgaddr="120" cfgstep="2" dataaddr="2100" datastep="5"/>)"
                              R"(<mbobj type="3" typename="old" count="2" cfgaddr="140" cfgstep="2"/>)"
                              R"(<mbobj type="3" typename="new" count="4" cfgaddr="150" cfgstep="2"/>)"
                              R"(<mbobj type="4" vermin="16" count="4" cfgaddr="160" cfgstep="4"/>)"
                              R"(<mbobj type="5" vermax="12" count="4" cfgaddr="200" cfgstep="2"/>)"
                              R"(<mbobj type="0" count="4"/><mbobj type="20" count="4"/><mbobj count="4"/>)"
                              R"(<mbobj type="6" count="100000" cfgaddr="220" cfgstep="2"/>)"
                              R"(<mbobj type="7" count="-3" cfgaddr="240" cfgstep="2"/>)"
                              "</variant12>"));
    ASSERT_EQ(Load(12, 15).Result, Loaded(12, 15));
    const TZ9GatixMBECfg& relays = map.MBObj[1];
    EXPECT_EQ(relays.Typ, 1);
    EXPECT_EQ(relays.DSObjName, "R");
    EXPECT_EQ(relays.Count, 8);
    EXPECT_EQ(relays.ConfigOffset, 100);
    EXPECT_EQ(relays.ConfigStep, 2);
    EXPECT_EQ(relays.DataOffset, 2000);
    EXPECT_EQ(relays.DataStep, 2);
    EXPECT_EQ(relays.CoilOffset, 5);
    EXPECT_EQ(relays.CoilStep, 1);
    // Count 0 forces the steps to 0; the offsets stay.
    EXPECT_EQ(map.MBObj[2].ConfigOffset, 120);
    EXPECT_EQ(map.MBObj[2].ConfigStep, 0);
    EXPECT_EQ(map.MBObj[2].DataStep, 0);
    // "?" is the name of a type declared without typename.
    EXPECT_EQ(map.MBObj[2].DSObjName, "?");
    // When a type is declared twice, the later element replaces the earlier one.
    EXPECT_EQ(map.MBObj[3].DSObjName, "new");
    EXPECT_EQ(map.MBObj[3].ConfigOffset, 150);
    EXPECT_EQ(map.MBObj[4].Count, 0);  // own range 16..19
    EXPECT_EQ(map.MBObj[5].Count, 0);  // own range 10..12
    // A count that cannot fit the registers, or a negative one, declares no objects.
    EXPECT_EQ(map.MBObj[6].Count, 0);
    EXPECT_EQ(map.MBObj[6].ConfigStep, 0);
    EXPECT_EQ(map.MBObj[7].Count, 0);
    // Bit t stands for object type t and is set only where objects exist: types 1 and 3 give 2 + 8
    // = 10. Types 2 and 4 to 7 were declared too, but ended with a count of 0.
    EXPECT_EQ(map.GetDSZ9OTUsedMask(0), (1u << 1) | (1u << 3));

    // Version 17 lies in type 4's own range. Its missing upper bound comes from the variant,
    // giving 16 to 19; type 5 ends at 12 and stays out.
    ASSERT_EQ(Load(12, 17).Result, Loaded(12, 17));
    EXPECT_EQ(map.MBObj[4].Count, 4);
    EXPECT_EQ(map.MBObj[5].Count, 0);
}

TEST_F(GatixVariantFilesTest, ObjectModesChangeOnlyWhereAnAttributeIsGiven) {
    // Without attributes only writing the configuration is on. readcfg chooses between two ways of
    // reading: 2 is the full one, 1 the old one, 0 neither. For the other attributes 0 switches
    // off and a positive number on, while a negative writecfg leaves the default. Several elements
    // add up: the second one in the last case does not undo the readstate of the first.
    const struct {
        const char* modes;
        bool wrCfg, rdFull, rdOld, wrState, rdState;
    } cases[] = {
        {"", true, false, false, false, false},
        {"<mbobjmode/>", true, false, false, false, false},
        {R"(<mbobjmode readcfg="2"/>)", true, true, false, false, false},
        {R"(<mbobjmode readcfg="1"/>)", true, false, true, false, false},
        {R"(<mbobjmode readcfg="0" writecfg="0" readstate="1" writestate="2"/>)", false, false, false, true, true},
        {R"(<mbobjmode writecfg="-3" readstate="x"/>)", true, false, false, false, false},
        {R"(<mbobjmode readstate="1"/><mbobjmode writestate="1"/>)", true, false, false, false, true},
    };
    for (const auto& c : cases) {
        WriteVariants(VariantsDoc(std::string(R"(<variant12 vermax="9">)") + c.modes + "</variant12>"));
        ASSERT_EQ(Load(12, 5).Result, Loaded(12, 5)) << c.modes;
        EXPECT_EQ(map.MBObjWrCfg, c.wrCfg) << c.modes;
        EXPECT_EQ(map.MBObjRdCfgFull, c.rdFull) << c.modes;
        EXPECT_EQ(map.MBObjRdCfgOld, c.rdOld) << c.modes;
        EXPECT_EQ(map.MBObjWrState, c.wrState) << c.modes;
        EXPECT_EQ(map.MBObjRdState, c.rdState) << c.modes;
    }
}

TEST_F(GatixVariantFilesTest, TextsInTheCurrentLanguageFirst) {
    // descCZ is there but empty, which differs from being absent: for CZ the empty text wins over
    // "about", while the missing nameCZ falls back to the plain name.
    WriteVariants(VariantsDoc(R"(<variant12 vermax="9"><name>plain</name><nameEN>english</nameEN>)"
                              R"(<desc>about</desc><descCZ></descCZ></variant12>)"));
    // "XXEN" and "EN *" go through LngStrToCode and must still lead to the English name. An empty
    // code takes the plain texts.
    const struct {
        const char* code;
        const char* name;
        const char* desc;
    } cases[] = {{"EN", "english", "about"}, {"CZ", "plain", ""}, {"", "plain", "about"}, {"XXEN", "english", "about"},
                 {"EN *", "english", "about"}};
    for (const auto& c : cases) {
        Ctx().appSetup.Language = LngStrToCode(c.code);
        ASSERT_EQ(Load(12, 5).Result, Loaded(12, 5)) << c.code;
        EXPECT_EQ(map.VariantName, c.name) << c.code;
        EXPECT_EQ(map.VariantDesc, c.desc) << c.code;
    }
}

TEST_F(GatixVariantFilesTest, PicturesAndTablesResolveToFilesOfTheProgramFolder) {
    // Z9_GATIX is searched before Img. A name starting with a capital Z9 is first tried as Z5, and
    // that comes before the folder order: Img/Z5GATIX.png beats Z9_GATIX/Z9GATIX.png. Names
    // holding a path are refused even where the path leads to an existing file.
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::string imgfile;
        std::string expected;  // relative to the program folder, empty for none
    } cases[] = {
        {"in Z9_GATIX", {"Z9_GATIX/pic.png", "Img/pic.png"}, "pic.png", "Z9_GATIX/pic.png"},
        {"in Img", {"Img/pic.png"}, "pic.png", "Img/pic.png"},
        {"missing", {}, "pic.png", ""},
        {"Z5 picture first", {"Z9_GATIX/Z9GATIX.png", "Img/Z5GATIX.png"}, "Z9GATIX.png", "Img/Z5GATIX.png"},
        {"Z9 picture without Z5", {"Img/Z9GATIX.png"}, "Z9GATIX.png", "Img/Z9GATIX.png"},
        {"lower-case z9 is no Z9 name", {"Img/z9GATIX.png", "Img/Z5GATIX.png"}, "z9GATIX.png", "Img/z9GATIX.png"},
        {"no paths", {"Img/pic.png"}, "../prog/Img/pic.png", ""},
        {"no Windows paths", {"Img/pic.png"}, "..\\Img\\pic.png", ""},
        {"a folder is no picture", {}, "Img", ""},
        {"empty", {"Img/x"}, "", ""},
    };
    for (const auto& c : cases) {
        fs::remove_all(ProgramFile("Img"));
        fs::remove_all(ProgramFile("Z9_GATIX"));
        // Img has to exist in the case that gives its name as the picture; that case lists no
        // files which would create it.
        fs::create_directories(ProgramFile("Img"));
        for (const std::string& file : c.files) TempFolder::WriteFile(ProgramFile(file), "x");
        WriteVariants(VariantsDoc("<variant12 vermax=\"9\"><imgfile>" + c.imgfile + "</imgfile></variant12>"));
        ASSERT_EQ(Load(12, 5).Result, Loaded(12, 5)) << c.what;
        // The map holds the full path of the file found, or an empty text when there is none.
        EXPECT_EQ(map.ImageFile, c.expected.empty() ? "" : ProgramFile(c.expected)) << c.what;
    }

    TempFolder::WriteFile(ProgramFile("Z9_GATIX/regs.html"), "x");
    // Unlike a picture, a table is looked for in Z9_GATIX only, so this file must not be found.
    TempFolder::WriteFile(ProgramFile("Img/other.html"), "x");
    WriteVariants(VariantsDoc(R"(<variant12 vermax="9"><tabfile>regs.html</tabfile></variant12>)"
                              R"(<variant13 vermax="9"><tabfile>other.html</tabfile></variant13>)"));
    ASSERT_EQ(Load(12, 5).Result, Loaded(12, 5));
    EXPECT_EQ(map.TabFile, ProgramFile("Z9_GATIX/regs.html"));
    ASSERT_EQ(Load(13, 5).Result, Loaded(13, 5));
    // The first load had set a table, so the empty text also shows that it was cleared.
    EXPECT_EQ(map.TabFile, "");
}

TEST_F(GatixVariantFilesTest, AttributesOfAnyShapeLoadWithoutHarm) {
    // Empty text, lone signs, the limits of 32-bit numbers, numbers beyond them, and a character
    // reference that the parser turns into the letter A.
    const char* values[] = {"",  "-", "$", "#", "x", "-2147483648", "2147483647", "99999999999999", "$FFFFFFFF",
                            "#80000000", "-1", "0", "1e3", "  7", "&#x41;"};
    for (const char* value : values) {
        std::string v = value;
        // Each value goes into each attribute in turn. For type, count, cfgaddr and cfgstep of
        // mbobj that makes the attribute stand twice in its element, and the file must load all
        // the same.
        std::string definition = "<variant12 vermax=\"19\">";
        for (const char* attr : {"type", "cfgaddr", "cfgsize", "readonly"})
            definition += std::string("<mbcfg ") + attr + "=\"" + v + "\"/>";
        definition += "<mbcfg type=\"1025\" cfgsize=\"" + v + "\"/>";
        definition += "<mbcfg type=\"1022\" cfgaddr=\"" + v + "\" cfgsize=\"" + v + "\"/>";
        for (const char* attr : {"type", "count", "cfgaddr", "cfgstep", "dataaddr", "datastep", "vermin", "vermax"})
            definition += std::string("<mbobj type=\"3\" count=\"4\" cfgaddr=\"100\" cfgstep=\"2\" ") + attr + "=\"" + v + "\"/>";
        definition += "<mbobjmode readcfg=\"" + v + "\" writecfg=\"" + v + "\"/></variant12>";
        WriteVariants(VariantsDoc(definition));
        const TZ9GatixLoadResult load = Load(12, 15);
        // An odd attribute value may cost a register or an object type, but it must not turn the
        // load into an error.
        ASSERT_EQ(load.Result, Loaded(12, 15)) << v;
        for (int32_t t = 1; t <= kGatixObjTypeMax; ++t) {
            const int32_t cfg = GetMBObjCfgAddr(map, t, 0);
            // Address and index must agree in both directions: the configuration address of object
            // 0 leads back to index 0, and a type without one gives -1.
            EXPECT_GE(GetMBObjIndexByCfgAddr(map, t, cfg), cfg > 0 ? 0 : -1) << v;
        }
        // Whatever address was written in the file, a lookup must stay below kGatixCfgRegCount,
        // because callers use its result as an index into MBCfg.
        for (const TZ9GatixMBCrec& reg : map.MBCfg) EXPECT_LT(GetMBCfgRegAddr(map, reg.Typ), kGatixCfgRegCount) << v;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
