// The shadow renderer of a land scene: a projected shadow of the player and
// blob shadows of the others, in one light direction. Until its textures are
// built it has no shadow texture and no device data: projected shadows are
// off, blobs are off, and the player would need a blob.
#pragma once

#include <d3dx9math.h>

#include "engine/device/DeviceMemory.h"

class C3DDevice;
class CModelObject;

class CShadow : public CDXDeviceMemory
{
public:
    // direction: xyzw (w ignored, the direction normalised); flag 0 makes the
    // 128 x 128 shadow textures with the device data, 1 does not.
    CShadow(const D3DXVECTOR4& direction, const D3DXCOLOR& colour, int flag);
    ~CShadow() override;

    BOOL IsReady() const { return m_bReady; }
    BOOL HasShadowTexture() const { return m_bTexture; }
    // A shadow texture, the direction's y not above 0 and x^2 + z^2 not above
    // cos 25 degrees.
    BOOL IsProjectedOn() const;
    BOOL IsBlobOn() const { return m_bReady; }
    // No shadow texture, y above 0, or x^2 + z^2 above cos 35 degrees.
    BOOL IsPlayerBlobNeeded() const;
    // 1 inside the projected range, 0 outside the blob threshold, linear between.
    float GetProjectedWeight() const;

    void BeginProjected(C3DDevice* device, CModelObject* model, int flag);
    void EndProjected(C3DDevice* device);
    void BeginBlobs(C3DDevice* device);
    void AddBlob(CModelObject* model, float size);
    void EndBlobs(C3DDevice* device);
    void RenderCaster(C3DDevice* device, CModelObject* model, float strength);

    // The 16 bytes of a sky parameter, written unchanged.
    void SetLightDirection(const D3DXVECTOR4& direction) { m_direction = direction; }
    const D3DXVECTOR4& GetLightDirection() const { return m_direction; }
    const D3DXCOLOR& GetColor() const { return m_color; }
    int GetFlag() const { return m_flag; }

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

private:
    D3DXVECTOR4 m_direction;
    D3DXCOLOR m_color;
    int m_flag;
    BOOL m_bReady;
    BOOL m_bTexture;
};
