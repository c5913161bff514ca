// Services of the application layer that the world state relies on. The game
// object classes (models/common/GameObject.h) and the outline cache live in the world
// state itself; the rest the application does not provide yet, so the world
// state carries minimal versions of them here. Each
// keeps only what the world state reads or writes and records what it is
// asked, so that tests can check it.
#pragma once

#include "models/common/GameObject.h"
#include "world/OutlineCache.h"

// Class of an item or record id: id / 100000.
inline int GetIdClass(DWORD id) { return (int)(id / 100000); }

// The deck-battle state of the game core.
class CDeckBattleInfo {
public:
    CDeckBattleInfo() : m_running(FALSE) {}
    BOOL IsRunning() const { return m_running; }
    void Reset() { m_running = FALSE; }
    BOOL m_running;
};

// The application's test of its two event players: TRUE while either runs a
// script.
BOOL IsAppEventRunning();

// Profile integers of the application (section, key). Without an application
// object they live in memory.
int ReadProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
void WriteProfileInt(LPCSTR section, LPCSTR key, int value);

// The application's two notice flags (0 and 1): server-message handlers set
// one when a notice arrives and the replies to commands 365 and 416 clear
// it; the popup menu colours the matching rows while one is set.
BOOL GetAppNoticeFlag(int which);
void SetAppNoticeFlag(int which, BOOL on);

// Values of the application that the character list reply sets: how many
// characters a world may hold (3 until a reply says 4) and the list's flag.
int GetAppMaxCharacters();
void SetAppMaxCharacters(int count);
DWORD GetAppCharaListValue();
void SetAppCharaListValue(DWORD value);
// The pair of values the skill and quick-slot use replies set (0 or 1).
void SetAppReplyValuePair(int first, int second);
int GetAppReplyValue(int which);
