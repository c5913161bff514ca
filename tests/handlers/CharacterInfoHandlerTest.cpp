// Character information replies (sub-commands 41 to 46) through the frame:
// the data-state bits of the named character, the re-requests and removals of
// the failures, the refresh after a status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/MessageHandlerFrame.h"
#include "models/character/MvCharacter.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/MessageObjects.h"
#include "tests/support/StandInLog.h"
#include "world/GameCore.h"

namespace
{
const DWORD kPlayerId = 0x100;
const DWORD kOtherId = 0x2000001;
const DWORD kMissingId = 0x2000002;

DWORD Pending(int kind) { return 0x10000u << kind; }
DWORD Wanted(int kind) { return 0x100u << kind; }
DWORD Present(int kind) { return 1u << kind; }
}  // namespace

TEST(CharacterInfoHandlerTest, RepliesChangeTheBitsOnlyOfAPendingKindAndFailuresAskAgainOrDrop)
{
    struct Row
    {
        int sub;
        int result;          // 1 success, else a failed reply
        DWORD id;
        DWORD stateBefore;
        DWORD stateAfter;    // when the character is still held
        bool heldAfter;
        std::vector<std::string> log;
    };
    const Row rows[] = {
        // Taken while pending: present, wanted and pending cleared.
        {41, 1, kOtherId, Pending(0) | Present(2), Present(0) | Present(2), true, {}},
        {41, 1, kPlayerId, Pending(0), Present(0), true, {"RefreshFleetPanel"}},
        {43, 1, kOtherId, Pending(2), Present(2), true, {}},
        // Not pending: handled, nothing changes, not even the bits.
        {42, 1, kOtherId, Wanted(1), Wanted(1), true, {}},
        {42, 1, kOtherId, Present(1), Present(1), true, {}},
        // Failed: the player asks again, another character is dropped.
        {41, -1, kPlayerId, Pending(0), Wanted(0), true, {}},
        {41, -1, kOtherId, Pending(0), 0, false, {}},
        {42, -1025, kOtherId, Pending(1), Wanted(1), true, {}},
        {42, -1, kOtherId, Pending(1), 0, false, {}},
        {43, -1, kOtherId, Pending(2), Wanted(2), true, {}},
        {44, -1, kPlayerId, Pending(3) | Present(0), Wanted(3) | Present(0), true, {}},
        // Status: taken, the player's state and the fleet panel refresh.
        {45, 1, kPlayerId, Pending(4), Present(4), true, {"RefreshFleetPanel"}},
        {46, -1, kOtherId, Pending(5), Wanted(5), true, {}},
    };
    for (const Row& r : rows)
    {
        CGameCore core;
        core.GetPlayer().SetID((int)kPlayerId);
        core.CreateCharacter(kPlayerId);
        core.CreateCharacter(kOtherId);
        CMvCharacter* character = core.FindCharacter(r.id);
        ASSERT_TRUE(character != NULL);
        character->SetDataState(r.stateBefore);
        CCharaBaseInfoNotifyObj info;
        info.SetId(r.id);
        info.SetName(L"Corsair");
        StandInLogClear();

        DispatchGameMessage(r.result == 1 ? 4 : 5, 10, r.sub, r.result, &info);

        const std::string what = "sub " + std::to_string(r.sub) + " result " + std::to_string(r.result);
        EXPECT_EQ(r.heldAfter, core.FindCharacter(r.id) != NULL) << what;
        if (r.heldAfter)
            EXPECT_EQ(r.stateAfter, character->GetDataState()) << what;
        EXPECT_EQ(r.log, StandInLog()) << what;
        if (r.sub == 41 && r.result == 1)
            EXPECT_EQ(CStringW(L"Corsair"), character->GetName()) << what;
    }
}

TEST(CharacterInfoHandlerTest, AReplyForAMissingCharacterAsksNothingAgain)
{
    CGameCore core;
    core.GetPlayer().SetID((int)kPlayerId);
    core.CreateCharacter(kPlayerId);
    core.GetPlayer().SetDataState(Pending(4));
    CCharaBaseInfoNotifyObj info;
    info.SetId(kMissingId);
    for (int sub : {45, 46})
        for (int result : {1, -1})
        {
            StandInLogClear();
            DispatchGameMessage(result == 1 ? 4 : 5, 10, sub, result, &info);
            EXPECT_TRUE(StandInLog().empty()) << sub << " " << result;
            EXPECT_EQ(Pending(4), core.GetPlayer().GetDataState());
            EXPECT_EQ(1, core.GetCharacterList().GetCount());
        }
}

TEST(CharacterInfoHandlerTest, TheCarriedTextReplacesTheOldOneAndAnEmptyOneEndsIt)
{
    CGameCore core;
    CMvCharacter* character = core.CreateCharacter(kOtherId);
    ASSERT_TRUE(character != NULL);
    character->SetHasText(TRUE);
    character->m_textState |= 0x80;
    CCharaAppealCommentNotifyObj comment;
    comment.SetId(kOtherId);
    comment.SetComment(L"Fair winds");
    DispatchGameMessage(4, 10, 52, 1, &comment);
    EXPECT_EQ(CStringW(L"Fair winds"), character->m_carriedText);
    EXPECT_EQ(0x01, character->m_textState & 0x81);

    comment.SetComment(L"");
    DispatchGameMessage(4, 10, 52, 1, &comment);
    EXPECT_TRUE(character->m_carriedText.IsEmpty());
    EXPECT_EQ(0, character->m_textState & 0x81);

    // A character that is not held: nothing.
    comment.SetId(kMissingId);
    comment.SetComment(L"Lost");
    DispatchGameMessage(4, 10, 52, 1, &comment);
    EXPECT_EQ(1, core.GetCharacterList().GetCount());
}
