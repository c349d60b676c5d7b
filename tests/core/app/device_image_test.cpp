/*
 * Tests how a picture's file name becomes a filter on device IDs and how well that filter fits a
 * given device. The name is reduced to a key, the key gives a level, ID bits, an ID mask and an
 * optional variant, and CompareID turns these into a score, with -1 for no match. Setting a new
 * name derives the fields again, so the last test checks that nothing from the former name
 * survives. The two table tests need no picture files.
 */
#include "core/app/device_image.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

// The ID part fits when id & mask equals bits: 0x600001 & 0xDF0000 is 0x400000, so Z9_40 accepts
// that ID although its bit 21 is set.
struct KeyCase {
    const char* file;
    const char* key;
    int32_t level;  // -1: no key, the picture is dropped
    int32_t bits;
    int32_t mask;
    // -1 when the name has no V part. V00 gives 0, a real variant that must stay distinct from -1.
    int32_t variant;
};

// Two hex digits fill bits 16 to 23 and three fill bits 12 to 23, so 9E1 becomes 0x9E1000 with
// mask 0xFFF000. The digits after V are hexadecimal as well: V0A is 10.
TEST(DeviceImage, FileNameGivesKeyAndFilter) {
    const KeyCase cases[] = {
        {"/pictures/Z9_40.bmp", "Z9_40", 32, 0x400000, 0xDF0000, -1},  // $40-$47 also serve $60-$67
        {"Z9_47.bmp", "Z9_47", 32, 0x470000, 0xDF0000, -1},
        {"Z9_48.bmp", "Z9_48", 32, 0x480000, 0xFF0000, -1},
        {"z9_40v01.BMP", "Z9_40V01", 32, 0x400000, 0xDF0000, 1},
        {"Z9_40V00.bmp", "Z9_40V00", 32, 0x400000, 0xDF0000, 0},
        {"Z8_9E1.bmp", "Z8_9E1", 16, 0x9E1000, 0xFFF000, -1},
        {"Z5_21V0A.bmp", "Z5_21V0A", 48, 0x210000, 0xFF0000, 10},
        {"Z9_9E1V02.bmp", "Z9_9E1V02", 32, 0x9E1000, 0xFFF000, 2},
        {"Z9_00.bmp", "Z9_00", 32, 0x000000, 0xFF0000, -1},
        {"Z9_00V01.bmp", "Z9_00V01", 32, 0x000000, 0xFF0000, 1},
        {"Z9_B4_S22b.bmp", "Z9_B4_S22B", 32, 0xB40003, 0xFF000F, -1},
        {"Z9_B4_S11.bmp", "Z9_B4_S11", 32, 0xB4000F, 0xFF000F, -1},
        // Dropped: a rest after the ID, an unknown prefix, no hex, zero where it must be above 0,
        // wrong digit counts, a glass key with another prefix, no prefix at all.
        {"Z9_41_OLD.bmp", "Z9_41_OLD", -1, 0, 0xFFFFFF, -1},
        {"Z7_41.bmp", "Z7_41", -1, 0, 0xFFFFFF, -1},
        {"Z9_XYZ.bmp", "Z9_XYZ", -1, 0, 0xFFFFFF, -1},
        {"Z9_000.bmp", "Z9_000", -1, 0, 0xFFFFFF, -1},
        {"Z9_00V00.bmp", "Z9_00V00", -1, 0, 0xFFFFFF, -1},
        {"Z9_4.bmp", "Z9_4", -1, 0, 0xFFFFFF, -1},
        {"Z9_4000.bmp", "Z9_4000", -1, 0, 0xFFFFFF, -1},
        {"Z9_40V1.bmp", "Z9_40V1", -1, 0, 0xFFFFFF, -1},
        {"Z9_4G.bmp", "Z9_4G", -1, 0, 0xFFFFFF, -1},
        {"Z5_B4_S22.bmp", "Z5_B4_S22", -1, 0, 0xFFFFFF, -1},
        {"Z940.bmp", "Z940", -1, 0, 0xFFFFFF, -1},
        // The cut at the first "." takes five characters, not the whole rest.
        {"Z9_40.old.bmp", "Z9_40BMP", -1, 0, 0xFFFFFF, -1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.file);
        const TTOLKDeviceImage picture(c.file);
        EXPECT_EQ(picture.iImageFile, c.file);
        EXPECT_EQ(picture.iImageKEY, c.key);
        EXPECT_EQ(picture.sysLevel, c.level);
        EXPECT_EQ(picture.IDbits, c.bits);
        EXPECT_EQ(picture.IDmask, c.mask);
        EXPECT_EQ(picture.FWvar, c.variant);
        EXPECT_EQ(picture.img128index, -1);
        // This holds for dropped names too, because the key text is kept at level -1. A matching
        // key therefore does not tell that the picture is usable.
        EXPECT_TRUE(picture.CheckImageKey(c.key));
    }
}

struct ScoreCase {
    const char* file;
    int32_t id;
    int32_t varVerBuild;
    int32_t score;
};

// A match scores the level plus 1 when the name has no variant, or plus 8 when its variant equals
// the word's bits from 16 up: 32 + 1 = 33, 48 + 8 = 56. A variant that differs rejects the picture
// instead of lowering its score.
TEST(DeviceImage, ScoreWeighsLevelAndVariant) {
    const ScoreCase cases[] = {
        // A family picture of $40-$47 also serves the same family with bit 21 set ($60-$67).
        {"Z9_40.bmp", 0x400123, 0x000000, 33},
        {"Z9_40.bmp", 0x40FFFF, 0x050102, 33},
        {"Z9_40.bmp", 0x600001, 0x010000, 33},
        {"Z9_40.bmp", 0x410000, 0x000000, -1},
        {"Z9_40.bmp", 0x200000, 0x000000, -1},
        {"Z9_47.bmp", 0x470000, 0x000000, 33},
        {"Z9_47.bmp", 0x67ABCD, 0x020000, 33},
        {"Z9_48.bmp", 0x680000, 0x000000, -1},
        {"Z9_40V01.bmp", 0x400000, 0x010203, 40},
        {"Z9_40V01.bmp", 0x400000, 0x000203, -1},
        {"Z9_40V01.bmp", 0x400000, 0x020000, -1},
        {"Z9_40V00.bmp", 0x400000, 0x000000, 40},
        {"Z9_40V00.bmp", 0x400000, 0x010000, -1},
        {"Z9_B4_S22B.bmp", 0xB40003, 0x000000, 33},
        {"Z9_B4_S22B.bmp", 0xB45673, 0x030000, 33},
        {"Z9_B4_S22B.bmp", 0xB40000, 0x000000, -1},
        {"Z8_9E1.bmp", 0x9E1ABC, 0x000000, 17},
        {"Z8_9E1.bmp", 0x9E2000, 0x000000, -1},
        {"Z5_21V0A.bmp", 0x21FFFF, 0x0A0000, 56},
        {"Z9_00.bmp", 0x000000, 0x000000, 33},
        {"Z9_00.bmp", 0x550000, 0x000000, -1},
        // A name that is no key never scores, whatever the ID.
        {"Z9_XYZ.bmp", 0x000000, 0x000000, -1},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.id) + " " + std::to_string(c.varVerBuild));
        EXPECT_EQ(TTOLKDeviceImage(c.file).CompareID(c.id, c.varVerBuild), c.score);
    }
}

TEST(DeviceImage, NewFileNameForgetsTheIconAndChecksTheFile) {
    TempFolder folder;
    const std::string present = folder / "Z9_41.bmp";
    TempFolder::WriteFile(present, "BM");
    TTOLKDeviceImage picture(folder / "Z9_40.bmp");
    picture.img128index = 7;
    // Z9_40.bmp was not written to the folder, so the check for the file would fail here. The true
    // result needs the comparison with the present name to come first.
    EXPECT_TRUE(picture.setImageFileName(folder / "Z9_40.bmp", true));  // same name: nothing changes
    EXPECT_EQ(picture.img128index, 7);

    EXPECT_TRUE(picture.setImageFileName(present, true));
    // The index belonged to the former picture, so a new name has to reset it to -1.
    EXPECT_EQ(picture.img128index, -1);
    EXPECT_EQ(picture.IDbits, 0x410000);
    EXPECT_FALSE(picture.setImageFileName(folder / "Z9_42.bmp", true));  // no such file
    // Without the check a missing file is accepted on its key alone.
    EXPECT_TRUE(picture.setImageFileName(folder / "Z9_43.bmp", false));
    EXPECT_FALSE(picture.setImageFileName(present + "_OLD.bmp", false));  // no key
    EXPECT_EQ(picture.sysLevel, -1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
