// Quick slots: an item or skill icon (a still image) with a frame over it,
// a shadow while released and, for items, the stack count. The primitives
// hold one still reference per icon they show and give it back when they
// change or go.
#pragma once

#include "ui/ButtonBrush.h"
#include "ui/FlatTile.h"
#include "ui/StillKey.h"

class CStillCache;

// Fixed quads of a quick-slot primitive: each keeps its place in the vertex
// buffer by its role; a quad whose image is unknown is not written and is
// left out of the draw.
class CSlotQuads
{
public:
    enum { kMaxQuads = 7, kVerticesPerQuad = 4 };

    struct SQuad
    {
        RECT rect;  // screen pixels (floats where centred, rounded down)
        float x0, y0, x1, y1;
        float uv[4];
        IDirect3DTexture9* texture;
        BOOL written;
    };

    CSlotQuads();
    void Clear();
    // From a still of a cache; FALSE (slot left unwritten) when unknown.
    BOOL SetStill(int slot, CStillCache* cache, const SStillKey& key, float x0, float y0, float x1, float y1);
    // From an image of the graphic manager.
    BOOL SetImage(int slot, int image, float x0, float y0, float x1, float y1);
    const SQuad& Get(int slot) const { return m_quads[slot]; }
    BOOL IsWritten(int slot) const { return slot >= 0 && slot < kMaxQuads && m_quads[slot].written; }
    // Writes slots [0, count) into the buffer: with a diffuse colour when
    // diffuse is TRUE (28-byte vertices), else 24-byte vertices.
    void Write(void* bits, int count, BOOL diffuse, DWORD color) const;
    // Draws one written slot from the buffer's first vertex.
    BOOL Draw(int slot, UINT startVertex) const;

private:
    SQuad m_quads[kMaxQuads];
};

// A still's reference held by a quick-slot primitive.
class CHeldStill
{
public:
    CHeldStill();
    ~CHeldStill();
    // Gives the old reference back, then takes one on key (by its cache).
    void Take(const SStillKey* key);
    void GiveBack();
    CStillCache* GetCache() const { return m_pCache; }
    const SStillKey& GetKey() const { return m_key; }
    SIZE GetSize() const;

private:
    CStillCache* m_pCache;
    SStillKey m_key;
    BOOL m_bHeld;
};

// An item icon with its frame and stack count (above 1, at most 999).
class CQuickSlotItemSprite : public CFlatTile
{
public:
    enum { kBufferBytes = 1120, kWrittenBytes = 560, kMaxCount = 999, kMaxDigits = 3 };
    enum { kIconQuad = 0, kFrameQuad = 1, kFirstDigitQuad = 2 };

    CQuickSlotItemSprite();
    ~CQuickSlotItemSprite() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    int Release() override;
    void BuildGeometry(BOOL force) override;

    void SetItem(int frameIndex, int x, int y, const SStillKey* key, int count);
    int GetDigitsDrawn() const { return m_digits; }
    const CSlotQuads& GetQuads() const { return m_quads; }
    CStillCache* GetStillCache() const { return m_icon.GetCache(); }

protected:
    CHeldStill m_icon;
    int m_count;
    int m_digits;
    int m_frameIndex;
    CSlotQuads m_quads;
};

// A skill icon centred on the skill plate, with its frame.
class CQuickSlotSkillSprite : public CFlatTile
{
public:
    enum { kBufferBytes = 672, kWrittenBytes = 336 };
    enum { kPlateQuad = 0, kIconQuad = 1, kFrameQuad = 2 };

    CQuickSlotSkillSprite();
    ~CQuickSlotSkillSprite() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    int Release() override;
    void BuildGeometry(BOOL force) override;

    void SetSkill(int frameIndex, int x, int y, const SStillKey* icon);
    const CSlotQuads& GetQuads() const { return m_quads; }

protected:
    CHeldStill m_plate;
    CHeldStill m_icon;
    int m_frameIndex;
    CSlotQuads m_quads;
};

// The face of a quick-slot still button: the icon with its frame, moved 2
// pixels right and down while pressed, and a shadow while released.
class CQuickSlotStillButtonBrush : public CMvButtonBrush
{
public:
    enum { kQuads = 5, kVertices = kQuads * CSlotQuads::kVerticesPerQuad };
    enum { kIconReleased = 0, kFrameReleased, kIconPressed, kFramePressed, kShadow };

    CQuickSlotStillButtonBrush();
    ~CQuickSlotStillButtonBrush() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;

    void SetStill(int frameIndex, int x, int y, const SStillKey* key, int shadowImage);
    void ReleaseStill() { m_icon.GiveBack(); }
    const CSlotQuads& GetQuads() const { return m_quads; }
    CStillCache* GetStillCache() const { return m_icon.GetCache(); }

protected:
    CHeldStill m_icon;
    int m_frameIndex;
    int m_shadowImage;
    CSlotQuads m_quads;
};

// The face of a quick-slot skill button: the skill plate with the icon
// centred on it and the frame, moved while pressed, a shadow while released.
class CQuickSlotSkillButtonBrush : public CMvButtonBrush
{
public:
    enum { kQuads = 7, kVertices = kQuads * CSlotQuads::kVerticesPerQuad };
    enum { kPlateReleased = 0, kIconReleased, kFrameReleased, kPlatePressed, kIconPressed, kFramePressed, kShadow };

    CQuickSlotSkillButtonBrush();
    ~CQuickSlotSkillButtonBrush() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;

    void SetSkill(int frameIndex, int x, int y, const SStillKey* icon, int shadowImage);
    void ReleaseStills();
    const CSlotQuads& GetQuads() const { return m_quads; }

protected:
    CHeldStill m_plate;
    CHeldStill m_icon;
    int m_frameIndex;
    int m_shadowImage;
    float m_iconRect[4];  // link coordinates
    CSlotQuads m_quads;
};

// The frame drawn over an icon, and the count digits.
int GetQuickSlotFrameImage(int frameIndex);
int GetQuickSlotDigitImage(char digit);
