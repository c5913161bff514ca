// The visual effects of a scene: the effect device that draws them, the
// duplicator, a camera in the effect engine's format, the table of effect
// textures in use, the running effects (groups of elements) and a bucketed
// render queue through which the pieces are drawn back to front.
#pragma once

#include <vector>

#include "engine/device/LinkedList.h"
#include "engine/model/effect/EffectEngine.h"
#include "engine/objects/3DObject.h"
#include "engine/objects/EffectContainer.h"

class C3DDevice;
class CLight;

class CEffectCamera : public CAttachment
{
public:
    static UINT s_typeId;

    CEffectCamera();

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId; }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Copies the device's current camera; nothing without one.
    void UpdateFromDevice(C3DDevice* device);
    // Rebuilds the view and projection from the parameters.
    void Rebuild();

    // The point index is ignored: every point is the camera.
    void GetMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseMatrix(D3DXMATRIX* out, int point) override;
    void GetRigidMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseRigidMatrix(D3DXMATRIX* out, int point) override;

    D3DXVECTOR4 m_eye;
    D3DXVECTOR4 m_target;
    float m_roll;
    float m_fieldOfView;
    float m_near;
    float m_far;
    float m_aspect;
    float m_spare;
    D3DXMATRIX m_view;
    D3DXMATRIX m_world;  // the rigid inverse of the view
    D3DXMATRIX m_projection;
    D3DXMATRIX m_viewProjection;
    int m_viewport[4];
    float m_spare2;
    float m_scale;
};

class CEffectSystem;

// One running effect: a plain record allocated as one 16-byte aligned block
// of its fields followed by its elements.
class CEffectGroup
{
public:
    CLinkedListItem m_link;
    CEffectSystem* m_pOwner;
    UINT m_elementCount;
    int m_firstSlot;
    int m_textureIndex;
    BOOL m_autoRelease;

    CEffectContainer* GetElement(UINT i);

    void Destroy();
    void SetActive(BOOL on);
    void Terminate();
    BOOL IsPlaying();
    void Stop();
    void Command(int code, const void* data);
    UINT SetMatrix(const D3DXMATRIX* m);
    void SetPosition(const D3DXVECTOR4* position);
    UINT SetDrawFlags(UINT flags);
    void Update(float dt);
};

class CEffectSystem : public IEffectEngine
{
public:
    static const UINT kDeviceCapacity = 12288;
    static const size_t kSharedPoolBytes = 0x400000;

    CEffectSystem();
    ~CEffectSystem() override;

    BOOL Initialize(C3DDevice* device, UINT bucketCount, UINT elementSlotReserve, UINT textureReserve);
    void Shutdown();

    int RegisterTexture(C3DResource* texture);
    int ReleaseTexture(int index);

    CEffectGroup* CreateEffect(CEffectData* data, C3DResource* texture, BOOL autoRelease);
    CEffectGroup* CreateGroup(CEffectData* data, int textureIndex, BOOL autoRelease);
    void RegisterGroup(CEffectGroup* group);
    void ReleaseEffect(CEffectGroup* group);
    void RemoveAll();
    void DetachConnector(orx::IConnector* connector, int mode);
    // Frees an element's slot when the element still holds it.
    void ClearSlot(int slot, CEffectContainer* element);

    void Update(float dt);
    BOOL PrepareRender();
    void Submit(SEffectRenderItem* item, float key) override;
    void RenderQueued();

    void SetLight(int index, const CLight* light);
    void SetAmbient(const D3DXCOLOR* colour);

    void FreeInstancePools();
    BOOL SetInstancePools(const void* config);
    BOOL AllocateInstancePools(UINT a, UINT b, UINT c);

    static UINT GetEffectElementCount(const CEffectData* data);

    void SetItemLimit(UINT limit) { m_itemLimit = limit; }
    // Releases the texture at this index at shutdown.
    void HoldTexture(int index);

    UINT GetBucketCount() const { return m_bucketCount; }
    SEffectRenderItem* GetBucket(UINT i) const { return i < m_bucketCount ? m_pBuckets[i] : NULL; }
    UINT GetQueuedCount() const { return m_queuedCount; }
    const std::vector<CEffectContainer*>& GetElementSlots() const { return m_elementSlots; }
    const std::vector<C3DResource*>& GetTextureTable() const { return m_textures; }
    CEffectDevice& GetEffectDevice() { return m_effectDevice; }
    CEffectCamera& GetCamera() { return m_camera; }

private:
    static void DestroyAndFree(CEffectGroup* group);

    CLinkedListItem m_groupHead;
    CLinkedListItem m_groupTail;
    std::vector<CEffectContainer*> m_elementSlots;
    std::vector<C3DResource*> m_textures;
    std::vector<UINT> m_textureRegistrations;
    CEffectDevice m_effectDevice;
    CEffectDuplicator m_duplicator;
    CEffectCamera m_camera;
    CEffectMemory m_memory;
    UINT m_bucketCount;
    SEffectRenderItem** m_pBuckets;
    BOOL m_heldTexture;
    int m_heldTextureIndex;
    UINT m_itemLimit;
    UINT m_queuedCount;
    C3DDevice* m_pDevice;
    BOOL m_counted;

    CEffectSystem(const CEffectSystem&);
    CEffectSystem& operator=(const CEffectSystem&);
};
