#pragma once

#include "scenes/land/LandBaseScene.h"

class CNewTownScene : public CLandBaseScene {
    DECLARE_DYNCREATE(CNewTownScene)
public:
    CNewTownScene() : m_objectCount(0), m_bObjectsKnown(FALSE), m_pendingValue(0) {}
    // A value the scene waits to apply; the field entry clears it.
    void SetPendingValue(DWORD value) { m_pendingValue = value; }
    DWORD GetPendingValue() const { return m_pendingValue; }
    void ClearPendingValue() { m_pendingValue = 0; }
    void SetObjectCount(DWORD count) { m_objectCount = count; }
    void PlaceObject(int index, const BYTE values[7]);
    void SetObjectsKnown() { m_bObjectsKnown = TRUE; }
    void Rebuild();

    DWORD m_objectCount;
    BOOL m_bObjectsKnown;
    DWORD m_pendingValue;
};

CNewTownScene* GetCurrentNewTownScene();
