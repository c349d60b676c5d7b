/*
 * Tests byte images of device memory. TTOLKMem holds the bytes, length, state and allocation type,
 * while TOLKMEM is a thin accessor bound to one such record by pointer, so changes made through it
 * show in the record. Init must come first, since it sizes and fills the bytes and picks the
 * allocation type. That type then decides how the usage and clean-up functions find the end of the
 * data: by a chain of records, by a table, or not at all.
 */
#include "core/model/memory_image.h"

#include <gtest/gtest.h>

#include "core/model/element.h"

namespace VORNA_UNITY_ID {

TEST(MemoryImage, InitFromSizeWord) {
    TTOLKMem m;
    // The size word carries two values: 35 splits into a Length of 32 and a DataSize of 3. Only
    // Length decides how many bytes are held.
    TOLKMEM(&m).Init(0, 35, -1, 0);
    EXPECT_EQ(m.Length, 32);
    EXPECT_EQ(m.DataSize, 3);
    EXPECT_EQ(m.ByteCount(), 32);
    EXPECT_EQ(m.MemChange, 0xFFFF);
    EXPECT_EQ(m.FreeSize, 32);
    TOLKMEM(&m).Init(3, 0, -1, 0);
    EXPECT_EQ(m.Length, 0);
    EXPECT_TRUE(m.Mem.empty());

    // With -1 the allocation type follows from the memory number, here 1 for memory 7 and 6 for
    // memory 6.
    TOLKMEM(&m).Init(7, 256, -1, 0);
    EXPECT_EQ(m.DataAllocType, 1);
    ASSERT_EQ(m.ByteCount(), 256);
    for (uint8_t b : m.Mem) ASSERT_EQ(b, 0xFF);
    TOLKMEM(&m).Init(6, 8, -1, 0);
    EXPECT_EQ(m.DataAllocType, 6);
    // An explicit type wins over the default, and its low byte is the fill value: 300 - 256 = 44.
    TOLKMEM(&m).Init(2, 16, 300, 8);
    EXPECT_EQ(m.DataAllocType, 300);
    EXPECT_EQ(m.Mem[15], 300 & 0xFF);
    EXPECT_EQ(m.State, 8);
}

TEST(MemoryImage, AccessorsAtTheEdges) {
    TTOLKMem m;
    TOLKMEM mem(&m);
    mem.Init(1, 16, 0, 0);
    for (int i = 0; i < 16; ++i) m.Mem[static_cast<size_t>(i)] = static_cast<uint8_t>(0xA0 + i);
    EXPECT_EQ(mem.GetByte(15), 0xAFu);
    EXPECT_EQ(mem.GetByte(16), 0u);
    EXPECT_EQ(mem.GetByte(-1), 0u);
    // Words are read high byte first. A read that would cross the end gives 0 and not a partial
    // value: a word at 15 would need byte 16.
    EXPECT_EQ(mem.GetWord(14), 0xAEAFu);
    EXPECT_EQ(mem.GetWord(15), 0u);
    EXPECT_EQ(mem.GetLongWord(12), 0xACADAEAFu);
    EXPECT_EQ(mem.GetLongWord(13), 0u);

    // The last argument becomes the new State, but only if the byte was written. A negative state
    // leaves the old one in place.
    mem.SetByte(15, 0x11, 16);
    EXPECT_EQ(m.Mem[15], 0x11);
    EXPECT_EQ(m.State, 16);
    mem.SetByte(16, 0x22, 8);
    EXPECT_EQ(m.ByteCount(), 16);
    EXPECT_EQ(m.State, 16) << "a write outside changes nothing";
    mem.SetState(-1);
    EXPECT_EQ(m.State, 16);

    TTOLKMem empty;
    TOLKMEM e(&empty);
    EXPECT_EQ(e.GetByte(0), 0u);
    EXPECT_EQ(e.GetLongWord(0), 0u);
    e.SetByte(0, 1, 8);
    EXPECT_TRUE(empty.Mem.empty());

    // An accessor bound to no record ignores Init and answers with zeros.
    TOLKMEM none;
    none.Init(0, 35, -1, 0);
    EXPECT_EQ(none.GetByte(0), 0u);
    EXPECT_EQ(none.SetState(8), 0);
}

TEST(MemoryImage, ElementReadsValues) {
    TTOLKElement e;
    e.MemBase.Mem[14] = 0x02;
    e.MemBase.Mem[15] = 0x17;
    e.MemBase.Mem[26] = 0x01;
    e.MemBase.Mem[27] = 0x02;
    e.MemBase.Mem[28] = 0x03;
    e.MemBase.Mem[29] = 0x04;
    // The third argument selects the byte order: 2 reads high byte first, 0 low byte first.
    EXPECT_EQ(e.GetMemData(0, 14, 2, 0xFFFF), 0x0217u);
    EXPECT_EQ(e.GetMemData(0, 26, 0, 0xFFFFFFFF), 0x04030201u);
    EXPECT_EQ(e.GetMemData(0, 26, 0, 0xFFFF), 0x0201u);
    // The mask picks bits but does not shift them down, so byte 28 stays in its place as 0x030000.
    EXPECT_EQ(e.GetMemData(0, 26, 0, 0xFF0000), 0x030000u);
    EXPECT_EQ(e.GetMemData(0, 31, 2, 0xFFFFFFFF), 0u) << "past the end";
    // The full mask needs four bytes, and 29 + 4 = 33 exceeds the 32 held.
    EXPECT_EQ(e.GetMemData(0, 29, 0, 0xFFFFFFFF), 0u) << "past the end";
    EXPECT_EQ(e.GetMemData(0, 0, 5, 0xFFFFFFFF), 0u);
    EXPECT_EQ(e.GetMemData(9, 0, 1, 0xFF), 0u);
    EXPECT_EQ(e.GetMemSize(0, -1), 32);
    EXPECT_EQ(e.GetMemSize(7, -1), -1);
    EXPECT_EQ(e.GetMemP(9), nullptr);

    e.ObjNum = 2;
    // The objects must be created from ObjNum before one can be fetched by index.
    e.CheckObjectCount(true, true, false);
    e.ObjectOfIndex(1)->MemConfig = {0x05, 0x90, 0x12};
    // Numbers from 100 on address an object's memory: 101 is object 1. Only two bytes remain after
    // offset 1, which is enough because the 0xFFFF mask reads just two.
    EXPECT_EQ(e.GetMemData(101, 1, 2, 0xFFFF), 0x9012u);
    EXPECT_EQ(e.GetMemData(105, 0, 1, 0xFF), 0u);
}

TEST(MemoryImage, UsedSizeAndCleanUpOfRecordChains) {
    // Records of lengths 10, 20 and 10 end at 40; the rest is garbage.
    TTOLKMem m;
    TOLKMEM(&m).Init(1, 128, 511, 0);
    m.Mem.assign(128, 0x55);
    m.Mem[0] = 10;
    m.Mem[10] = 20;
    m.Mem[30] = 10;
    m.Mem[40] = 0xFF;
    // The walk adds each length byte to reach the next record: 0, 10, 30, 40. The 0xFF at 40 ends
    // it, and the used size is rounded up to a multiple of 16, giving 48.
    EXPECT_EQ(TolkMemUsageSize(&m), 48);
    EXPECT_EQ(TolkMemCleanUnusedData(&m), 85);
    // The end marker at 40 and the byte after it are kept; filling starts at 42 with 0xFF, the low
    // byte of type 511.
    EXPECT_EQ(m.Mem[41], 0x55);
    for (int i = 42; i < 128; ++i) ASSERT_EQ(m.Mem[static_cast<size_t>(i)], 0xFF) << i;

    const struct {
        int32_t end, used;
    } ends[] = {{13, 16}, {45, 48}, {0, 16}, {125, 128}};
    // Type 256 fills with zeros, so the chain stops right after its first record. An empty chain
    // still counts as 16 bytes.
    for (const auto& c : ends) {
        TTOLKMem r;
        TOLKMEM(&r).Init(1, 128, 256, 0);
        if (c.end > 0) r.Mem[0] = static_cast<uint8_t>(c.end);
        EXPECT_EQ(TolkMemUsageSize(&r), c.used) << c.end;
    }

    // A chain that runs past the image uses it all and cleans nothing.
    TTOLKMem full;
    TOLKMEM(&full).Init(1, 16, 256, 0);
    full.Mem[0] = 200;
    EXPECT_EQ(TolkMemUsageSize(&full), 16);
    EXPECT_EQ(TolkMemCleanUnusedData(&full), 0);

    // Length shorter than the bytes held limits the walk.
    TTOLKMem shorter;
    TOLKMEM(&shorter).Init(1, 64, 256, 0);
    shorter.Length = 8;
    shorter.Mem[0] = 4;
    // The end at 4 would round up to 16, but Length caps the result at 8.
    EXPECT_EQ(TolkMemUsageSize(&shorter), 8);
}

TEST(MemoryImage, DaliTablesAndPlainImages) {
    TTOLKMem d;
    TOLKMEM(&d).Init(6, 128, -1, 0);
    d.Mem.assign(128, 0x77);
    // Bytes 8 to 15 hold pairs of a start and a count. Zero pairs are unused, and the garbage
    // elsewhere must not be taken for table entries.
    for (int i = 8; i < 16; ++i) d.Mem[static_cast<size_t>(i)] = 0;
    d.Mem[8] = 16;
    d.Mem[9] = 0xC3;  // 3 entries: ends at 16 + 2 + 6 = 24
    d.Mem[10] = 40;
    // 40 + 2 + 2 * 2 = 46, the furthest end, so it sets the used size. Cleaning then writes zeros
    // from 46 on.
    d.Mem[11] = 2;  // ends at 46
    EXPECT_EQ(TolkMemUsageSize(&d), 48);
    EXPECT_EQ(TolkMemCleanUnusedData(&d), 128 - 46 - 1);
    EXPECT_EQ(d.Mem[45], 0x77);
    EXPECT_EQ(d.Mem[46], 0);
    EXPECT_EQ(d.Mem[127], 0);

    TTOLKMem small;
    TOLKMEM(&small).Init(6, 8, -1, 0);
    // Eight bytes are too few to reach the table at offset 8, so the whole image counts as used.
    EXPECT_EQ(TolkMemUsageSize(&small), 8);

    TTOLKMem plain;
    TOLKMEM(&plain).Init(2, 64, -1, 0);
    EXPECT_EQ(TolkMemUsageSize(&plain), 64);
    EXPECT_EQ(TolkMemCleanUnusedData(&plain), 0);
}

TEST(MemoryImage, CopyFromAndFill) {
    TTOLKMem src;
    TOLKMEM(&src).Init(3, 64, -1, 8);
    src.Mem[63] = 0x42;
    src.ReadDate = 45000.5;
    TTOLKMem dst;
    TOLKMEM(&dst).Init(3, 32, -1, 0);
    TOLKMEM(&dst).CopyFrom(&src, false, false);
    EXPECT_EQ(dst.ByteCount(), 32) << "without copyLenght the size stays";
    EXPECT_EQ(dst.Length, 32);
    TOLKMEM(&dst).CopyFrom(&src, true, false);
    EXPECT_EQ(dst.ByteCount(), 64);
    EXPECT_EQ(dst.Mem[63], 0x42);
    EXPECT_EQ(dst.State, 8);
    EXPECT_EQ(dst.ReadDate, 45000.5);

    // Filling runs from the given offset to the end of the image; an offset past the end does not
    // enlarge it.
    TOLKMEM(&dst).FillData(60, 0xAB, 16);
    EXPECT_EQ(dst.Mem[59], 0);
    EXPECT_EQ(dst.Mem[60], 0xAB);
    EXPECT_EQ(dst.State, 16);
    TOLKMEM(&dst).FillData(100, 0xAB, -1);
    EXPECT_EQ(dst.ByteCount(), 64);
}

TEST(MemoryImage, StateTextsAndNames) {
    EXPECT_EQ(TolkMemStateToStr(0), "[NONE]");
    EXPECT_EQ(TolkMemStateToStr(-5), "[NONE]");
    // 9 is 1 + 8, the bits for present and read. Names appear from the lowest bit up, and a
    // negative state counts as none although it has bits set.
    EXPECT_EQ(TolkMemStateToStr(9), "[Present][Read]");
    EXPECT_EQ(TolkMemStateToStr(0xFF),
              "[Present][Known][Reading][Read][Change][ToWrite][Write][Writing]");
    EXPECT_EQ(MemDebugName(0), "_BASE_");
    EXPECT_EQ(MemDebugName(9), "_DIAGLOG_");
    EXPECT_EQ(MemDebugName(10), "_??_");
}

TEST(MemoryImage, ReadOnlySizesAndLinkMemory) {
    TTOLKElement e;
    e.Platny = true;
    // The base memory is read-only for its first 27 bytes, memory 2 over its whole size.
    EXPECT_EQ(e.GetMemReadOnlySize(0), 27u);
    EXPECT_EQ(e.GetMemReadOnlySize(1), 0u);
    TOLKMEM(&e.MemOBJ).Init(2, 48, -1, 0);
    EXPECT_EQ(e.GetMemReadOnlySize(2), 48u);
    EXPECT_FALSE(e.TxMemAble());
    // Link memory is usable with bytes in MemTx and mode 0, but mode 3 rules it out even though
    // the bytes are still there.
    TOLKMEM(&e.MemTx).Init(7, 64, -1, 0);
    e.CMDIMode = 0;
    EXPECT_TRUE(e.TxMemAble());
    e.CMDIMode = 3;
    EXPECT_FALSE(e.TxMemAble());
}

}  // namespace VORNA_UNITY_ID
