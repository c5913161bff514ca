#include "platform/pch.h"

#include "tests/scenes/SceneTestSupport.h"

#include <algorithm>
#include <stdarg.h>

#include "platform/seams/GameClock.h"
#include "tests/support/StandInLog.h"

IMPLEMENT_DYNCREATE(CScriptedWorldScene, CMainScene)

CScriptedSceneHost::CScriptedSceneHost()
    : filesPresent(TRUE), repairTool(FALSE), downloaderBusy(FALSE), connected(TRUE), socketClosed(FALSE), worldInput(FALSE),
      soundBank(0), musicBank(0), fieldKind(1), fieldSubKind(0), fieldSceneId(14), fadeLevel(0), fadeMode(2)
{
}

void CScriptedSceneHost::Record(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    calls.push_back(FormatLogLine(format, args));
    va_end(args);
}

bool CScriptedSceneHost::Has(const std::string& call) const
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

int CScriptedSceneHost::Count(const std::string& call) const
{
    return (int)std::count(calls.begin(), calls.end(), call);
}

void CScriptedSceneHost::StartDataDownload(int kind, DWORD id) { Record("StartDataDownload(%d,%lu)", kind, (unsigned long)id); }
void CScriptedSceneHost::SetFatalWarningText(UINT textId) { Record("Fatal(%u)", textId); }
void CScriptedSceneHost::SetPendingScene(int sceneId, int param) { Record("SetPendingScene(%d,%d)", sceneId, param); }
void CScriptedSceneHost::FadeOutMusic(DWORD ms) { Record("FadeOutMusic(%lu)", (unsigned long)ms); }

void CScriptedSceneHost::SendPositionReport()
{
    Record("SendPositionReport");
    positionReportTimes.push_back(GameTimeMs());
}

CSceneHostScope::CSceneHostScope() : clockMs(100000), m_previous(GetMainSceneHost())
{
    SetMainSceneHost(&host);
    SetManualClock(&clockMs);
}

CSceneHostScope::~CSceneHostScope()
{
    SetManualClock(NULL);
    SetMainSceneHost(m_previous);
    SetMainScene(NULL);
}

namespace {
class CScriptedWarningWindow : public ISceneWarningWindow
{
public:
    BOOL IsOpen() override { return m_open; }
    void Close() override { m_open = FALSE; }

private:
    BOOL m_open = TRUE;
};
}  // namespace

CWarningLayerScope::CWarningLayerScope()
    : windowsFail(FALSE), windowsMade(0), fadeResets(0), errorSceneRequests(0), closed(NULL), closedContext(NULL),
      m_previous(GetSceneLayerHost())
{
    SetSceneLayerHost(this);
}

CWarningLayerScope::~CWarningLayerScope() { SetSceneLayerHost(m_previous); }

// The screen of the tests: 1280 x 1024.
void CWarningLayerScope::GetScreenRect(RECT* out) { SetRect(out, 0, 0, 1280, 1024); }

BOOL CWarningLayerScope::PeekFatalWarning(SSceneWarning& out)
{
    if (warning.id == 0)
        return FALSE;
    out = warning;
    return TRUE;
}

ISceneWarningWindow* CWarningLayerScope::CreateWarningWindow(LPCWSTR, PFN_SCENE_WARNING_CLOSED onClosed, void* context)
{
    if (windowsFail)
        return NULL;
    ++windowsMade;
    closed = onClosed;
    closedContext = context;
    return new CScriptedWarningWindow;
}
