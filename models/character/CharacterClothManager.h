// The character model's cloth and ponytail objects. The cloth simulation is
// not part of this client yet: the manager keeps its attachments but makes
// no objects, so every cloth number of a part is skipped and the passes draw
// nothing.
#pragma once

#include <windows.h>

class C3DDevice;
class C3DResource;
class IAttachment;

class CMvCharacterClothManager
{
public:
    enum { kAttachmentCount = 4 };

    CMvCharacterClothManager();

    void SetAttachment(UINT index, IAttachment* attachment);
    IAttachment* GetAttachment(UINT index) const;

    // The object made from cloth or ponytail data, given the part's texture
    // and bound to its slot; NULL (none is made yet).
    void* CreateClothObject(C3DResource* data, C3DResource* texture, UINT slot);
    void RemoveSlot(UINT slot);
    void ResetAll();
    void Step(float dt);
    void RenderOpaque(C3DDevice* device);
    void RenderTranslucent(C3DDevice* device);
    void RenderShadow(C3DDevice* device);
    void RenderShadowTranslucent(C3DDevice* device);
    UINT GetObjectCount() const { return 0; }

private:
    IAttachment* m_attachments[kAttachmentCount];
};
