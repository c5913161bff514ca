// The common base of rain and snow: a fixed pool of particles in a square
// column around a moving reference (the player at sea level). They fall and
// drift with the wind, wrap across the column when the reference moves, die
// below it and are respawned upwind above it at the rate that keeps the live
// count at count x strength. The derived class owns the vertex layout.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/device/DeviceMemory.h"

class CDX3DDevice;

// Ten 32-bit values, in this order.
struct SFallParticleParams
{
    UINT count;
    float length;      // rain: streak length; snow: flake size
    float radius;      // half-width of the column in x and z
    float edgeFade;    // band inside the column's edge in which particles fade out
    float fallSpeed;   // units per second downward; 0 is refused
    float windFactor;  // horizontal speed per unit of wind level
    float top;         // spawn height above the reference
    float topFade;     // fully visible below this height
    float bottomFade;  // fading out below this height
    float bottom;      // dies below this height
};

struct SFallParticle
{
    D3DXVECTOR4 position;
    DWORD active;        // 1 alive, 0 free
    float randomFactor;  // [0, 1], drawn once when the pool is made
};

class CFallParticle : public CDXDeviceMemory
{
public:
    CFallParticle();
    ~CFallParticle() override;

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;
    // Frees the pool and the vertex buffer; derived classes drop their own too.
    virtual void Release();
    virtual BOOL CreateDeviceObjects(CDX3DDevice* device);
    virtual void BuildVertices(CDX3DDevice* device, const D3DXVECTOR4& displacement);

    // Starts with Release; FALSE for a zero fall speed or when the device
    // objects cannot be made (the pool then stays, nothing is drawn).
    BOOL Create(CDX3DDevice* device, const SFallParticleParams& params);
    // Fills the column at once (the weather shown without a fade).
    void Prefill(const D3DXVECTOR4& reference, float strength);
    void Update(float dt, const D3DXVECTOR4& reference, const D3DXVECTOR4& windDirection, BYTE windLevel,
                float strength);
    void FillVertices(CDX3DDevice* device);

    const SFallParticleParams& GetParams() const { return m_params; }
    const std::vector<SFallParticle>& GetParticles() const { return m_particles; }
    std::vector<SFallParticle>& GetParticles() { return m_particles; }
    UINT GetActiveCount() const { return m_active; }
    UINT GetDrawnCount() const { return m_drawn; }
    const D3DXVECTOR4& GetDisplacement() const { return m_displacement; }
    const D3DXVECTOR4& GetLastReference() const { return m_lastReference; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }

protected:
    BOOL HasParticles() const { return m_bPool; }
    void ReleaseVertexBuffer();
    BOOL CreateVertexBuffer(CDX3DDevice* device, UINT bytes, DWORD fvf);
    // Places a particle above the column upwind of c (spawn offset o, jitter j).
    void Respawn(SFallParticle& particle, const D3DXVECTOR4& c, const D3DXVECTOR4& o, const D3DXVECTOR4& j);
    // The edge and height fade of a particle seen around the look-at point f, 0..1.
    float Fade(const D3DXVECTOR4& p, const D3DXVECTOR4& f) const;

    IDirect3DVertexBuffer9* m_pVertexBuffer;
    SFallParticleParams m_params;
    std::vector<SFallParticle> m_particles;
    BOOL m_bPool;  // a pool exists (it may hold no entry)
    UINT m_drawn;
    UINT m_active;
    D3DXVECTOR4 m_displacement;
    D3DXVECTOR4 m_lastReference;
};

// r / 32767 with r from the C library's generator: the draws of the
// particles and the storm spray.
float FallRandom();
