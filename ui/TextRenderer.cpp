#include "ui/TextRenderer.h"

#include "world/services/StandInLog.h"

BOOL CTextRenderer::Init()
{
    StandInLogAdd("TextRenderer::Init");
    m_bStarted = !m_bFailInit;
    return m_bStarted;
}

void CTextRenderer::Release()
{
    StandInLogAdd("TextRenderer::Release");
    m_bStarted = FALSE;
}

CTextRenderer& GetTextRenderer()
{
    static CTextRenderer renderer;
    return renderer;
}
