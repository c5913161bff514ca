// The game's four drawing sets of 2D primitives. It lives with the
// application; the engine start starts it and hands it the settings of its
// first two sets.
#pragma once

#include <d3d9.h>

#include <vector>

#include "engine/device/DeviceMemory.h"

// Image ids: high 16 bits the set index, low 16 bits the image in the set.
inline DWORD MakeImageId(DWORD set, DWORD image) { return (set << 16) | (image & 0xFFFF); }

// One image of a set, as the set's loader stores it (28 bytes).
struct SImageRecord
{
    DWORD texture;  // index into the set's textures
    float uv[4];    // left u, top v, right u, bottom v
    DWORD width;
    DWORD height;
};

// A managed texture of one level, with the uploads of 32- and 16-bit pixels.
class CTextureElement
{
public:
    CTextureElement();
    virtual ~CTextureElement();

    BOOL Create(UINT width, UINT height, D3DFORMAT format);
    BOOL CreateDxt3Copy(const CTextureElement* source);
    IDirect3DSurface9* GetSurface(UINT level) const;
    BOOL LockRect(D3DLOCKED_RECT* out, UINT level, const RECT* rect);
    void UnlockRect(UINT level);
    void ApplyTexture(UINT stage) const;
    void ReleaseTexture();
    // Copies a width x height block of source pixels to dest, clipped to the
    // texture, converting between A8R8G8B8, A4R4G4B4 and A1R5G5B5.
    BOOL Blt(const POINT* dest, const RECT* sourceSize, const void* sourceBits, UINT sourcePitch,
             D3DFORMAT sourceFormat);

    D3DFORMAT GetFormat() const { return m_format; }
    UINT GetWidth() const { return m_width; }
    UINT GetHeight() const { return m_height; }
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }

private:
    D3DFORMAT m_format;
    UINT m_width;
    UINT m_height;
    IDirect3DTexture9* m_pTexture;
};

// A graphic set: a few textures and the table of the images on them.
class CTextureElementArray
{
public:
    CTextureElementArray();
    virtual ~CTextureElementArray();

    virtual BOOL Load();
    virtual void ReleaseAll();
    virtual void ReleaseTextures();
    virtual BOOL Restore();
    virtual BOOL IsRestorable() const;

    BOOL AllocTextures(UINT count);
    BOOL SetTextureElement(UINT index, CTextureElement* element);
    CTextureElement* GetTextureElement(WORD imageIndex) const;
    // The image table; the set's loader fills it.
    void SetRecords(const SImageRecord* records, UINT count);
    const SImageRecord* GetRecord(UINT imageIndex) const;
    UINT GetTextureCount() const { return static_cast<UINT>(m_textures.size()); }
    UINT GetRecordCount() const { return static_cast<UINT>(m_records.size()); }

protected:
    BOOL m_bTexturesAllocated;
    std::vector<CTextureElement*> m_textures;
    std::vector<SImageRecord> m_records;
};

// Turns image ids into textures, texture coordinates and sizes. Constructing
// it makes it the program-wide instance the primitives use.
class CGraphicManager : public CDXDeviceMemory
{
public:
    CGraphicManager();
    ~CGraphicManager() override;

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;
    virtual void ReleaseSetTextures(BOOL onlyRestorable);
    virtual void RestoreSets();

    // Unregistered ids (no such set or image) give NULL or (0, 0).
    const float* GetImageElement(DWORD imageId) const;
    SIZE* GetImageSize(SIZE* out, DWORD imageId) const;
    IDirect3DTexture9* GetImageTexture(DWORD imageId) const;
    IDirect3DTexture9* GetImageTextureAndUV(DWORD imageId, float* uv) const;
    CTextureElement* GetImageTextureElement(DWORD imageId) const;
    const SImageRecord* GetImageRecord(DWORD imageId) const;
    CTextureElement* GetImageElementAndRecord(DWORD imageId, CTextureElement** element,
                                              const SImageRecord** record) const;
    CTextureElementArray* GetSet(DWORD imageId) const;

    BOOL SetSet(UINT index, CTextureElementArray* set);
    BOOL RemoveSet(UINT index);
    void DestroySets();

private:
    std::vector<CTextureElementArray*> m_sets;
};

// The program-wide graphic manager; NULL before one is constructed.
CGraphicManager* GetCurrentGraphicManager();

// Pixel conversions of the uploads.
WORD ConvertA8R8G8B8ToA4R4G4B4(DWORD pixel);
WORD ConvertA8R8G8B8ToA1R5G5B5(DWORD pixel);
DWORD ConvertA4R4G4B4ToA8R8G8B8(WORD pixel);
WORD ConvertA4R4G4B4ToA1R5G5B5(WORD pixel);
DWORD ConvertA1R5G5B5ToA8R8G8B8(WORD pixel);
WORD ConvertA1R5G5B5ToA4R4G4B4(WORD pixel);
// Each channel (a x b) / 255, truncated.
DWORD ModulateColor(DWORD a, DWORD b);

class CDX3DDeviceBase;
// The first texture format the device supports: A8R8G8B8, then A4R4G4B4
// (the 16-bit-first pick the other way round); A1R5G5B5 when neither is.
D3DFORMAT PickTextureFormat32First(const CDX3DDeviceBase* device);
D3DFORMAT PickTextureFormat16First(const CDX3DDeviceBase* device);

// A graphic set of the game: its textures and image records, loaded from one
// packed image file (a compressed data file).
class CMvGraphic : public CTextureElementArray
{
public:
    CMvGraphic();
    ~CMvGraphic() override;

    using CTextureElementArray::Load;
    // Reads the file's records (each texture index moved up by first) and its
    // first count textures into the slots from first on. FALSE for a missing
    // or damaged file, or one with fewer textures than count; the textures
    // stored before a failure stay.
    BOOL Load(LPCSTR path, UINT first, UINT count);
    // Reserves the set's texture slots; TRUE in the base, which has none.
    virtual BOOL PrepareTextures();

    // The texture quality the set loads at (0 best), from the graphics options.
    void SetTextureQuality(int quality) { m_nQuality = quality; }
    int GetTextureQuality() const { return m_nQuality; }

    // The format a texture of a format code takes at a texture quality.
    static D3DFORMAT ChooseFormat(const CDX3DDeviceBase* device, DWORD formatCode, int quality);

private:
    int m_nQuality;
};

// The application's graphic manager: a common set kept for the whole run
// (slot 0) and at most one scene set (start-up 1, main 2, logo 3) at a time.
class CMvGraphicManager : public CGraphicManager
{
public:
    enum { kDrawSetCount = 4 };
    enum
    {
        kSetCommon = 0,
        kSetStartup = 1,
        kSetMain = 2,
        kSetLogo = 3,
        kSetCount = 4,
        kNoSceneSet = 4,
    };

    CMvGraphicManager();
    ~CMvGraphicManager() override;

    // Makes, prepares and loads the common set; FALSE when any step fails.
    BOOL LoadCommonGraphics();
    // Replaces the loaded scene set by the one asked for (1 to 3); any other
    // value only records it. The set in force again does nothing and answers TRUE.
    BOOL SelectSceneSet(int set);
    int GetSceneSet() const { return m_nSceneSet; }
    // Releases every set (exit).
    void Release();
    BOOL IsStarted() const { return m_bStarted; }

    // The settings of one drawing set; those of set 0 start with the
    // texture quality the graphic sets load at.
    void SetDrawSetSettings(int set, int value1, int value2);
    int GetTextureQuality() const { return m_settings[0][0]; }

private:
    BOOL LoadSet(int slot);

    BOOL m_bStarted;
    int m_nSceneSet;
    int m_settings[kDrawSetCount][2];
};
