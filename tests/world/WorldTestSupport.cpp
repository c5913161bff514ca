#include "platform/pch.h"

#include "tests/world/WorldTestSupport.h"

#include "data/DataFileNames.h"
#include "platform/seams/GameClock.h"
#include "world/affairs/AffairStack.h"
#include "world/services/ChatServices.h"
#include "tests/support/StandInLog.h"

volatile DWORD g_testClockMs = 0;

namespace {
const UINT kProgramFolderEntry = 57;

std::vector<BYTE> ReadBytes(LPCSTR path) {
    std::vector<BYTE> bytes;
    FILE* file = fopen(path, "rb");
    if (file == NULL) return bytes;
    BYTE buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    return bytes;
}

void WriteBytes(LPCSTR path, const std::vector<BYTE>& bytes) {
    FILE* file = fopen(path, "wb");
    ASSERT_TRUE(file != NULL) << path;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}
}  // namespace

BOOL CRequestLogSocket::Send(const void* data, int length) {
    const BYTE* b = static_cast<const BYTE*>(data);
    std::string line = "?";
    if (length >= 4 && b[0] == 10) {
        char text[96];
        const unsigned long id = length >= 8 ? ((unsigned long)b[4] << 24) | ((unsigned long)b[5] << 16) |
                                                   ((unsigned long)b[6] << 8) | b[7]
                                             : 0;
        if (length == 11)
            snprintf(text, sizeof text, "SendCharacter%u(%lu,%u,%u)", b[1], id, b[8], (unsigned)(b[9] << 8 | b[10]));
        else if (length == 8)
            snprintf(text, sizeof text, "SendCharacter%u(%lu)", b[1], id);
        else
            snprintf(text, sizeof text, "SendCharacter%u", b[1]);
        line = text;
    }
    if (refuse) line += " refused";
    StandInLogAdd("%s", line.c_str());
    return !refuse;
}

CString ProgramFile(const char* relative) {
    CString folder;
    GetDataFileName(kProgramFolderEntry, folder);
    CString path = folder + relative;
    path.Replace('/', '\\');
    return path;
}

CScopedDataFileSwap::CScopedDataFileSwap(int fileIndex, const char* variant) {
    GetDataFileName((UINT)fileIndex, m_path);
    m_original = ReadBytes(m_path);
    EXPECT_FALSE(m_original.empty()) << "no generated data file " << m_path.GetString();
    if (variant == NULL) {
        DeleteFileA(m_path);
        return;
    }
    std::vector<BYTE> replacement = ReadBytes(ProgramFile(variant));
    EXPECT_FALSE(replacement.empty()) << "no generated variant " << variant;
    WriteBytes(m_path, replacement);
}

CScopedDataFileSwap::~CScopedDataFileSwap() { WriteBytes(m_path, m_original); }

void CWorldTest::SetUp() {
    StandInLogClear();
    GetAffairStack().ClearAffairs();
    SetWorldSceneLink(NULL);
    SetRequestsRefused(FALSE);
    GetChatLogStore().Clear();
    GetCommandController() = CCommandController();
    g_testClockMs = 100000;
    SetManualClock(&g_testClockMs);
    NewCore();
    ASSERT_EQ(m_core.get(), GetGameCore());
    m_requests.refuse = FALSE;
    m_core->SetGameSocket(&m_requests);
    GetGameOptions().Reset();
}

void CWorldTest::TearDown() {
    GetAffairStack().ClearAffairs();
    m_core.reset();
    SetManualClock(NULL);
    SetWorldSceneLink(NULL);
}

BOOL CTestItemAppearances::LoadItemAppearances() {
    CString path;
    const size_t kCountAndOneRecordBytes = 12;
    loaded = FALSE;
    if (!GetDataFileName(65, path))
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (::GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        loaded = data.nFileSizeHigh != 0 || data.nFileSizeLow >= kCountAndOneRecordBytes;
    return loaded;
}

void CWorldTest::NewCore() {
    m_core.reset();
    m_core.reset(new CGameCore);
    m_core->SetItemAppearances(&m_itemAppearances);
}

void CWorldTest::LoadCore() {
    ASSERT_TRUE(m_core->Load()) << "load stopped at data file " << m_core->GetLoadFailure().fileIndex;
}

CMvCharacter& CWorldTest::AddPlayer(DWORD id) {
    CMvCharacter& player = m_core->GetPlayer();
    player.SetID((int)id);
    player.SetBlockPresent(kDataBasic);
    player.SetBlockPresent(kDataSecond);
    player.m_name = L"Captain";
    m_core->CreateCharacter(id);
    return player;
}

CMvCharacter& CWorldTest::AddCharacter(DWORD id) {
    CMvCharacter* character = m_core->CreateCharacter(id);
    character->SetBlockPresent(kDataBasic);
    character->SetBlockPresent(kDataSecond);
    character->m_name.Format(L"Other%lu", (unsigned long)id);
    return *character;
}

void CWorldTest::EnterField(DWORD fieldId) { ASSERT_TRUE(m_core->GetMap().SetCurrentField(fieldId)); }

BOOL CRecWorldSceneLink::AddCharacterModel(CMvCharacter* character) {
    NotifyServiceCall("AddCharacterModel(%d)", character ? character->GetID() : 0);
    return FALSE;
}
BOOL CRecWorldSceneLink::RemoveCharacterModel(int id) {
    NotifyServiceCall("RemoveCharacterModel(%d)", id);
    return FALSE;
}
void CRecWorldSceneLink::AttachCharacterObject(CMvCharacter* character) {
    NotifyServiceCall("AttachCharacterObject(%d)", character ? character->GetID() : 0);
}
void CRecWorldSceneLink::DetachCharacterObject(int id) { NotifyServiceCall("DetachCharacterObject(%d)", id); }
void CRecWorldSceneLink::RemoveShownName(int id) { NotifyServiceCall("RemoveShownName(%d)", id); }
