#include "models/character/CharacterClothManager.h"

CMvCharacterClothManager::CMvCharacterClothManager()
{
    for (UINT i = 0; i < kAttachmentCount; ++i)
        m_attachments[i] = NULL;
}

void CMvCharacterClothManager::SetAttachment(UINT index, IAttachment* attachment)
{
    if (index < kAttachmentCount)
        m_attachments[index] = attachment;
}

IAttachment* CMvCharacterClothManager::GetAttachment(UINT index) const
{
    return index < kAttachmentCount ? m_attachments[index] : NULL;
}

void* CMvCharacterClothManager::CreateClothObject(C3DResource*, C3DResource*, UINT) { return NULL; }

void CMvCharacterClothManager::RemoveSlot(UINT) {}

void CMvCharacterClothManager::ResetAll() {}

void CMvCharacterClothManager::Step(float) {}

void CMvCharacterClothManager::RenderOpaque(C3DDevice*) {}

void CMvCharacterClothManager::RenderTranslucent(C3DDevice*) {}

void CMvCharacterClothManager::RenderShadow(C3DDevice*) {}

void CMvCharacterClothManager::RenderShadowTranslucent(C3DDevice*) {}
