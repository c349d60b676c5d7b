#include "core/app/device_image_catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// A program folder and a work folder with picture folders; the files' contents do not matter
// to the catalogue.
class DeviceImageCatalogueTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = root_ / "program";
        Ctx().workFolder = root_ / "work";
    }
    std::string Put(const std::string& folder, const std::string& name) {
        const std::string path = root_ / (folder + "/" + name);
        TempFolder::WriteFile(path, "BM");
        return path;
    }
    static std::string FoundFile(int32_t id, int32_t word) {
        const TTOLKDeviceImage* found = SearchDeviceImage(id, word);
        return found ? found->iImageFile : std::string("none");
    }

    TempFolder root_;
};

TEST_F(DeviceImageCatalogueTest, ScanKeepsPictureNamesInNameOrder) {
    for (const char* name : {"z9_41.BMP", "Z9_40.bmp", "Z9_41_OLD.bmp", "Z7_41.bmp", "Z9_XYZ.bmp", "_41.bmp",
                             "Z9_42.bmp.bak", "Z9_43.txt", "Z9_44.bMp", "Z9_B4_S22b.bmp"}) {
        Put("program/Img", name);
    }
    std::filesystem::create_directories(root_.Path() / "program/Img/Z9_45.bmp");  // a folder is no picture
    const TDeviceImageChain pictures = ScanImgDirectory(root_ / "program/Img");
    std::vector<std::string> keys;
    for (const auto& p : pictures) keys.push_back(p->iImageKEY);
    EXPECT_EQ(keys, (std::vector<std::string>{"Z9_40", "Z9_44", "Z9_B4_S22B", "Z9_41"}));
    EXPECT_EQ(pictures.front()->iImageFile, root_ / "program/Img/Z9_40.bmp");

    EXPECT_TRUE(ScanImgDirectory(root_ / "no/such/folder").empty());
}

TEST_F(DeviceImageCatalogueTest, LaterFoldersAndLaterNamesWinEqualScores) {
    Put("program/ID", "Z9_41.bmp");
    Put("program/Img", "Z9_41.bmp");
    Put("program/Img", "Z9_42.bmp");
    Put("program/ID", "Z9_42.bmp");
    Put("work/Img", "Z9_41.bmp");
    Put("program/Img", "Z9_43.bmp");
    Put("program/Img", "z9_43.bmp");
    EXPECT_EQ(InitDeviceImages(true), 7);
    EXPECT_EQ(FoundFile(0x410000, 0), root_ / "work/Img/Z9_41.bmp");    // work folder beats program folder
    EXPECT_EQ(FoundFile(0x420000, 0), root_ / "program/Img/Z9_42.bmp");  // "Img" beats "ID"
    EXPECT_EQ(FoundFile(0x430000, 0), root_ / "program/Img/z9_43.bmp");  // the last name of a folder
}

TEST_F(DeviceImageCatalogueTest, LevelDominatesVariantAndFamilyZeroIsTheDefault) {
    const std::string z5 = Put("program/Img", "Z5_41.bmp");
    Put("work/Img", "Z9_41V02.bmp");
    const std::string exact = Put("program/Img", "Z9_42V02.bmp");
    const std::string anyVariant = Put("work/Img", "Z9_42.bmp");
    const std::string fallback = Put("program/ID", "Z9_00.bmp");
    InitDeviceImages(true);
    EXPECT_EQ(FoundFile(0x410000, 0x020000), z5);  // 49 beats the later exact variant's 40
    EXPECT_EQ(FoundFile(0x420000, 0x020000), exact);
    EXPECT_EQ(FoundFile(0x420000, 0x000000), anyVariant);
    EXPECT_EQ(FoundFile(0x420000, 0x030000), anyVariant);
    // A type without a picture of its own: the dialog asks again with ID 0 and word 0.
    EXPECT_EQ(FoundFile(0x550000, 0x010000), "none");
    EXPECT_EQ(FoundFile(0, 0), fallback);
}

TEST_F(DeviceImageCatalogueTest, CatalogueIsBuiltOnceUnlessAskedAfresh) {
    EXPECT_EQ(InitDeviceImages(true), 0);  // no folders at all: nothing, no error
    Put("work/Img", "Z9_41.bmp");
    EXPECT_EQ(InitDeviceImages(true), 1);  // an empty catalogue is built again
    Put("program/Img", "Z9_42.bmp");
    EXPECT_EQ(InitDeviceImages(true), 1);
    EXPECT_EQ(FoundFile(0x420000, 0), "none");
    EXPECT_EQ(InitDeviceImages(false), 2);
    EXPECT_EQ(FoundFile(0x420000, 0), root_ / "program/Img/Z9_42.bmp");
}

TEST_F(DeviceImageCatalogueTest, WorkFolderThatIsTheProgramFolderIsScannedOnce) {
    Ctx().workFolder = Ctx().programFolder + "/";
    Put("program/Img", "Z9_41.bmp");
    EXPECT_EQ(InitDeviceImages(true), 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
