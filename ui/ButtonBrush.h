// Button brushes: the primitives that paint a button's face. The button puts
// its brush on layer 0 of its draw link and drives the brush's state word;
// the brush turns the word into one of five faces. Every face is built once
// into the brush's vertex range, so hover and press only change where the
// draw starts.
#pragma once

#include "ui/FlatTile.h"
#include "ui/StillKey.h"

class CStillCache;

// Five image ids of the graphic manager, one per face; -1 means none.
struct SButtonImages
{
    enum { kFaceCount = 5 };

    int ids[kFaceCount];

    void FillNone();
    void FillZero();
    void Set(int id);
    void SetAll(int id) { Set(id); }
    // The face is taken modulo 5.
    int Get(int face) const;
    // Face 0's image in group 0 of the button still set; (0, 0) when unknown.
    SIZE* GetSize(SIZE* out) const;
};

// Five image numbers of a still set, one per face, then their groups.
struct SButtonStillImages
{
    enum { kFaceCount = 5 };

    int numbers[kFaceCount];
    int groups[kFaceCount];

    void Zero();
    void SetWithSkin(int group, int number);
    int GetNumber(int face) const { return numbers[Wrap(face)]; }
    int GetGroup(int face) const { return groups[Wrap(face)]; }
    SIZE* GetSizeInSet(SIZE* out, const CStillCache* cache) const;

private:
    static int Wrap(int face) { return ((face % kFaceCount) + kFaceCount) % kFaceCount; }
};

// The default face: a three-part strip (left cap, middle, right cap) per face
// from the common button images.
class CMvButtonBrush : public CFlatTile
{
public:
    // The state word.
    enum
    {
        kFaceBits = 0x0FFFFFFF,  // 0 normal, 1 pressed
        kCheckedBit = 0x10000000,
        kHoverBit = 0x20000000,
        kDisabledBit = 0x80000000,
    };
    enum EFace
    {
        kFaceNormal = 0,
        kFacePressed = 1,
        kFaceHover = 2,
        kFaceDisabled = 3,
        kFaceHighlighted = 4,
        kFaceCount = 5,
    };
    static const DWORD kNormalColor = 0xFFFFFFFF;
    static const DWORD kDisabledColor = 0xFF909090;

    CMvButtonBrush();
    ~CMvButtonBrush() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    // The normal colour only.
    void SetColor(DWORD argb) override;

    void Setup(const RECT* rect);
    void SetColors(DWORD normal, DWORD disabled);
    DWORD GetNormalColor() const { return m_colors[0]; }
    DWORD GetDisabledColor() const { return m_colors[1]; }

    DWORD GetState() const { return m_state; }
    void SetState(DWORD state);
    // The face bits become the face; the flag bits stay.
    void SetFaceIndex(DWORD face) { SetState((m_state & ~kFaceBits) | (face & kFaceBits)); }
    void SetStateBit(DWORD bit, BOOL on) { SetState(on ? (m_state | bit) : (m_state & ~bit)); }
    // Pressed before disabled, disabled before hover, hover before highlighted.
    int GetShownFace() const;
    // Face bits 1 or checked.
    BOOL IsPressed() const { return (m_state & kFaceBits) == 1 || (m_state & kCheckedBit) != 0; }
    BOOL IsDisabled() const { return (m_state & kDisabledBit) != 0; }
    // The face's colour: the disabled colour while disabled.
    DWORD GetFaceColor() const { return IsDisabled() ? m_colors[1] : m_colors[0]; }
    // Vertices of the last build; 0 when nothing was built.
    UINT GetBuiltVertices() const { return m_builtVertices; }

protected:
    // The common frame of every build: FALSE when nothing is to be written,
    // else the range (twice the written size) locked at *bits.
    BOOL BeginBuild(BOOL rebuild, UINT vertices, DWORD fvf, UINT stride, void** bits);
    void EndBuild(UINT vertices);
    // The common frame of every draw: FALSE when nothing can be drawn here.
    BOOL BeginRender(const RECT* linkRect, DWORD fvf, DWORD factor);
    void EndRender();
    // Marks the geometry dirty; the subclasses' setups call it.
    void Touch() { Invalidate(TRUE); }

    DWORD m_state;
    UINT m_builtVertices;
};

class CTextureButtonBrush : public CMvButtonBrush
{
public:
    CTextureButtonBrush();
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    void Setup(const RECT* rect, const SButtonImages* images);
    const SButtonImages& GetImages() const { return m_images; }

protected:
    // The face's image, face 0's when it has none.
    int ImageOfFace(int face) const;
    SButtonImages m_images;
};

class CTextureCacheButtonBrush : public CMvButtonBrush
{
public:
    CTextureCacheButtonBrush();
    ~CTextureCacheButtonBrush() override;
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    void Setup(const RECT* rect, CStillCache* cache, const SButtonStillImages* images);
    void ReleaseImages();

protected:
    // Draws the two triangles of a face from its image in the cache.
    BOOL DrawFace(int face, DWORD factor);

    BOOL m_bAcquired;
    SButtonStillImages m_images;
    CStillCache* m_pCache;
};

// Idle, the face glows: the hover image is added over the normal one with an
// alpha that rises and falls every 720 ms.
class CTextureCacheAnimeButtonBrush : public CTextureCacheButtonBrush
{
public:
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    // The glow's alpha at a millisecond clock value.
    static BYTE GlowAlpha(DWORD timeMs);
};

// A still that sinks onto its shadow when pressed.
class CStillShadowButtonBrush : public CMvButtonBrush
{
public:
    CStillShadowButtonBrush();
    ~CStillShadowButtonBrush() override;
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    void Setup(int x, int y, const SStillKey* still, int shadowImageId);

private:
    void ReleaseStill();

    BOOL m_bAcquired;
    CStillCache* m_pCache;
    int m_shadowImage;
    SStillKey m_still;
};

// A frame still with an icon centred in it, sinking onto a shadow.
class CSkillShadowButtonBrush : public CMvButtonBrush
{
public:
    CSkillShadowButtonBrush();
    ~CSkillShadowButtonBrush() override;
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    void Setup(int x, int y, const SStillKey* icon, int shadowImageId);

private:
    void ReleaseStills();

    BOOL m_bAcquired;
    CStillCache* m_pFrameCache;
    CStillCache* m_pIconCache;
    int m_shadowImage;
    SStillKey m_frame;
    SStillKey m_icon;
    float m_iconRect[4];  // left, top, width, height in link coordinates
};

// A discovery card: rarity frame, picture, kind icon and a number.
class CDiscoverCardButtonBrush : public CMvButtonBrush
{
public:
    enum
    {
        kCardBackImage = 131412,
        kShadowImage = 131413,
        kPictureGroup = 11,
        kMaxNumber = 99,
        kMaxQuads = 11,
    };

    CDiscoverCardButtonBrush();
    ~CDiscoverCardButtonBrush() override;
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    void Setup(int x, int y, int cardId, int number, DWORD digitColor);

    int GetFrameImage() const { return m_frameImage; }
    int GetIconImage() const { return m_iconImage; }
    int GetDigitCount() const { return m_digitCount; }
    BOOL HasPicture() const { return m_pCache != NULL; }

private:
    void ReleasePicture();
    // Writes one pass (d = 0 or 2) at v; returns its quad count.
    int WritePass(struct STexturedVertex* v, const RECT& s, int d, DWORD color, DWORD digitColor, char* digits);

    BOOL m_bAcquired;
    int m_cardId;
    int m_number;
    int m_digitCount;
    int m_frameImage;
    int m_iconImage;
    CStillCache* m_pCache;
    DWORD m_digitColor;
    int m_passQuads;  // quads of one pass in the last build
};

// A nine-piece window frame as a face.
class CButtonWindowBrush : public CMvButtonBrush
{
public:
    CButtonWindowBrush();
    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL rebuild) override;
    void Setup(int width, int height, int frameStyle);

private:
    int m_frameStyle;
};

// The discovery table's rarity and category of a card; FALSE when the
// table has no such discovery.
BOOL LookupDiscoveryCard(int discoveryId, int* rarity, int* category);
