/*
 * Drives CmdForObject on a device element in its single and multi modes and checks the result code
 * together with what the call left behind. A single command lands as bytes in one object's CMD,
 * while multi commands gather in the device's ObjMultiCmdCache until a send mode moves the state
 * from 16 to 32. The multi tests run as sequences, so a call builds on the cache and state left by
 * the one before.
 */
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"

namespace VORNA_UNITY_ID {

namespace {

std::unique_ptr<TTOLKElement> Device(bool multi) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = 0x9A1230;
    e->IDNum = 4;
    e->ObjNum = 4;
    // The counts are set before this call; after it objects 0 to 3 can be fetched and index 4 is
    // refused.
    e->CheckObjectCount(true, true, false);
    e->FWAbleFnc = multi ? fwMultiObjCmd : 0;
    return e;
}

}  // namespace

TEST(ObjectCommand, SingleCommandTexts) {
    auto e = Device(false);
    EXPECT_EQ(e->CmdForObject(1, "8105FFFF", cfoSINGLEtx), 0);
    const TTOLKObject* o = e->ObjectOfIndex(1);
    // The low six bits of the command byte fit the number of data bytes it needs: 0x81 gives 1,
    // $C3 gives 3 and $3F gives 63.
    EXPECT_EQ(o->CMD, (std::vector<uint8_t>{0x81, 0x05})) << "pairs after the data are ignored";
    EXPECT_EQ(o->MemStateState, 32);

    const struct {
        const char* text;
        int result;
    } cases[] = {
        {"81", -2},           // data byte missing
        {"8", -2},            // less than one pair
        {"", -2},             // nothing
        {"G105", -2},         // command byte not hex
        {"81G5", -2},         // data byte not hex
        {"C31122", -2},       // $C3 needs three data bytes
        {"C3112233", 0},      // ... and has them
        {"00", 0},            // no data
        {"3F", -2},           // $3F needs 63 data bytes
    };
    for (const auto& c : cases) EXPECT_EQ(e->CmdForObject(0, c.text, cfoSINGLEtx), c.result) << c.text;
    // The last accepted text, "00", replaced C3112233, and the refused "3F" after it left CMD
    // alone.
    EXPECT_EQ(e->ObjectOfIndex(0)->CMD, (std::vector<uint8_t>{0x00}));
    EXPECT_EQ(e->CmdForObject(4, "00", cfoSINGLEtx), -1);
    EXPECT_EQ(e->CmdForObject(-1, "00", cfoSINGLEtx), -1);
    EXPECT_EQ(e->CmdForObject(0, "00", 9), -10);
    EXPECT_EQ(e->CmdForObject(0, "zz", 9), -2) << "the text is checked first";
}

TEST(ObjectCommand, MultiCommandsWithoutTheFlagFallBack) {
    auto e = Device(false);
    EXPECT_EQ(e->CmdForObject(2, "8105", cfoMULTIadd), 0);
    EXPECT_EQ(e->ObjectOfIndex(2)->CMD, (std::vector<uint8_t>{0x81, 0x05}));
    EXPECT_TRUE(e->ObjMultiCmdCache.empty());
    EXPECT_EQ(e->CmdForObject(0, "", cfoMULTItx), -4);
    EXPECT_EQ(e->CmdForObject(0, "0102", cfoMULTIset), -6);
    EXPECT_EQ(e->HasCmdForObject(), 0);
    EXPECT_EQ(e->GetCmdForObjectString(false, true, true), "");
}

TEST(ObjectCommand, MultiObjectCacheEncoding) {
    auto e = Device(true);
    EXPECT_EQ(e->CmdForObject(0, "", cfoMULTItx), -4) << "empty cache";
    EXPECT_EQ(e->CmdForObject(1, "8105", cfoMULTIfirst), 0);
    EXPECT_EQ(e->CmdForObject(3, "C2AABB", cfoMULTIadd), 0);
    // Each entry is the object index with bit 7 set, then the command and its data: object 1
    // becomes 0x81 and object 3 becomes 0x83.
    EXPECT_EQ(e->ObjMultiCmdCache, (std::vector<uint8_t>{0x81, 0x81, 0x05, 0x83, 0xC2, 0xAA, 0xBB}));
    EXPECT_EQ(e->ObjMultiState, 16);
    EXPECT_EQ(e->HasCmdForObject(), 16);
    EXPECT_EQ(e->GetCmdForObjectString(false, true, false), "[Change] CMD=+81/81,05 +83/C2,AA,BB ");
    EXPECT_EQ(e->GetCmdForObjectString(true, true, false), "818105" "83C2AABB");
    EXPECT_EQ(e->ObjectOfIndex(1)->MemStateState, 0) << "nothing queued on the object";

    // This mode adds the entry and marks the cache for sending in one call.
    EXPECT_EQ(e->CmdForObject(0, "00", cfoMULTIaddTX), 0);
    EXPECT_EQ(e->ObjMultiState, 32);
    e->ObjMultiReplyCache = {0x01, 0x00};
    EXPECT_EQ(e->GetCmdForObjectString(false, false, true), "[ToWrite] RES=!01/00 ");

    EXPECT_EQ(e->CmdForObject(0, "8105", cfoMULTIfirst), 0);
    EXPECT_EQ(e->ObjMultiCmdCache.size(), 3u) << "first starts a new cache";
    EXPECT_TRUE(e->ObjMultiReplyCache.empty());
    EXPECT_EQ(e->CmdForObject(0, "", cfoMULTIclear), 0);
    EXPECT_TRUE(e->ObjMultiCmdCache.empty());
    EXPECT_EQ(e->ObjMultiState, 0);
}

TEST(ObjectCommand, MultiSetTakesHexPairsAndRefusesOthers) {
    auto e = Device(true);
    // Entries are not checked for completeness in this mode: the final 0x83 names an object but
    // carries no command.
    EXPECT_EQ(e->CmdForObject(0, "818105830", cfoMULTIset), 0);
    EXPECT_EQ(e->ObjMultiCmdCache, (std::vector<uint8_t>{0x81, 0x81, 0x05, 0x83})) << "the odd digit is dropped";
    EXPECT_EQ(e->ObjMultiState, 16);
    EXPECT_EQ(e->CmdForObject(0, "", cfoMULTItx), 0);
    EXPECT_EQ(e->ObjMultiState, 32);

    // The cache still holds four bytes in state 32 here, so the refusal must also drop what was
    // there before.
    EXPECT_EQ(e->CmdForObject(0, "8181Z5", cfoMULTIset), -2);
    EXPECT_TRUE(e->ObjMultiCmdCache.empty());
    EXPECT_EQ(e->ObjMultiState, 0) << "a refused text queues nothing";
    EXPECT_EQ(e->CmdForObject(0, "", cfoMULTItx), -4);

    // A cache set by hand whose last entry is cut short is shown without reading past it.
    EXPECT_EQ(e->CmdForObject(0, "01C3AA", cfoMULTIset), 0);
    // 0xC3 calls for three data bytes but only AA follows. The index byte 01 lacks bit 7, which
    // shows as "!" where 0x81 showed as "+".
    EXPECT_EQ(e->GetCmdForObjectString(false, true, false), "[Change] CMD=!01/C3,AA ");
}

TEST(ObjectCommand, ObjectForwardsToItsDevice) {
    auto e = Device(false);
    TTOLKObject* o = e->ObjectOfIndex(2);
    EXPECT_EQ(o->CmdForObject("8105", cfoSINGLEtx), 0);
    EXPECT_EQ(o->MemStateState, 32);
    TTOLKObject orphan;
    EXPECT_EQ(orphan.CmdForObject("8105", cfoSINGLEtx), -1);
    o->ReInit(false, true, false, false, false, false);
    EXPECT_EQ(o->MemStateState, 8);
    EXPECT_TRUE(o->CMD.empty());
}

}  // namespace VORNA_UNITY_ID
