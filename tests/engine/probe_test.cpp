#include <gtest/gtest.h>
#include <d3dx9shader.h>
#include "tests/engine/EngineTestUtil.h"

TEST(Probe, Caps)
{
    HWND hwnd = CreateTestWindow(64, 64);
    C3DDevice device;
    CDX3DDeviceRequirement req;
    DWORD error = 0;
    ASSERT_TRUE(device.Create(hwnd, hwnd, &req, &error));
    const D3DCAPS9& c = device.GetCaps();
    printf("vs %08lx ps %08lx blend %lu idx %lu raster %08lx caps2 %08lx misc %08lx tex %lu stages %lu consts %lu texaddr %08lx devcaps %08lx\n",
           c.VertexShaderVersion, c.PixelShaderVersion, c.MaxVertexBlendMatrices, c.MaxVertexBlendMatrixIndex,
           c.RasterCaps, c.Caps2, c.PrimitiveMiscCaps, c.MaxSimultaneousTextures, c.MaxTextureBlendStages,
           c.MaxVertexShaderConst, c.TextureAddressCaps, c.DevCaps);
    printf("windowed fmt %d depth %d flags %lx type %d; fs %ux%u fmt %d valid %lu\n", device.m_windowedMode.format,
           device.m_windowedMode.depthFormat, device.m_windowedMode.behaviorFlags, device.m_windowedMode.deviceType,
           device.m_fullScreenMode.width, device.m_fullScreenMode.height, device.m_fullScreenMode.format,
           device.m_fullScreenMode.valid);
    std::vector<SDX3DDeviceMode> modes;
    device.EnumerateDevices(&modes, &req);
    printf("records %zu\n", modes.size());
    for (size_t i = 0; i < modes.size() && i < 12; ++i)
        printf("  %ux%u fmt %d w%lu f%lu type %d\n", modes[i].width, modes[i].height, modes[i].format, modes[i].windowedOK, modes[i].fullScreenOK, modes[i].deviceType);
    const char* text = "vs.1.1\ndcl_position0 v0\nmov oPos,v0\n";
    ID3DXBuffer* code = NULL;
    ID3DXBuffer* errors = NULL;
    HRESULT hr = D3DXAssembleShader(text, strlen(text), NULL, NULL, 0, &code, &errors);
    printf("assemble %08lx code %p\n", hr, (void*)code);
    if (errors) printf("%s\n", (const char*)errors->GetBufferPointer());
    IDirect3DVertexShader9* vs = NULL;
    if (code) hr = device.GetD3DDevice()->CreateVertexShader((const DWORD*)code->GetBufferPointer(), &vs);
    printf("create %08lx %p\n", hr, (void*)vs);
    device.Shutdown();
    DestroyWindow(hwnd);
}
