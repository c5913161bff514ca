#include "platform/pch.h"

#include "data/mempack/MemPack.h"
#include "tests/world/WorldTestSupport.h"
#include "world/affairs/AffairExecutor.h"
#include "world/affairs/AffairStack.h"

namespace {
// What the probe handler saw.
struct SProbe {
    int calls;
    WORD affairId;
    int objectId;
    BYTE flag;
    DWORD values[6];
};
SProbe g_probe;

// Reads u8, u16, i16, u32, i32 and one more u32.
void ProbeAffair(SAffairContext& context) {
    ++g_probe.calls;
    g_probe.affairId = context.affairId;
    g_probe.objectId = context.object ? context.object->GetID() : 0;
    g_probe.flag = context.flag;
    g_probe.values[0] = context.args.ReadByte();
    g_probe.values[1] = context.args.ReadWord();
    g_probe.values[2] = (DWORD)context.args.ReadShort();
    g_probe.values[3] = context.args.ReadDword();
    g_probe.values[4] = (DWORD)context.args.ReadInt();
    g_probe.values[5] = context.args.ReadDword();
}

// Puts the probe in place of an affair's handler, with a fresh record.
class CScopedProbe : public CScopedAffairHandler {
public:
    CScopedProbe(WORD id, DWORD flags) : CScopedAffairHandler(id, ProbeAffair, flags) { memset(&g_probe, 0, sizeof(g_probe)); }
};

class AffairExecutorTest : public CWorldTest {};
}  // namespace

TEST_F(AffairExecutorTest, GuardsDecideWhetherAnAffairRuns) {
    CMvCharacter& player = AddPlayer(0x100);
    CMvCharacter& other = AddCharacter(0x2000001);
    const BYTE args[4] = {1, 2, 3, 4};
    struct {
        WORD id;
        DWORD flags;
        CMvCharacter* object;
        int expectedCalls;
    } rows[] = {
        {5, 0, &player, 1},
        {5, 0, &other, 1},
        {5, 0, NULL, 0},                    // the object guard
        {5, kAffairPlayerOnly, &player, 1},
        {5, kAffairPlayerOnly, &other, 0},  // player only: nothing for others
        {284, 0, NULL, 1},                  // runs without its object guard
        {284, kAffairPlayerOnly, NULL, 0},
        {516, 0, NULL, 1},
    };
    for (const auto& row : rows) {
        CScopedProbe probe(row.id, row.flags);
        ExecuteAffair(row.object, row.id, args, sizeof(args), 0);
        EXPECT_EQ(row.expectedCalls, g_probe.calls) << "affair " << row.id << " flags " << row.flags;
    }
}

TEST_F(AffairExecutorTest, IdsAboveTheLastAffairAndAffair413DoNothing) {
    CMvCharacter& player = AddPlayer(0x100);
    EXPECT_FALSE(GetAffairTable().Set(521, ProbeAffair));
    EXPECT_FALSE(GetAffairTable().Set(413, ProbeAffair));
    memset(&g_probe, 0, sizeof(g_probe));
    ExecuteAffair(&player, 521, NULL, 0, 0);
    ExecuteAffair(&player, 413, NULL, 0, 0);
    ExecuteAffair(&player, 0xFFFF, NULL, 0, 0);
    EXPECT_EQ(0, g_probe.calls);
}

TEST_F(AffairExecutorTest, Affairs242And244AreOneAffair) {
    CMvCharacter& player = AddPlayer(0x100);
    CScopedProbe probe(242, 0);
    const BYTE args[1] = {7};
    ExecuteAffair(&player, 244, args, sizeof(args), 3);
    EXPECT_EQ(1, g_probe.calls);
    EXPECT_EQ(242, g_probe.affairId);
    EXPECT_EQ(7u, g_probe.values[0]);
    EXPECT_EQ(3, g_probe.flag);
}

TEST_F(AffairExecutorTest, ArgumentsReadZeroWithoutABlockAndPastItsEnd) {
    CMvCharacter& player = AddPlayer(0x100);
    CScopedProbe probe(6, 0);

    ExecuteAffair(&player, 6, NULL, 0, 0);
    for (DWORD value : g_probe.values) EXPECT_EQ(0u, value);

    // Seven bytes: u8, u16 and i16 fit; the u32 after them would not.
    const BYTE block[12] = {0x11, 0x22, 0x33, 0xFF, 0xFF, 0xAA, 0xBB, 1, 2, 3, 4, 5};
    ExecuteAffair(&player, 6, block, 7, 0);
    EXPECT_EQ(0x11u, g_probe.values[0]);
    EXPECT_EQ(0x3322u, g_probe.values[1]);
    EXPECT_EQ((DWORD)-1, g_probe.values[2]);
    EXPECT_EQ(0u, g_probe.values[3]);
    EXPECT_EQ(0u, g_probe.values[4]);
    EXPECT_EQ(0u, g_probe.values[5]);
}

TEST_F(AffairExecutorTest, PumpHandsTheStoredBlockSizeToTheAffair) {
    AddPlayer(0x100);
    CScopedProbe probe(6, 0);
    const BYTE two[2] = {0x34, 0x12};
    GetAffairStack().PushAffairData(0x100, 6, two, sizeof(two), 0);
    GetAffairStack().PumpAffairs();
    EXPECT_EQ(1, g_probe.calls);
    EXPECT_EQ(0x34u, g_probe.values[0]);
    EXPECT_EQ(0u, g_probe.values[1]);  // one byte left: the u16 reads 0
}

TEST(AffairTextArguments, Utf8TextsStopAtTheBlockAndTheTextBuffer) {
    std::vector<BYTE> bytes(3000, 'x');
    const char korean[] = "\xEB\xB0\x94\xEB\x8B\xA4";  // two syllables
    struct {
        const char* name;
        std::vector<BYTE> block;
        int count;
        int expectedLength;
        size_t expectedPosition;
    } rows[] = {
        {"whole text", std::vector<BYTE>{'h', 'e', 'l', 'l', 'o', '!'}, 5, 5, 5},
        {"negative count", std::vector<BYTE>{'h', 'i'}, -1, 0, 0},
        {"count beyond the block", std::vector<BYTE>(10, 'y'), 2000, 10, 10},
        {"count beyond the buffer", bytes, 2500, kAffairTextBufferBytes - 1, 2500},
        {"multi-byte text", std::vector<BYTE>(korean, korean + 6), 6, 2, 6},
    };
    for (auto& row : rows) {
        CMemPack args(row.block.data(), row.block.size());
        CStringW text = ReadAffairUtf8Text(args, row.count);
        EXPECT_EQ(row.expectedLength, text.GetLength()) << row.name;
        EXPECT_EQ(row.expectedPosition, (size_t)args.GetPosition()) << row.name;
    }
}

TEST(AffairTextArguments, WideTextsStopAtTheirZeroUnitTheBlockAndTheBuffer) {
    const BYTE terminated[] = {'a', 0, 'b', 0, 0, 0, 'c', 0};
    CMemPack args(const_cast<BYTE*>(terminated), sizeof(terminated));
    EXPECT_EQ(CStringW(L"ab"), ReadAffairWideText(args));
    EXPECT_EQ(6u, args.GetPosition());

    const BYTE open[] = {'a', 0, 'b', 0, 'c'};
    CMemPack openArgs(const_cast<BYTE*>(open), sizeof(open));
    EXPECT_EQ(CStringW(L"ab"), ReadAffairWideText(openArgs));

    std::vector<BYTE> longText(2 * 1500, 'z');
    longText.push_back(0);
    longText.push_back(0);
    CMemPack longArgs(longText.data(), longText.size());
    EXPECT_EQ(kAffairTextBufferBytes - 1, ReadAffairWideText(longArgs).GetLength());
    EXPECT_EQ(longText.size(), (size_t)longArgs.GetPosition());
}
