// The one Direct3D 9 device of the program. Everything drawn reaches Direct3D
// through it: it chooses adapter, device type, vertex processing and formats,
// creates, resets and recreates the device, prepares and presents frames,
// keeps the list of device objects told of lost and reset devices, and owns
// the frame window's behaviour around Direct3D (window modes, resizing).
#pragma once

#include "engine/device/DeviceMemory.h"
#include "engine/device/RenderState.h"
#include "engine/objects/ViewFrustum.h"
#include "engine/shader/VertexShader.h"
#include "engine/texture/PaletteManager.h"

class CCamera;

// Creation error codes (otherwise the failed HRESULT of CreateDevice).
const DWORD kDeviceErrorNoDirect3D = 0x82000001;
const DWORD kDeviceErrorNoMode = 0x82000003;
const DWORD kDeviceErrorNoWindowedMode = 0x82000004;

class CDX3DDevice : public CDXRenderState
{
public:
    CDX3DDevice();
    virtual ~CDX3DDevice();

    // Window operations (frame and view hooks).
    virtual void ChangeScreenMode(WPARAM wParam, LPARAM lParam);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnActivate(UINT state, HWND other, BOOL minimized);
    virtual void RequestClose();

    // Everything up to a usable device; on FALSE *error says why.
    BOOL Create(HWND frame, HWND view, CDX3DDeviceRequirement* req, DWORD* error);
    // Start of every frame; FALSE means skip drawing and presenting.
    BOOL PrepareFrame();
    void Present();
    void Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    void ClearColor(DWORD flags, const float rgba[4], float z, DWORD stencil);
    void ClearTarget(float r, float g, float b, float a);
    BOOL Reset(BOOL recreate);
    BOOL RestoreDevice();
    // The exit sequence: hooks removed, device objects destroyed, device released.
    void Shutdown();

    void SetCamera(CCamera* camera);
    void ApplyCamera();
    CCamera* GetCamera() const { return m_pCamera; }
    const CViewFrustum& GetViewFrustum() const { return m_frustum; }

    // Off-screen targets and target switching. Every surface or texture
    // returned carries a reference for the caller; failures give NULL or FALSE.
    IDirect3DSurface9* CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL lockable);
    IDirect3DTexture9* CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool);
    IDirect3DSurface9* GetRenderTarget(UINT index);
    IDirect3DSurface9* GetDepthStencilSurface();
    // Render target 0 only; the depth-stencil surface stays.
    BOOL SetRenderTarget(IDirect3DSurface9* surface);
    // Render target 0 and the depth-stencil surface (NULL: none). The depth
    // surface is set even when the target is refused; TRUE only when both took.
    BOOL SetRenderTargets(IDirect3DSurface9* target, IDirect3DSurface9* depthStencil);
    // An index buffer with a reference for the caller; NULL when refused.
    IDirect3DIndexBuffer9* CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    void SetGammaLevel(int step);
    void ApplyGamma();
    void ResetGamma();
    BOOL IsFullScreenGammaSupported() const;

    // Device objects (oldest first).
    void AddDeviceObject(CDXDeviceMemory* object);
    void NotifyLostDevice();
    BOOL NotifyResetDevice();
    // After a reset or recreation: states sent again, device objects told,
    // the full-screen gamma restored.
    BOOL ResumeAfterReset();

    // Window modes.
    BOOL ToggleScreenMode();
    BOOL SwitchWindowedMode(const SDX3DDeviceMode& mode);
    BOOL SwitchFullScreenMode(const SDX3DDeviceMode& mode);
    BOOL ResizeBackBuffer();
    static LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ViewWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    CDXVertexShader& GetVertexShaderGenerator() { return m_vertexShader; }
    CDXPaletteManager& GetPaletteManager() { return m_paletteManager; }

    WNDPROC m_pfnPrevFrameProc;
    WNDPROC m_pfnPrevViewProc;
    CLinkedListItem m_objectsHead;
    CLinkedListItem m_objectsTail;
    CCamera* m_pCamera;
    CViewFrustum m_frustum;
    DWORD m_clearFlags;
    D3DCOLOR m_clearColor;
    CDXVertexShader m_vertexShader;
    CDXPaletteManager m_paletteManager;  // 64 palette numbers
    int m_gammaLevel;

private:
    void HookWindows(HWND frame, HWND view);
    void UnhookWindows();
    HWND m_hHookedView;
};

// The game's device: the application object owns exactly one.
class C3DDevice : public CDX3DDevice
{
public:
    C3DDevice() {}
};

// The program-wide current device, set by the application's engine start.
C3DDevice* GetCurrent3DDevice();
void SetCurrent3DDevice(C3DDevice* device);
