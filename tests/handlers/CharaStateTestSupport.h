// The world of the character state handler tests: a game core with the
// player and other characters, a character world whose field kind and body
// look the test sets, a game socket that logs the requests it is given, the
// stand-in log and the affair queue emptied.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/MessageHandlerFrame.h"
#include "models/character/MvCharacter.h"
#include "protocol/MvSocket.h"
#include "tests/handlers/RecMainScene.h"
#include "tests/support/StandInLog.h"
#include "world/GameCore.h"
#include "world/affairs/AffairStack.h"

// Logs each character request as "10/<sub>(<id>)".
class CCharaStateRequestSocket : public CMvSocket
{
public:
    BOOL Send(const void* data, int length) override
    {
        const BYTE* b = static_cast<const BYTE*>(data);
        if (length >= 8)
        {
            const unsigned long id = ((unsigned long)b[4] << 24) | ((unsigned long)b[5] << 16) |
                                     ((unsigned long)b[6] << 8) | b[7];
            StandInLogAdd("%u/%u(%lu)", b[0], b[1], id);
        }
        else if (length >= 2)
        {
            StandInLogAdd("%u/%u", b[0], b[1]);
        }
        return TRUE;
    }
};

class CCharaStateTestWorld : public CGameCoreCharacterWorld
{
public:
    explicit CCharaStateTestWorld(CGameCore& core) : CGameCoreCharacterWorld(core), fieldKind(-1), bodyMode(0)
    {
        memset(&m_look, 0, sizeof m_look);
    }
    int GetFieldKind() override { return fieldKind; }
    const SItemLookRecord* FindItemLook(DWORD /*itemId*/) override
    {
        m_look.bodyRecord[9] = (BYTE)bodyMode;
        return bodyMode != 0 ? &m_look : NULL;
    }

    int fieldKind;
    int bodyMode;

private:
    SItemLookRecord m_look;
};

class CharaStateTest : public ::testing::Test
{
protected:
    static constexpr DWORD kPlayerId = 0x100;
    static constexpr DWORD kOtherId = 0x2000001;
    static constexpr DWORD kHiddenId = 0x2000002;
    static constexpr DWORD kMissingId = 0x2000003;

    CharaStateTest() : m_world(m_core) {}

    void SetUp() override
    {
        SetCharacterWorld(&m_world);
        m_world.SetGameSocket(&m_socket);
        m_core.GetPlayer().SetID((int)kPlayerId);
        Shown(m_core.CreateCharacter(kPlayerId));
        Shown(m_core.CreateCharacter(kOtherId));
        m_core.CreateCharacter(kHiddenId);
        GetAffairStack().ClearAffairs();
        StandInLogClear();
    }

    void TearDown() override
    {
        SetMainScene(NULL);
        GetAffairStack().ClearAffairs();
        SetCharacterWorld(&m_core.GetCharacterWorld());
    }

    static CMvCharacter* Shown(CMvCharacter* character)
    {
        character->SetDataState((1u << kDataBasic) | (1u << kDataSecond));
        return character;
    }

    CMvCharacter& Player() { return m_core.GetPlayer(); }
    CMvCharacter& Other() { return *m_core.FindCharacter(kOtherId); }

    static void Push(int sub, void* object)
    {
        DispatchGameMessage(4, 101, sub, 0, object);
    }
    static void PushValue(int sub, DWORD value)
    {
        DispatchGameMessage(4, 101, sub, 0, (void*)(UINT_PTR)value);
    }

    // The affair at a position of the queue, or NULL.
    static const CAffairStack::CAffair* Affair(int index)
    {
        return GetAffairStack().PeekAffair(index);
    }
    static int AffairCount()
    {
        return (int)GetAffairStack().GetCount();
    }

    CGameCore m_core;
    CCharaStateTestWorld m_world;
    CCharaStateRequestSocket m_socket;
};
