#include "scenes/CoverPicture.h"

#include "world/services/ServiceCallObserver.h"

CCoverPicture::CCoverPicture()
    : m_bStarted(FALSE), m_nMode(0), m_bInputBlock(FALSE), m_nTextId(0), m_nParam1(0), m_nParam2(0), m_nReason(0),
      m_nCode(0)
{
}

void CCoverPicture::Init(CDX3DDevice* device)
{
    (void)device;
    NotifyServiceCall("CoverPicture::Init");
    m_bStarted = TRUE;
}

void CCoverPicture::Update(CDX3DDevice* device, float seconds)
{
    (void)device;
    (void)seconds;
    NotifyServiceCall("CoverPicture::Update");
}

void CCoverPicture::Release()
{
    NotifyServiceCall("CoverPicture::Release");
    m_bStarted = FALSE;
    Clear();
    m_bInputBlock = FALSE;
}

void CCoverPicture::OnDisconnected(int reason, int code)
{
    NotifyServiceCall("CoverPicture::OnDisconnected(%d,%d)", reason, code);
    m_nReason = reason;
    m_nCode = code;
    m_nMode = 1;
}

void CCoverPicture::Begin()
{
    m_nMode = 1;
    m_nTextId = 0;
}

void CCoverPicture::Clear()
{
    m_nMode = 0;
    m_nTextId = 0;
    m_nParam1 = 0;
    m_nParam2 = 0;
}

void CCoverPicture::SetMessage(int param, int textId)
{
    m_nParam1 = param;
    m_nTextId = textId;
}

void CCoverPicture::SetMessageParam(int param)
{
    if (m_nTextId != 0)
        m_nParam2 = param;
}

void CCoverPicture::Render(CDX3DDevice* device)
{
    (void)device;
    NotifyServiceCall("CoverPicture::Render");
}

CCoverPicture& GetCoverPicture()
{
    static CCoverPicture picture;
    return picture;
}
