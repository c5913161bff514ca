// Texture palettes and the device's palette numbers. Direct3D keeps palettes
// of 8-bit paletted textures in numbered device slots; the manager shares a
// fixed number of them among every palette in existence: a palette keeps its
// number while it can, gives it up when it has been bound least recently, is
// uploaded again when it regains one, and everything is renumbered from 0
// after a lost device.
#pragma once

#include <d3d9.h>

#include "engine/device/DeviceMemory.h"

class CDX3DDevice;

struct SDevicePalette
{
    enum EState
    {
        kUploaded = 0,
        kChanged = 1,  // entries waiting for upload
        kInvalid = 2,  // not filled, failed or released
    };
    static constexpr WORD kNoNumber = 0xFFFF;

    SDevicePalette();

    void Release();
    // Only in state 1: records the number and sends the entries; TRUE in state 0.
    BOOL Upload(CDX3DDevice* device, WORD number);
    void SetAllocationByte(int value) { kind = static_cast<BYTE>(value < 1 ? value : 0); }

    CLinkedListItem link;
    LONG refCount;
    WORD number;
    BYTE kind;
    BYTE state;
    PALETTEENTRY entries[256];
};

class CDXPaletteManager : public CDXDeviceMemory
{
public:
    static constexpr UINT kDefaultCapacity = 64;

    explicit CDXPaletteManager(UINT capacity = kDefaultCapacity);
    ~CDXPaletteManager() override;

    void Create(CDX3DDevice* device);

    // A palette with one reference; the caller fills entries and sets state 1
    // (or 2 when filling failed). NULL when none can be made.
    SDevicePalette* AcquirePalette(int kind);
    // Drops one reference; the last one gives the number back (to a waiting
    // palette, else kept for reuse). A palette already at 0 is left alone.
    void ReleasePalette(SDevicePalette* palette);
    // Makes the palette current for drawing, uploading it first when needed.
    // FALSE for a released or invalid palette, a failed upload, a refused
    // SetCurrentTexturePalette, or when no number can be had (it then waits).
    BOOL UsePalette(SDevicePalette* palette, CDX3DDevice* device);

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice*) override { return TRUE; }
    void OnDestroyDevice(CDX3DDevice* device) override { OnLostDevice(device); }

    UINT GetCapacity() const { return m_capacity; }
    UINT GetCount() const { return m_count; }

    enum EList
    {
        kBound,
        kWaiting,
        kNumbered,
        kReleased,
        kListCount
    };
    // The palettes of one list in order (for checks).
    UINT ListPalettes(EList list, SDevicePalette** out, UINT capacity) const;

private:
    CDXPaletteManager(const CDXPaletteManager&) = delete;
    CDXPaletteManager& operator=(const CDXPaletteManager&) = delete;

    static SDevicePalette* FromLink(CLinkedListItem* link);
    SDevicePalette* First(EList list) const;
    void PushBack(EList list, SDevicePalette* palette);
    void PushFront(EList list, SDevicePalette* palette);
    void Delete(SDevicePalette* palette);
    void DeleteList(EList list);
    // A number for a palette that has none: a released palette's (which is
    // freed), else the first numbered palette's, else the least recently
    // bound one's (both then wait); kNoNumber when nobody holds one.
    WORD TakeNumber();

    UINT m_capacity;
    UINT m_count;
    CLinkedListItem m_head[kListCount];
    CLinkedListItem m_tail[kListCount];
};
