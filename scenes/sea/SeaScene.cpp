#include "platform/pch.h"

#include "scenes/sea/SeaScene.h"

IMPLEMENT_DYNCREATE(CSeaScene, CMainScene)

BOOL CSeaScene::HasPet(DWORD ownerId) const {
    for (INT_PTR i = 0; i < m_petOwners.GetSize(); ++i)
        if (m_petOwners[i] == ownerId) return TRUE;
    return FALSE;
}

void CSeaScene::AddPet(DWORD ownerId, DWORD kind, DWORD value, const DWORD record[5], DWORD variant, int mode) {
    NotifyServiceCall("SeaScene::AddPet(%lu,%lu,%lu,%lu,%d)", (unsigned long)ownerId, (unsigned long)kind,
                      (unsigned long)value, (unsigned long)variant, mode);
    (void)record;
    if (!HasPet(ownerId)) m_petOwners.Add(ownerId);
}

void CSeaScene::RemovePet(DWORD ownerId) {
    NotifyServiceCall("SeaScene::RemovePet(%lu)", (unsigned long)ownerId);
    for (INT_PTR i = m_petOwners.GetSize() - 1; i >= 0; --i)
        if (m_petOwners[i] == ownerId) m_petOwners.RemoveAt(i);
}

void CSeaScene::QueueObjectEvent(int queue, DWORD objectId, DWORD value) {
    if (queue < 0 || queue >= kObjectEventQueues) return;
    SObjectEvent event = {objectId, value};
    m_objectEvents[queue].Add(event);
}

const CArray<CSeaScene::SObjectEvent, const CSeaScene::SObjectEvent&>& CSeaScene::GetObjectEvents(int queue) const {
    return m_objectEvents[queue < 0 || queue >= kObjectEventQueues ? 0 : queue];
}

void CSeaScene::SetPetAction(DWORD ownerId, DWORD action) {
    NotifyServiceCall("SeaScene::SetPetAction(%lu,%lu)", (unsigned long)ownerId, (unsigned long)action);
}

void CSeaScene::AddOwnFirework(DWORD value1, DWORD value2) {
    NotifyServiceCall("SeaScene::AddOwnFirework(%lu,%lu)", (unsigned long)value1, (unsigned long)value2);
}

void CSeaScene::AddFirework(DWORD ownerId, DWORD value1, DWORD value2) {
    NotifyServiceCall("SeaScene::AddFirework(%lu,%lu,%lu)", (unsigned long)ownerId, (unsigned long)value1,
                      (unsigned long)value2);
}

void CSeaScene::AddEventFirework(WORD kind, BYTE value, float x, float y, float z, float scale) {
    NotifyServiceCall("SeaScene::AddEventFirework(%u,%u,%.1f,%.1f,%.1f,%.1f)", kind, value, x, y, z, scale);
}

// Nothing can be swapped until the sea scene holds ship models.
BOOL CSeaScene::SwapAssistant(DWORD firstId, DWORD secondId) {
    NotifyServiceCall("SeaScene::SwapAssistant(%lu,%lu)", (unsigned long)firstId, (unsigned long)secondId);
    return AnswerServiceQuery("SeaScene::SwapAssistant", FALSE);
}

BOOL CSeaScene::SwapShips(DWORD firstId, DWORD secondId) {
    NotifyServiceCall("SeaScene::SwapShips(%lu,%lu)", (unsigned long)firstId, (unsigned long)secondId);
    return AnswerServiceQuery("SeaScene::SwapShips", FALSE);
}

CSeaScene* GetCurrentSeaScene()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CSeaScene)) ? static_cast<CSeaScene*>(scene) : NULL;
}
