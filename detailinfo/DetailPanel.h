// The hover detail panel: the one information panel shown over the
// interface for what the pointer rests on.
#pragma once

#include "detailinfo/DetailOwnerKey.h"

class CDetailPanel
{
public:
    CDetailPanel() : m_bShown(FALSE), m_nKind(-1), m_rcAnchor(), m_dwValue(0) {}
    // Clears the holder without freeing (start-up).
    void Reset();
    // Frees the shown panel and clears the holder.
    void Release();
    void DrawDetailInfo();

    BOOL m_bShown;
    // The window that opened the shown panel; 0 when none did.
    CDetailOwnerKey m_ownerKey;
    // What the shown panel was opened with (kind -1 when none is shown).
    int m_nKind;
    RECT m_rcAnchor;
    DWORD m_dwValue;
};

CDetailPanel* GetDetailPanel();
