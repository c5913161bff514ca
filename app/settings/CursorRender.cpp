// The software cursor's drawing and the small device helpers kept with the
// cursor manager; they work through the device's cached render state.
#include "app/settings/CursorManager.h"

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"

namespace
{
struct SCursorVertex
{
    float x, y, z, rhw;
    float u, v;
};

const DWORD kCursorFVF = D3DFVF_XYZRHW | D3DFVF_TEX1;
const float kHalfTexel = 1.0f / 64.0f;

HWND MainWindowHandle()
{
    CWnd* wnd = AfxGetMainWnd();
    return wnd ? wnd->GetSafeHwnd() : NULL;
}
}

BOOL BeginSceneChecked(CDX3DDevice* device)
{
    return BeginDeviceScene(device->GetD3DDevice());
}

void SetSamplerFilters(CDX3DDevice* state, DWORD sampler, DWORD minFilter, DWORD magFilter)
{
    state->SetSamplerState(sampler, D3DSAMP_MINFILTER, minFilter);
    state->SetSamplerState(sampler, D3DSAMP_MAGFILTER, magFilter);
}

void SetViewportAndCamera(CDX3DDevice* device, DWORD x, DWORD y, DWORD width, DWORD height)
{
    device->SetViewport(x, y, width, height);
    device->ApplyCamera();
}

void CDxCursorManager::RenderSoftwareCursor(CDX3DDevice* device)
{
    if (!m_software || !m_shown || m_shapes.empty() || m_pQuad == NULL)
        return;
    const SCursorShape* shape = m_shapes[m_current % GetCount()];
    if (shape->texture == NULL)
        return;
    const POINT mouse = GetCursorPos(MainWindowHandle());
    const int x = mouse.x - static_cast<int>(shape->hotX);
    const int y = mouse.y - static_cast<int>(shape->hotY);
    const int width = static_cast<int>(device->GetBackBufferWidth());
    const int height = static_cast<int>(device->GetBackBufferHeight());
    if (x + kCursorExtent <= 0 || y + kCursorExtent <= 0 || x >= width || y >= height)
        return;

    SCursorVertex* v = NULL;
    if (FAILED(m_pQuad->Lock(0, 4 * sizeof(SCursorVertex), reinterpret_cast<void**>(&v), D3DLOCK_DISCARD)))
        return;
    const float l = static_cast<float>(x), t = static_cast<float>(y);
    const float r = l + kCursorExtent, b = t + kCursorExtent;
    const float u0 = kHalfTexel, u1 = 1.0f + kHalfTexel;
    v[0] = {l, t, 1.0f, 1.0f, u0, u0};
    v[1] = {r, t, 1.0f, 1.0f, u1, u0};
    v[2] = {l, b, 1.0f, 1.0f, u0, u1};
    v[3] = {r, b, 1.0f, 1.0f, u1, u1};
    m_pQuad->Unlock();

    SetViewportAndCamera(device, 0, 0, width, height);
    if (!BeginSceneChecked(device))
        return;
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetFogEnable(FALSE);
    device->SetLightingEnable(FALSE);
    device->SetAlphaTestEnable(TRUE);
    device->SetAlphaFunc(D3DCMP_GREATEREQUAL, 16.0f / 255.0f);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    SetSamplerFilters(device, 0, D3DTEXF_POINT, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                        D3DTA_CURRENT);
    device->SetTexture(0, shape->texture);
    device->SetFVF(kCursorFVF);
    device->GetD3DDevice()->SetStreamSource(0, m_pQuad, 0, sizeof(SCursorVertex));
    device->DrawPrimitive(D3DPRIMITIVETYPE(D3DPT_TRIANGLESTRIP), 0, 2);
    device->SetTexture(0, NULL);
    EndDeviceScene(device->GetD3DDevice());
}
