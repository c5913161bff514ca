// The input-method manager over a scripted input method: which messages reach
// the frame, what the composition and candidate buffers hold, the keys it
// sends to move the selection, and the Korean open status.
#include <gtest/gtest.h>

#include "tests/ui/ImeTestSupport.h"
#include "ui/ImeContext.h"
#include "ui/ImeManager.h"

namespace
{
class ImeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SFakeIme::Get().Install();
        m_window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
        ASSERT_TRUE(m_window != NULL);
    }
    void TearDown() override
    {
        GetImeManager().Detach();
        GetImeManager().GetCandidateData().Clear();
        GetImeManager().GetCompositionData().Clear();
        ::DestroyWindow(m_window);
    }
    SFakeIme& Fake() { return SFakeIme::Get(); }

    HWND m_window = NULL;
};

std::vector<std::string> Repeat(const std::string& key, int times)
{
    std::vector<std::string> keys;
    for (int i = 0; i < times; ++i) {
        keys.push_back(key + " down");
        keys.push_back(key + " up");
    }
    return keys;
}
}  // namespace

TEST_F(ImeTest, ModeDecidesWhetherCompositionMessagesReachTheFrame)
{
    struct Row
    {
        DWORD mode;
        UINT message;
        WPARAM wParam;
        BOOL passedOn;
    };
    const Row rows[] = {
        {0, WM_IME_STARTCOMPOSITION, 0, FALSE},
        {0, WM_IME_COMPOSITION, 0, FALSE},
        {0, WM_IME_ENDCOMPOSITION, 0, FALSE},
        {0x2, WM_IME_STARTCOMPOSITION, 0, TRUE},
        {0x2, WM_IME_COMPOSITION, 0, TRUE},
        {0x2, WM_IME_ENDCOMPOSITION, 0, TRUE},
        {0, WM_IME_CHAR, L'x', FALSE},
        {0x2, WM_IME_CHAR, L'x', FALSE},
        {0, WM_IME_NOTIFY, IMN_OPENCANDIDATE, FALSE},
        {0x1, WM_IME_NOTIFY, IMN_OPENCANDIDATE, TRUE},
        {0, WM_IME_NOTIFY, IMN_CLOSECANDIDATE, TRUE},
        {0, WM_KEYDOWN, 'A', TRUE},
    };
    CImeManager& ime = GetImeManager();
    for (const Row& row : rows) {
        ime.Attach(m_window, row.mode);
        EXPECT_EQ(row.passedOn, DispatchIme(row.message, row.wParam, 0)) << row.mode << " " << row.message;
        ime.Detach();
    }
    // Detached, everything is passed on.
    EXPECT_TRUE(DispatchIme(WM_IME_COMPOSITION, 0, GCS_COMPSTR));

    // The system shows none of its input-method windows.
    ime.Attach(m_window, 0);
    LPARAM show = (LPARAM)(ISC_SHOWUIALL | 0x100);
    EXPECT_TRUE(GetImeContext().DispatchMessage(WM_IME_SETCONTEXT, TRUE, &show));
    EXPECT_EQ(0x100, (DWORD)show);
    EXPECT_EQ((std::vector<std::string>{"NotifyIME(21,4,0)"}), Fake().calls);
}

TEST_F(ImeTest, CompositionPartsFollowTheFlagsOfEachMessage)
{
    CImeManager& ime = GetImeManager();
    ime.Attach(m_window, 0);
    CImeCompositionData& data = ime.GetCompositionData();
    Fake().SetComposition(L"\xD55C\xAE00", {0, 1, 2}, {1, 0});
    DispatchIme(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPCLAUSE | GCS_COMPATTR);
    EXPECT_EQ(std::wstring(L"\xD55C\xAE00"), data.GetString(CImeCompositionData::kCompStr));
    EXPECT_EQ(3, data.GetDwordCount(CImeCompositionData::kCompClause));
    EXPECT_EQ(2u, data.GetDword(CImeCompositionData::kCompClause, 2));
    EXPECT_EQ(1, data.GetByte(CImeCompositionData::kCompAttr, 0));

    // Only the result: the composition string is emptied.
    Fake().SetResult(L"\xD55C");
    DispatchIme(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    EXPECT_TRUE(data.GetString(CImeCompositionData::kCompStr) == NULL);
    EXPECT_EQ(0, data.GetDwordCount(CImeCompositionData::kCompClause));
    EXPECT_EQ(std::wstring(L"\xD55C"), data.GetString(CImeCompositionData::kResultStr));

    // A flag whose part the input method cannot give leaves it empty.
    DispatchIme(WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_TRUE(data.GetString(CImeCompositionData::kCompStr) == NULL);
    DispatchIme(WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_TRUE(data.GetString(CImeCompositionData::kResultStr) == NULL);
}

TEST_F(ImeTest, SelectingACandidateSendsArrowsTheShortWayRound)
{
    struct Row
    {
        DWORD count;
        DWORD selection;
        DWORD target;
        std::vector<std::string> keys;
    };
    const Row rows[] = {
        {9, 7, 1, Repeat("Down", 3)},  // 7 -> 8 -> 0 -> 1
        {8, 0, 4, Repeat("Up", 4)},    // equal distances go the other way about
        {8, 0, 2, Repeat("Down", 2)},
        {8, 6, 1, Repeat("Down", 3)},
        {8, 3, 3, {}},
    };
    CImeManager& ime = GetImeManager();
    ime.Attach(m_window, 0);
    for (const Row& row : rows) {
        std::vector<std::wstring> list(row.count, L"c");
        Fake().SetCandidates(list, row.selection, 0, 9);
        DispatchIme(WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0);
        Fake().inputs.clear();
        EXPECT_TRUE(ime.NotifyIme(NI_SELECTCANDIDATESTR, 0, row.target));
        EXPECT_EQ(row.keys, Fake().Keys()) << row.count << " " << row.selection << " " << row.target;
    }
    // Closing the list is Escape, not a notification.
    Fake().inputs.clear();
    Fake().calls.clear();
    EXPECT_TRUE(ime.NotifyIme(NI_CLOSECANDIDATE, 0, 0));
    EXPECT_EQ(Repeat("Escape", 1), Fake().Keys());
    EXPECT_TRUE(Fake().calls.empty());
    // Other actions reach the input method.
    EXPECT_TRUE(ime.NotifyIme(NI_SETCANDIDATE_PAGESTART, 0, 9));
    EXPECT_EQ((std::vector<std::string>{"NotifyIME(22,0,9)"}), Fake().calls);
}

TEST_F(ImeTest, OnAKoreanLayoutOpeningSwitchesTheConversionMode)
{
    CImeManager& ime = GetImeManager();
    ime.Attach(m_window, 0);
    Fake().SetKorean(TRUE);
    Fake().sentence = 8;
    ime.SetOpenStatus(TRUE);
    ime.SetOpenStatus(FALSE);
    EXPECT_EQ((std::vector<std::string>{"SetConversionStatus(1,8)", "SetConversionStatus(0,8)"}), Fake().calls);
    EXPECT_TRUE(ime.IsKoreanLayout());

    Fake().calls.clear();
    Fake().SetKorean(FALSE);
    ime.SetOpenStatus(TRUE);
    EXPECT_EQ((std::vector<std::string>{"SetOpenStatus(1)"}), Fake().calls);
    EXPECT_TRUE(ime.GetOpenStatus());
}

TEST_F(ImeTest, WithoutImm32EveryCallIsAHarmlessNoOp)
{
    CImeManager::ResetFunctions();  // as when the library is missing: the stubs
    CImeManager ime;
    CImeManager::ResetFunctions();
    EXPECT_TRUE(ime.Attach(m_window, 0));
    EXPECT_TRUE(ime.GetOwnContext() == NULL);
    ime.SetOpenStatus(TRUE);
    EXPECT_FALSE(ime.GetOpenStatus());
    DWORD conversion = 7;
    EXPECT_FALSE(ime.GetConversionStatus(&conversion, NULL));
    EXPECT_FALSE(ime.NotifyIme(NI_SELECTCANDIDATESTR, 0, 1));
    LPARAM flags = GCS_COMPSTR | GCS_RESULTSTR;
    EXPECT_FALSE(ime.OnMessage(WM_IME_COMPOSITION, 0, &flags));
    EXPECT_TRUE(ime.GetCompositionData().GetString(CImeCompositionData::kCompStr) == NULL);
    LPARAM none = 0;
    ime.OnMessage(WM_IME_NOTIFY, IMN_OPENCANDIDATE, &none);
    EXPECT_TRUE(ime.GetCandidateData().GetList() == NULL);
    ime.SetMode(CImeManager::kModeOff);
    ime.Detach();
    SFakeIme::Get().Install();
}

TEST_F(ImeTest, CandidatesAreBoundedByTheBufferRead)
{
    CImeManager& ime = GetImeManager();
    ime.Attach(m_window, 0);
    Fake().SetCandidates({L"one", L"two", L"three"}, 0, 0, 9);
    std::vector<BYTE>& list = Fake().candidateList;
    // The second offset points past the buffer, the third at its last byte.
    const DWORD past = (DWORD)list.size() + 100;
    const DWORD last = (DWORD)list.size() - 1;
    memcpy(&list[24 + 4], &past, 4);
    memcpy(&list[24 + 8], &last, 4);
    // A list shorter than its own count of offsets.
    DispatchIme(WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 0);
    CImeCandidateData& data = ime.GetCandidateData();
    ASSERT_TRUE(data.GetList() != NULL);
    EXPECT_EQ(std::wstring(L"one"), std::wstring(data.GetCandidate(0)));
    EXPECT_TRUE(data.GetCandidate(1).IsEmpty());
    EXPECT_TRUE(data.GetCandidate(2).IsEmpty());
    EXPECT_TRUE(data.GetCandidate(3).IsEmpty());

    Fake().candidateList.resize(40);
    DWORD bigCount = 1000;
    memcpy(&Fake().candidateList[8], &bigCount, 4);
    DispatchIme(WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 0);
    EXPECT_TRUE(data.GetCandidate(999).IsEmpty());
    EXPECT_TRUE(data.GetCandidate(5).IsEmpty());

    DispatchIme(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0);
    EXPECT_TRUE(data.GetList() == NULL);
}

TEST_F(ImeTest, TheNavigationKeyIsHeldBackOnlyWhileCandidatesShow)
{
    CImeManager& ime = GetImeManager();
    ime.Attach(m_window, 0);
    ime.RememberCandidateKey(VK_DOWN);
    EXPECT_FALSE(ime.IsCandidateKey(VK_DOWN));  // no list open
    Fake().SetCandidates({L"a", L"b"}, 0, 0, 9);
    DispatchIme(WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0);
    ime.RememberCandidateKey(VK_DOWN);
    EXPECT_TRUE(ime.IsCandidateKey(VK_DOWN));
    EXPECT_FALSE(ime.IsCandidateKey(VK_UP));
    ime.RememberCandidateKey('A');
    EXPECT_FALSE(ime.IsCandidateKey(VK_DOWN));
    ime.RememberCandidateKey(VK_SPACE);
    ime.ForgetCandidateKey();
    EXPECT_FALSE(ime.IsCandidateKey(VK_SPACE));
    ime.RememberCandidateKey(VK_NEXT);
    DispatchIme(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0);
    EXPECT_FALSE(ime.IsCandidateKey(VK_NEXT));
    EXPECT_FALSE(ime.TakeCandidateOpen());
}
