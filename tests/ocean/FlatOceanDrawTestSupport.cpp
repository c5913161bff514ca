#include "tests/ocean/FlatOceanDrawTestSupport.h"

#include "environment/ocean/OceanFactory.h"
#include "environment/ocean/OceanShaders.h"
#include "tests/engine/EngineTestUtil.h"

CScriptedOceanEnvironment::CScriptedOceanEnvironment()
    : reflect(FALSE), refract(FALSE), foam(FALSE), sun(FALSE), shadow(FALSE), shoalMode(0),
      sunColour(1.0f, 1.0f, 1.0f, 1.0f), oceanTexture(NULL), shoalRecord()
{
    light.m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    light.m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    light.m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
}

CScriptedOceanEnvironment::~CScriptedOceanEnvironment()
{
    C3DResource::Release(oceanTexture);
}

CDXTexture* CScriptedOceanEnvironment::LoadOceanTexture()
{
    if (oceanTexture != NULL)
        oceanTexture->AddRef();
    return oceanTexture;
}

HRESULT CStageSeam::GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps)
{
    const HRESULT hr = COceanSeam::GetCreatedDeviceCaps(device, caps);
    if (stages)
        caps->MaxTextureBlendStages = stages;
    if (textures)
        caps->MaxSimultaneousTextures = textures;
    if (pixelShaderVersion != 0xFFFFFFFF)
        caps->PixelShaderVersion = pixelShaderVersion;
    caps->PrimitiveMiscCaps &= ~removeMiscCaps;
    return hr;
}

HRESULT CStageSeam::ValidateDevice(IDirect3DDevice9* device, DWORD* passes)
{
    DWORD dest = 0, blend = FALSE;
    device->GetRenderState(D3DRS_DESTBLEND, &dest);
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    if (blend && dest == D3DBLEND_ONE && (refuseGlitter || refuseMaskedGlitter))
    {
        IDirect3DBaseTexture9* mask = NULL;
        device->GetTexture(1, &mask);
        const BOOL masked = mask != NULL;
        if (mask)
            mask->Release();
        if (refuseGlitter || masked)
        {
            ++validations;
            return D3DERR_UNSUPPORTEDTEXTUREFILTER;
        }
    }
    return COceanSeam::ValidateDevice(device, passes);
}

HRESULT CStageSeam::TestCooperativeLevel(IDirect3DDevice9* device)
{
    if (askReset)
    {
        askReset = FALSE;
        return D3DERR_DEVICENOTRESET;
    }
    return COceanSeam::TestCooperativeLevel(device);
}

CDXTexture* MakeSolidTexture(CDX3DDevice* device, UINT count, const std::vector<DWORD>& colours)
{
    CDXTexture* texture = CDXTexture::AllocTexture(NULL, count ? count : 1);
    if (texture == NULL)
        return NULL;
    if (count == 0)
    {
        texture->m_slotCount = 0;  // a texture file that held no images
        return texture;
    }
    for (UINT i = 0; i < count; ++i)
    {
        IDirect3DTexture9* t = NULL;
        if (FAILED(device->GetD3DDevice()->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, NULL)))
            break;
        const DWORD colour = colours.empty() ? 0xFF8080FF : colours[i < colours.size() ? i : colours.size() - 1];
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(t->LockRect(0, &locked, NULL, 0)))
        {
            for (UINT y = 0; y < 8; ++y)
                for (UINT x = 0; x < 8; ++x)
                    ((DWORD*)((BYTE*)locked.pBits + y * locked.Pitch))[x] = colour;
            t->UnlockRect(0);
        }
        SDXImage* image = (SDXImage*)calloc(1, sizeof(SDXImage));
        image->fixedFrame = -1;
        image->textureCount = 1;
        image->textures[0] = t;
        texture->SetImage(device, i, image);
    }
    return texture;
}

void PlaceCamera(CCamera* camera, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float nearZ, float farZ)
{
    const D3DXVECTOR3 d = target - eye;
    const BOOL vertical = fabsf(d.x) < 1e-6f && fabsf(d.z) < 1e-6f;
    const D3DXVECTOR4 e(eye.x, eye.y, eye.z, 1.0f);
    const D3DXVECTOR4 t(target.x, target.y, target.z, 1.0f);
    const D3DXVECTOR4 up = vertical ? D3DXVECTOR4(0.0f, 0.0f, -1.0f, 0.0f) : D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
    camera->SetLookAt(&e, &t, &up);
    camera->SetProjection(D3DX_PI / 2.0f, 1.0f, nearZ, farZ);
}

BOOL DrawOceanFrame(COceanRig& rig, COcean* ocean, D3DCOLOR clear, std::vector<DWORD>* pixels, UINT* width,
                    UINT* height)
{
    IDirect3DDevice9* d3d = rig.D3D();
    d3d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
    if (!BeginDeviceScene(d3d))
        return FALSE;
    ocean->Render(&rig.Device());
    EndDeviceScene(d3d);
    return ReadBackBuffer(d3d, pixels, width, height);
}

UINT ShaderResourceId(CDX3DDevice* device, IDirect3DVertexShader9* shader)
{
    if (shader == NULL)
        return 0;
    auto code = [](IDirect3DVertexShader9* s) {
        UINT size = 0;
        s->GetFunction(NULL, &size);
        std::vector<BYTE> bytes(size);
        s->GetFunction(bytes.data(), &size);
        return bytes;
    };
    const std::vector<BYTE> mine = code(shader);
    for (UINT id = 500; id <= 620; id = id == 500 ? 600 : id + 1)
    {
        IDirect3DVertexShader9* other = LoadVertexShaderResource(device, (WORD)id);
        if (other == NULL)
            continue;
        const BOOL same = code(other) == mine;
        other->Release();
        if (same)
            return id;
    }
    return 0;
}

CFlatOceanScene::CFlatOceanScene(CStageSeam* seam, UINT size_, const char* module)
    : size(size_), rig(seam, size_), resources(module), ocean(NULL)
{
}

CFlatOceanScene::~CFlatOceanScene()
{
    ReleaseOcean(ocean, &rig.Device());
    rig.Device().SetCamera(NULL);
}

std::string CFlatOceanScene::Make(UINT images, const std::vector<DWORD>& colours, float minFar)
{
    if (*rig.Failure())
        return rig.Failure();
    if (!resources.IsLoaded())
        return "the resource library did not load";
    environment.oceanTexture = MakeSolidTexture(&rig.Device(), images, colours);
    ocean = static_cast<CDXFlatOcean*>(CreateFlatOcean(&rig.Device(), &environment, minFar));
    return ocean != NULL ? "" : "the flat ocean was not made";
}

void CFlatOceanScene::Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float farZ)
{
    PlaceCamera(&camera, eye, target, 1.0f, farZ);
    rig.Device().SetCamera(&camera);
}

BOOL CFlatOceanScene::Draw(std::vector<DWORD>* pixels, D3DCOLOR clear)
{
    UINT w = 0, h = 0;
    return DrawOceanFrame(rig, ocean, clear, pixels, &w, &h) && w == size && h == size;
}
