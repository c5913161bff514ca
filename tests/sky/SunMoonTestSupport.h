// The rig of the sun, moon and star tests: a device of its own under the
// ocean tests' seam, a camera at height 100 looking north (-z) and the
// texture creator the sky objects read their pack entries with; drawing a
// frame and reading it back; where a world direction lands on the screen.
#pragma once

#include <windows.h>

#include <vector>

#include "engine/objects/Camera.h"
#include "engine/texture/Texture.h"
#include "tests/ocean/OceanTestSupport.h"

// A file of the port tree the fixture writes beside the test program.
CString PortFile(const char* relative);

// The ocean seam that can also take away per-vertex point sizes.
class CSkySeam : public COceanSeam
{
public:
    HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) override;
    BOOL noPointSize = FALSE;
};

class CSkyRig
{
public:
    static const UINT kSize = 128;
    static const float kNear;
    static const float kFar;

    explicit CSkyRig(BOOL noPointSize = FALSE);
    const char* Failure() const { return m_rig.Failure(); }
    C3DDevice& Device() { return m_rig.Device(); }
    CTextureCreator& Creator() { return m_creator; }
    CCamera& Camera() { return m_camera; }

    // Clears to the colour and begins the scene; End ends it and reads the
    // back buffer.
    BOOL Begin(D3DCOLOR clear);
    BOOL End(std::vector<DWORD>* pixels);
    // The pixel the direction from the eye lands on; FALSE behind the camera
    // or off the screen.
    BOOL Project(const D3DXVECTOR3& direction, int* x, int* y);
    // A point in the world.
    BOOL ProjectPoint(const D3DXVECTOR3& point, int* x, int* y);

private:
    CSkySeam m_seam;
    COceanRig m_rig;
    CTextureCreator m_creator;
    CCamera m_camera;
};

inline int Brightness(DWORD argb)
{
    return static_cast<int>((argb >> 16 & 0xFF) + (argb >> 8 & 0xFF) + (argb & 0xFF));
}
