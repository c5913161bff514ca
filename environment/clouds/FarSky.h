// The fixed sky of a scene without a running day: dome, sun and cloud layer
// from the scene environment file's two sky records. Until its parts are
// built it keeps the records, has no sky object and draws nothing.
#pragma once

#include <d3dx9math.h>

class C3DDevice;
class CScatteringContinuousSky;

class CFarSky
{
public:
    static const int kFirstRecordBytes = 68;
    static const int kSecondRecordBytes = 112;
    static const int kTailBytes = 16;

    CFarSky();
    ~CFarSky();

    BOOL Create(C3DDevice* device, const BYTE* firstRecord, float farDistance, const BYTE* secondRecord,
                const BYTE* tail);
    void Release(C3DDevice* device);
    void Update(C3DDevice* device, float dt);
    void Render(C3DDevice* device);
    void Draw(C3DDevice* device);
    void DrawCloudDepth(C3DDevice* device);
    // NULL while the sky has no sky object.
    const CScatteringContinuousSky* GetSkyObject() const { return NULL; }
    float GetFarDistance() const { return m_farDistance; }

private:
    BYTE m_first[kFirstRecordBytes];
    BYTE m_second[kSecondRecordBytes + kTailBytes];
    float m_farDistance;
};
