// Shared set-up of the world-state tests: the generated data beside the test
// program, swapping a data file for a damaged variant, and a game core with
// its characters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/MvSocket.h"
#include "world/GameCore.h"
#include "world/affairs/AffairExecutor.h"
#include "world/scene/WorldSceneLink.h"
#include "world/services/ServiceCallObserver.h"

// A file of the program folder ("broken/world/3_cut_record.bin").
CString ProgramFile(const char* relative);

// Replaces a data file by a damaged variant (or removes it when the variant
// is NULL) and puts the original back when it goes out of scope.
class CScopedDataFileSwap {
public:
    CScopedDataFileSwap(int fileIndex, const char* variant);
    ~CScopedDataFileSwap();

private:
    CString m_path;
    std::vector<BYTE> m_original;
};

// The game socket of the world tests: each character request it is given is
// written to the stand-in log as the sender and its fields
// ("SendCharacter41(256)", "SendCharacter43(256,3,513)", "SendCharacter45");
// while refuse is set it takes nothing ("SendCharacter41(256) refused").
class CRequestLogSocket : public CMvSocket {
public:
    CRequestLogSocket() : refuse(FALSE) {}
    BOOL Send(const void* data, int length) override;
    BOOL refuse;
};

// A fresh game core for each test, registered as the one game core; the
// options, the stand-in log and the scene state start from their defaults.
// The item appearances as the game core sees them: the table itself is the
// scenes' (tested there); this one answers whether data file 65 holds a count
// and at least one record.
class CTestItemAppearances : public IItemAppearanceTable {
public:
    BOOL LoadItemAppearances() override;
    void ClearItemAppearances() override { loaded = FALSE; }
    const SItemAppearance* FindItemAppearance(DWORD) const override { return NULL; }
    BOOL loaded = FALSE;
};

class CWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the generated data; the test fails when it does not load.
    void LoadCore();
    // The player's own character, listed under the id and shown.
    CMvCharacter& AddPlayer(DWORD id);
    // Another character, listed and shown.
    CMvCharacter& AddCharacter(DWORD id);
    // Enters a field of the generated map.
    void EnterField(DWORD fieldId);

    // A new game core with the test's item appearances.
    void NewCore();

    std::unique_ptr<CGameCore> m_core;
    CRequestLogSocket m_requests;  // the core's game socket
    CTestItemAppearances m_itemAppearances;
};

// The manual game clock of the tests (milliseconds).
extern volatile DWORD g_testClockMs;

// Puts a handler into the affair table for one test and restores the entry
// that was there.
class CScopedAffairHandler {
public:
    CScopedAffairHandler(WORD id, PFN_AFFAIR handler, DWORD flags = 0) : m_id(id), m_had(FALSE) {
        if (const SAffairEntry* previous = GetAffairTable().Find(id)) {
            m_had = TRUE;
            m_previous = *previous;
        }
        GetAffairTable().Set(id, handler, flags);
    }
    ~CScopedAffairHandler() {
        if (m_had)
            GetAffairTable().Set(m_id, m_previous.handler, m_previous.flags);
        else
            GetAffairTable().Remove(m_id);
    }

private:
    WORD m_id;
    BOOL m_had;
    SAffairEntry m_previous;
};

// The world scene as the game core sees it, recording what it is asked.
class CRecWorldSceneLink : public IWorldSceneLink {
public:
    CRecWorldSceneLink() : m_busy(0) {}
    BOOL IsSceneBusy() const override { return m_busy != 0; }
    BOOL AddCharacterModel(CMvCharacter* character) override;
    BOOL RemoveCharacterModel(int id) override;
    void AttachCharacterObject(CMvCharacter* character) override;
    void DetachCharacterObject(int id) override;
    void RemoveShownName(int id) override;

    int m_busy;
};
