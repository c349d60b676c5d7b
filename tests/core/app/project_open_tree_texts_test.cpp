// The names the device trees show for an opened project: the texts are made when first read,
// and must be what making them at once would have given, also after a rename.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/support/project_builder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using namespace project_builder;

// Every tree instance of a device: the device and the objects of its three lists.
std::vector<TEIOClass*> TreeInstances(TTOLKElement& e) {
    std::vector<TEIOClass*> all{&e};
    for (TTOLKObject* list : {e.Objects.get(), e.LFBObjects.get(), e.VirtObjects.get()})
        for (TTOLKObject* o = list; o; o = o->Next()) all.push_back(o);
    return all;
}

class ProjectOpenTreeTexts : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp.Path().string();
        TTOLKInitElement::FillInitElements();
        TTOLKProjectFile project;
        // Dimmers keep names in the device, relays have none of their own.
        TTOLKElement* hall = AddDevice(project, 0x3A0002, 1);
        TTOLKElement* lounge = AddDevice(project, 0x3A0004, 2);
        ASSERT_TRUE(hall && lounge);
        ASSERT_TRUE(AddDevice(project, 0xBC0001, 3));
        ASSERT_GT(hall->NastavNazev(-1, "Hall lights"), 0);
        ASSERT_GT(hall->NastavNazev(0, "Ceiling"), 0);
        ASSERT_GT(lounge->NastavNazev(0, "Sofa lamp \xC4\x8D"), 0);
        std::unique_ptr<TTOLKElement> planned = TTOLKInitElement::NewElementVirtual(0xBC0001, 0, -1);
        ASSERT_TRUE(planned);
        project.Elements->Add(std::move(planned));
        ASSERT_EQ(project.SaveToFile(tmp / "names.z9c"), 0);
    }

    void Open(TTOLKProjectFile& p) { ASSERT_EQ(p.LoadFromFile(tmp / "names.z9c"), kPFLoadOk); }

    // The texts and looks of `lazy` read through the tree's accessor equal those of `eager`,
    // whose every device was updated at once.
    static void ExpectSameTrees(TTOLKProjectFile& lazy, TTOLKProjectFile& eager) {
        for (TTOLKElement* e = eager.Elements->FirstElement(); e; e = e->Dalsi.get()) e->TreeCacheUpdate(-1);
        TTOLKElement* l = lazy.Elements->FirstElement();
        TTOLKElement* e = eager.Elements->FirstElement();
        for (; l && e; l = l->Dalsi.get(), e = e->Dalsi.get()) {
            const std::vector<TEIOClass*> ls = TreeInstances(*l);
            const std::vector<TEIOClass*> es = TreeInstances(*e);
            ASSERT_EQ(ls.size(), es.size());
            for (size_t i = 0; i < ls.size(); ++i) {
                SCOPED_TRACE(std::to_string(e->ID) + " instance " + std::to_string(i));
                EXPECT_EQ(ls[i]->TreeCacheGetText(), es[i]->TreeCacheText);
                EXPECT_EQ(ls[i]->TreeCacheImageIndex, es[i]->TreeCacheImageIndex);
                EXPECT_EQ(ls[i]->TreeCacheStateIndex, es[i]->TreeCacheStateIndex);
                EXPECT_EQ(ls[i]->TreeCachePlaceID, es[i]->TreeCachePlaceID);
                EXPECT_EQ(ls[i]->TreeCacheType, es[i]->TreeCacheType);
            }
        }
        EXPECT_FALSE(l || e) << "as many devices";
    }

    TempFolder tmp;
};

TEST_F(ProjectOpenTreeTexts, OpenedDevicesShowTheNamesTheyWouldHaveShownAtOnce) {
    TTOLKProjectFile lazy, eager;
    Open(lazy);
    Open(eager);
    TTOLKElement* hall = lazy.Elements->SearchElementID(0x3A0002, 15, false);
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->TreeCacheText, "") << "made when first read";
    // An object read first makes its device's texts as well.
    EXPECT_NE(hall->Objects->TreeCacheGetText().find("Ceiling"), std::string::npos);
    EXPECT_NE(hall->TreeCacheText.find("Hall lights"), std::string::npos);
    ExpectSameTrees(lazy, eager);
    const TTOLKElement* lounge = lazy.Elements->SearchElementID(0x3A0004, 15, false);
    ASSERT_TRUE(lounge);
    EXPECT_NE(lounge->Objects->TreeCacheGetText().find("Sofa lamp \xC4\x8D"), std::string::npos);
}

TEST_F(ProjectOpenTreeTexts, RenamedDevicesShowTheirNewNames) {
    // Renamed once its texts were read, and renamed before they ever were.
    for (const bool readFirst : {true, false}) {
        SCOPED_TRACE(readFirst ? "read first" : "renamed first");
        TTOLKProjectFile lazy, eager;
        Open(lazy);
        Open(eager);
        for (TTOLKProjectFile* p : {&lazy, &eager}) {
            TTOLKElement* hall = p->Elements->SearchElementID(0x3A0002, 15, false);
            ASSERT_TRUE(hall);
            if (readFirst && p == &lazy) {
                EXPECT_NE(hall->TreeCacheGetText().find("Hall lights"), std::string::npos);
            }
            ASSERT_GT(hall->NastavNazev(-1, "Stairs"), 0);
            ASSERT_GT(hall->NastavNazev(1, "Wall"), 0);
            EXPECT_TRUE(hall->ZmenaZobrazeni);
            // What the tree refresh does for a changed device.
            if (readFirst) hall->TreeCacheUpdate(-1);
        }
        ExpectSameTrees(lazy, eager);
        TTOLKElement* hall = lazy.Elements->SearchElementID(0x3A0002, 15, false);
        EXPECT_NE(hall->TreeCacheGetText().find("Stairs"), std::string::npos);
        EXPECT_NE(hall->Objects->Next()->TreeCacheGetText().find("Wall"), std::string::npos);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
