#include "engine/texture/PaletteManager.h"

#include <new>
#include <string.h>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"

SDevicePalette::SDevicePalette() : refCount(1), number(kNoNumber), kind(0), state(kInvalid)
{
    memset(entries, 0, sizeof(entries));
}

void SDevicePalette::Release()
{
    if (--refCount < 1)
        state = kInvalid;
}

BOOL SDevicePalette::Upload(CDX3DDevice* device, WORD newNumber)
{
    if (state == kChanged)
    {
        number = newNumber;
        IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
        if (d3d && SUCCEEDED(GetDeviceSeam()->SetPaletteEntries(d3d, newNumber, entries)))
            state = kUploaded;
    }
    return state == kUploaded;
}

CDXPaletteManager::CDXPaletteManager(UINT capacity) : m_capacity(capacity), m_count(0)
{
    for (int i = 0; i < kListCount; ++i)
        CLinkedListItem::LinkSentinels(&m_head[i], &m_tail[i]);
}

CDXPaletteManager::~CDXPaletteManager()
{
    DeleteList(kReleased);
    // Palettes still used by textures are freed with them; only unlink them here.
    for (int i = 0; i < kListCount; ++i)
    {
        while (First(static_cast<EList>(i)))
            First(static_cast<EList>(i))->link.Remove();
        m_head[i].Remove();
        m_tail[i].Remove();
    }
}

void CDXPaletteManager::Create(CDX3DDevice* device)
{
    device->AddDeviceObject(this);
}

SDevicePalette* CDXPaletteManager::FromLink(CLinkedListItem* link)
{
    // The link is the palette's first member.
    return reinterpret_cast<SDevicePalette*>(link);
}

SDevicePalette* CDXPaletteManager::First(EList list) const
{
    CLinkedListItem* next = m_head[list].m_pNext;
    return next == &m_tail[list] ? NULL : FromLink(next);
}

void CDXPaletteManager::PushBack(EList list, SDevicePalette* palette)
{
    palette->link.Remove();
    m_tail[list].InsertBefore(&palette->link);
}

void CDXPaletteManager::PushFront(EList list, SDevicePalette* palette)
{
    palette->link.Remove();
    m_head[list].InsertAfter(&palette->link);
}

void CDXPaletteManager::Delete(SDevicePalette* palette)
{
    palette->link.Remove();
    delete palette;
    --m_count;
}

void CDXPaletteManager::DeleteList(EList list)
{
    while (SDevicePalette* p = First(list))
        Delete(p);
}

UINT CDXPaletteManager::ListPalettes(EList list, SDevicePalette** out, UINT capacity) const
{
    UINT n = 0;
    for (CLinkedListItem* it = m_head[list].m_pNext; it != &m_tail[list]; it = it->m_pNext, ++n)
        if (n < capacity)
            out[n] = FromLink(it);
    return n;
}

SDevicePalette* CDXPaletteManager::AcquirePalette(int kind)
{
    if (SDevicePalette* reused = First(kReleased))
    {
        ++reused->refCount;
        reused->SetAllocationByte(kind);
        PushFront(kNumbered, reused);
        return reused;
    }
    SDevicePalette* palette = new (std::nothrow) SDevicePalette;
    if (palette == NULL)
        return NULL;
    palette->SetAllocationByte(kind);
    if (m_count < m_capacity)
    {
        palette->number = static_cast<WORD>(m_count);
        PushFront(kNumbered, palette);
    }
    else
    {
        PushFront(kWaiting, palette);
    }
    ++m_count;
    return palette;
}

void CDXPaletteManager::ReleasePalette(SDevicePalette* palette)
{
    // A second release of a palette nobody uses would hand its number out twice.
    if (palette == NULL || palette->refCount <= 0)
        return;
    palette->Release();
    if (palette->refCount > 0)
        return;
    palette->link.Remove();
    if (palette->number == SDevicePalette::kNoNumber)
    {
        Delete(palette);
        return;
    }
    if (SDevicePalette* waiting = First(kWaiting))
    {
        waiting->number = palette->number;
        PushBack(kNumbered, waiting);
        Delete(palette);
        return;
    }
    PushBack(kReleased, palette);
}

WORD CDXPaletteManager::TakeNumber()
{
    if (SDevicePalette* released = First(kReleased))
    {
        const WORD number = released->number;
        Delete(released);
        return number;
    }
    if (SDevicePalette* numbered = First(kNumbered))
    {
        const WORD number = numbered->number;
        numbered->number = SDevicePalette::kNoNumber;
        PushBack(kWaiting, numbered);
        return number;
    }
    if (SDevicePalette* oldest = First(kBound))
    {
        const WORD number = oldest->number;
        oldest->number = SDevicePalette::kNoNumber;
        oldest->state = SDevicePalette::kChanged;
        PushBack(kWaiting, oldest);
        return number;
    }
    return SDevicePalette::kNoNumber;
}

BOOL CDXPaletteManager::UsePalette(SDevicePalette* palette, CDX3DDevice* device)
{
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
    if (palette == NULL || d3d == NULL)
        return FALSE;
    if (palette->state == SDevicePalette::kUploaded)
    {
        PushBack(kBound, palette);
        return SUCCEEDED(GetDeviceSeam()->SetCurrentTexturePalette(d3d, palette->number));
    }
    if (palette->state != SDevicePalette::kChanged)
        return FALSE;
    palette->link.Remove();
    WORD number = palette->number;
    if (number == SDevicePalette::kNoNumber)
        number = TakeNumber();
    if (number == SDevicePalette::kNoNumber)
    {
        // Nothing holds a number to give up: it waits for a release.
        PushBack(kWaiting, palette);
        return FALSE;
    }
    if (!palette->Upload(device, number))
    {
        PushBack(kNumbered, palette);
        return FALSE;
    }
    PushBack(kBound, palette);
    return SUCCEEDED(GetDeviceSeam()->SetCurrentTexturePalette(d3d, palette->number));
}

void CDXPaletteManager::OnLostDevice(CDX3DDevice*)
{
    while (SDevicePalette* p = First(kNumbered))
    {
        p->number = SDevicePalette::kNoNumber;
        PushBack(kWaiting, p);
    }
    while (SDevicePalette* p = First(kBound))
    {
        p->number = SDevicePalette::kNoNumber;
        p->state = SDevicePalette::kChanged;
        PushBack(kWaiting, p);
    }
    DeleteList(kReleased);
    UINT next = 0;
    while (next < m_capacity)
    {
        SDevicePalette* p = First(kWaiting);
        if (p == NULL)
            break;
        p->number = static_cast<WORD>(next++);
        PushBack(kNumbered, p);
    }
}
