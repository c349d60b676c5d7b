// Removing a device from the project, and texts with device macros.
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The element belongs to no list object, so the caller's unique_ptr alone keeps it alive. The
// lists value goes straight into ArrayIdent, where 0 means that the device is in no list.
std::unique_ptr<TTOLKElement> Device(int32_t id, int32_t lists) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = lists;
    return e;
}

}  // namespace

TEST(ElementProject, RemovalAsksOnlyForProjectDevices) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    auto& shown = TestCtx().messages->shown;
    auto& answers = TestCtx().messages->answers;

    auto found = Device(0x9A1234, laSearch200);
    EXPECT_TRUE(found->DeleteFromProject(false, false));
    EXPECT_TRUE(shown.empty()) << "a search-list device goes without a question";
    EXPECT_EQ(found->ArrayIdent, laRemoved);
    EXPECT_FALSE(found->Platny);
    EXPECT_TRUE(found->ZmenaZobrazeni);

    auto project = Device(0x9A1234, laReal);
    project->TreeCacheText = "Hall";
    // A no has to leave the membership as it was, which is what lets the same element be removed
    // by the yes that follows.
    answers = {mrNo};
    EXPECT_FALSE(project->DeleteFromProject(false, false));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Remove the device 9A1234 Hall from the project?");
    EXPECT_EQ(shown[0].caption, "Remove device");
    EXPECT_EQ(project->ArrayIdent, laReal);
    answers = {mrYes};
    EXPECT_TRUE(project->DeleteFromProject(false, false));
    EXPECT_EQ(project->ArrayIdent, laRemoved);
    EXPECT_TRUE(Device(1, laReal)->DeleteFromProject(false, true)) << "no question when told not to ask";
    // The no and the yes made one question each; a third entry would mean that the second argument
    // failed to suppress the question.
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Device(1, 0)->DeleteFromProject(false, false)) << "in no list";
}

TEST(ElementProject, ADeviceInASessionStays) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    FakeDeviceServicesPort& services = InstallFakeDeviceServices();
    auto e = Device(0x9A1234, laReal);
    services.used = e.get();
    // The second argument is true in both calls, so no question can be mistaken for the refusal.
    // The first argument alone decides whether the refusal is silent or shows its message.
    EXPECT_FALSE(e->DeleteFromProject(true, true));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_FALSE(e->DeleteFromProject(false, true));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Messages/NoCoupl"));
    EXPECT_EQ(e->ArrayIdent, laReal);
    EXPECT_TRUE(e->Platny);
}

TEST(ElementProject, MacroTextsFromDestinationAndSource) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    auto dest = Device(0x9A1234, laReal);
    dest->TreeCacheText = "Hall";
    auto src = Device(0x550001, laReal);
    src->TreeCacheText = "Door";
    // ObjNum comes first because CheckObjectCount brings the objects in line with it, and
    // ObjectOfIndex(0) is needed as the source below.
    src->ObjNum = 1;
    src->CheckObjectCount(true, true, false);
    EXPECT_EQ(dest->LngMakroText(nullptr, "PopupMenu/RemoveConfText", src->ObjectOfIndex(0)),
              "Remove the device 9A1234 Hall from the project?");
    // A key with a blank comes back as it stands, which lets the macros be seen directly.
    EXPECT_EQ(dest->LngMakroText(nullptr, "%is/%ns to %id/%nd (%i)\\n", src.get()),
              "550001/Door to 9A1234/Hall (9A1234)\r");
    // Without a source, %is and %ns each turn into a dash, so a null pointer is allowed here.
    EXPECT_EQ(dest->LngMakroText(nullptr, "from %is %ns", nullptr), "from - -");
}

}  // namespace VORNA_UNITY_ID
