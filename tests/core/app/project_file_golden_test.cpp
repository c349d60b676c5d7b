// The saved project file, byte for byte: a generated project against the documents kept in
// fixtures/. Files that installers already have must keep reading the same, and a faster writer
// must not change a single byte. VORNA_UPDATE_GOLDEN=1 rewrites the fixtures instead (only for a
// deliberate change of the file's content).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/app/app_setup_record.h"
#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/brand_values.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "tests/support/project_builder.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace project_builder;

const std::string kFixtures = SourceDir() + "/tests/core/app/fixtures/";
// The program version changes with every release; the fixtures hold this mark in its place.
constexpr const char* kVersionMark = "@VERSION@";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class ProjectFileGolden : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp.Path().string();
        Ctx().appSetup.DbgFcnEn = 1;  // slave data is read back only with the debug functions
        TTOLKInitElement::FillInitElements();
    }

    std::string Save(TTOLKProjectFile& p) {
        Ctx().SeedRandom(4321);  // the password scrambler draws from it
        EXPECT_EQ(p.SaveToFile(tmp / "golden.z9c"), 0);
        return Replaced(*ReadWholeFile(tmp / "golden.z9c"), "<ProgramVersion>" + GetExeFileVersion() + "<",
                        std::string("<ProgramVersion>") + kVersionMark + "<");
    }

    // The saved text equals the fixture (or, where `updatable`, becomes it when asked to update).
    void ExpectFixture(const std::string& text, const std::string& name, bool updatable) {
        const std::string path = kFixtures + name;
        const char* update = std::getenv("VORNA_UPDATE_GOLDEN");
        if (updatable && update && std::string(update) == "1") {
            ASSERT_TRUE(WriteFileAtomically(path, text));
            return;
        }
        const std::optional<std::string> golden = ReadWholeFile(path);
        ASSERT_TRUE(golden) << path;
        if (text == *golden) return;
        size_t at = 0;
        while (at < text.size() && at < golden->size() && text[at] == (*golden)[at]) ++at;
        const size_t from = at < 80 ? 0 : at - 80;
        ADD_FAILURE() << name << " differs from byte " << at << " on (sizes " << text.size() << " and "
                      << golden->size() << ")\nsaved:  " << text.substr(from, 160) << "\ngolden: "
                      << golden->substr(from, 160);
    }

    // Devices of several families with every part of a device the file holds, settings with
    // texts that need escaping, places, groups and a log.
    void Fill(TTOLKProjectFile& p) {
        const int32_t ids[] = {0xBC0001, 0x3A0002, 0x400003, 0x500004, 0x100005, 0x6D0006, 0x410007, 0xBC0008};
        uint32_t seed = 1;
        for (const int32_t id : ids) ASSERT_TRUE(AddDevice(p, id, seed++)) << std::hex << id;
        TTOLKElement* relay = p.Elements->SearchElementID(0xBC0001, 15, false);
        ASSERT_TRUE(relay);
        relay->Heslo = "pw \xC4\x8D";
        relay->HesloNew = "next";
        relay->HesloRqSet = true;
        relay->HesloState = hsChange;
        relay->CMDIState = stCMDIDeviceLock;
        relay->InterfaceIndex = 1;
        relay->RID.SetRouteIDs(0x0A0B0C, 0, 0x123456, 0);
        relay->CfgPlus.SetValue(-20, 7, "kept <&> \"quoted\" 'single'\ttab \x01");
        relay->CfgPlus.SetValue(kCfgPlusCMDIErrData, stCMDIDeviceLock, "error of this state");
        relay->RssiSet(0, -70, Ctx().clock().Now() - 1, 0);
        if (TTOLKObject* o = relay->ObjectOfIndex(0)) {
            o->Priority = 0x00012345;
            o->ID = 0x40ABCD;
            o->MemConfig = {0x01, 0xFF, 0x00};
            o->MemConfigState = 8;
            o->MemState = {0x10};
            o->MemStateState = 2;
            o->MemSlaveData = {0x05, 0x00, 0x07, 0x00, 0x00};
            o->SetSubChannel(3, 0x1F, "first");
            o->SetSubChannel(-2, 300, "wide & <value>");
        }
        TTOLKElement* dimmer = p.Elements->SearchElementID(0x3A0002, 15, false);
        ASSERT_TRUE(dimmer);
        dimmer->Heslo = "dim";
        // Link records: one of one block, one of two; the free blocks between are not written.
        std::vector<uint8_t>& link = dimmer->MemTx.Mem;
        link.assign(static_cast<size_t>(dimmer->MemTx.Length), 0xFF);
        ASSERT_GE(link.size(), 128u);
        for (size_t i = 16; i < 32; ++i) link[i] = static_cast<uint8_t>(i);
        for (size_t i = 64; i < 96; ++i) link[i] = static_cast<uint8_t>(i * 3);
        link[16] = 0x12;
        link[64] = 0x21;
        link[80] = 1;
        dimmer->UpdateTxRecMem(-2, -1);
        ASSERT_TRUE(dimmer->FirstTxRec());

        std::unique_ptr<TTOLKElement> planned = TTOLKInitElement::NewElementVirtual(0xBC0001, 0, -1);
        ASSERT_TRUE(planned);
        FillMemories(*planned, 99);
        p.Elements->Add(std::move(planned));

        p.Config.ProjName = "House <A&B> \"north\"";
        p.Config.Owner = "Owner \xC3\xA9";
        p.Config.Version = 3;
        p.Config.Desc = {"line one", "", "   ", "line \xC4\x8D", "a]]>b"};
        p.Config.DefPass = "default";
        p.Config.PreferedCodePage = 1250;
        p.Config.DevNameGenerator = "%i - %t ";
        p.Config.DeviceGroupName[5] = "Pumps";
        p.Config.DeviceGroupName[255] = "Last";
        p.Config.UserGroupName[2] = "Night";
        p.AddPlaceElement(0x010000, "Hall");
        p.AddPlaceElement(0x010205, "Office & lab");
        p.AddPlaceElement(0x020181, {});
        p.lastViewMode = 3;
        p.lastInfoID = 0x00BC0001;
        p.lastInputID = 0x003A0002;
        p.lastOutputID = 0x00BC0008;
        // The previous save at the clock's time: a file loaded from this one saves the same.
        p.iSavedDate = Ctx().clock().Now();
        AddLog(p, 25);
    }

    // Bare devices without memories that carry the project past the size written without
    // indentation.
    static void AddBareDevices(TTOLKProjectFile& p, int count) {
        for (int i = 0; i < count; ++i) {
            auto e = std::make_unique<TTOLKElement>();
            e->Platny = true;
            e->ArrayIdent = laReal;
            e->ID = 0xC10000 + i;
            e->MemBase = TTOLKMem();
            p.Elements->Add(std::move(e));
        }
    }

    TempFolder tmp;
};

TEST_F(ProjectFileGolden, SavedDocumentsAreTheKeptOnes) {
    TTOLKProjectFile indented;
    Fill(indented);
    ExpectFixture(Save(indented), "golden_indented.z9c", true);

    TTOLKProjectFile raw;
    Fill(raw);
    AddBareDevices(raw, 500);
    ExpectFixture(Save(raw), "golden_raw.z9c", true);

    // Without devices, and without anything.
    TTOLKProjectFile logOnly;
    Fill(logOnly);
    logOnly.Elements->Clear(acForce);
    ExpectFixture(Save(logOnly), "golden_log_only.z9c", true);
    TTOLKProjectFile empty;
    ExpectFixture(Save(empty), "golden_empty.z9c", true);
}

// Every part of a device and of the settings reads back to what wrote it.
TEST_F(ProjectFileGolden, KeptDocumentOpensAndSavesUnchanged) {
    const char* name = "golden_indented.z9c";
    const std::optional<std::string> golden = ReadWholeFile(kFixtures + name);
    ASSERT_TRUE(golden);
    TempFolder::WriteFile(tmp / "kept.z9c", Replaced(*golden, kVersionMark, GetExeFileVersion()));
    TTOLKProjectFile opened;
    ASSERT_EQ(opened.LoadFromFile(tmp / "kept.z9c"), kPFLoadOk);
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    ExpectFixture(Save(opened), name, false);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
