#include "ui/TextRenderer.h"

#include "world/services/ServiceCallObserver.h"

BOOL CTextRenderer::Init()
{
    NotifyServiceCall("TextRenderer::Init");
    m_bStarted = AnswerServiceQuery("TextRenderer::Init", TRUE);
    return m_bStarted;
}

void CTextRenderer::Release()
{
    NotifyServiceCall("TextRenderer::Release");
    m_bStarted = FALSE;
}

CTextRenderer& GetTextRenderer()
{
    static CTextRenderer renderer;
    return renderer;
}
