// Shared pieces of the cloud tests: paths of the port tree's cloud files and
// their broken copies, a camera made current on a rig's device, a world for
// the cloud controller, and an off-screen target drawn into and read back.
#pragma once

#include <windows.h>

#include <vector>

#include "engine/objects/Camera.h"
#include "engine/texture/Texture.h"
#include "environment/clouds/CloudController.h"
#include "tests/ocean/OceanTestSupport.h"

CString CloudDataFile(UINT index);

// The application's texture creator, as the sky and the clouds take it, on a
// rig's device for the scope.
class CCloudTextures
{
public:
    explicit CCloudTextures(C3DDevice& device);
    ~CCloudTextures();

private:
    CTextureCreator m_creator;
};

CString BrokenCloudFile(const char* name);

// A camera at eye looking at target (up +Z when looking straight up), 90
// degrees, made current on the device.
void PlaceCamera(C3DDevice& device, CCamera& camera, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float far_);

// The player at (x, z) with every grid position of the given cloud type.
SCloudWorld CloudWorld(float x, float z, int type);

// An A8R8G8B8 render target of the rig's size made render target 0 for the
// scope; Read gives its pixels.
class CCloudTarget
{
public:
    CCloudTarget(C3DDevice& device, UINT size);
    ~CCloudTarget();
    BOOL IsReady() const { return m_texture != NULL; }
    void Clear(D3DCOLOR colour);
    BOOL Read(std::vector<DWORD>* pixels);
    UINT Size() const { return m_size; }

private:
    C3DDevice& m_device;
    UINT m_size;
    IDirect3DTexture9* m_texture;
    IDirect3DSurface9* m_previous;
};

// Channels of a pixel.
inline int Red(DWORD c) { return (c >> 16) & 0xFF; }
inline int Green(DWORD c) { return (c >> 8) & 0xFF; }
inline int Blue(DWORD c) { return c & 0xFF; }
