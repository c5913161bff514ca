// The 2D draw layer: everything the window system shows is a primitive held
// in a draw link. A link is a screen rectangle with a scroll offset, a clip
// rectangle and a list of primitives sorted into layers; it draws them in
// list order (layer 0 first) inside its own device scene and viewport, and
// hit-tests them topmost first. Geometry is built lazily: setters only mark a
// primitive dirty and the link rebuilds it before the frame is drawn.
#pragma once

#include <d3d9.h>

class CDX3DDevice;
class CPtrList;
class CSprite;
class CFlatTile;

// Flag bits of a primitive.
enum EDrawPrimitiveFlag
{
    DPF_VISIBLE = 0x0001,
    DPF_HITTESTABLE = 0x0002,
    DPF_AUTOSIZE = 0x0004,      // takes the link's size when the link is resized
    DPF_FOLLOWOFFSET = 0x0008,  // keeps its place on screen when the link scrolls
    DPF_SCALED = 0x0010,        // drawn at another size than its image: linear filtering
    DPF_HIGHLIGHT = 0x0020,     // kept for the owners
    DPF_DRAWN = 0x1000,         // drawn in the link's last Draw
    DPF_DIRTY = 0x2000,         // vertex data must be rebuilt
};

// Pre-transformed screen vertices of the layer.
const DWORD kFvfColorVertex = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;                   // 20 bytes
const DWORD kFvfTexturedVertex = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 28 bytes
const DWORD kFvfTintedVertex = D3DFVF_XYZRHW | D3DFVF_TEX1;                     // 24 bytes

struct SColorVertex
{
    float x, y, z, rhw;
    DWORD color;
};

struct STexturedVertex
{
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};

struct STintedVertex
{
    float x, y, z, rhw;
    float u, v;
};

// The small vertex buffer every drawable primitive owns, created once and
// rewritten in place.
struct CDynamicVertexBuffer
{
    enum { kNoBuffer = 0x7FFFFFFF };

    CDynamicVertexBuffer();

    // Creates the buffer when there is none (dynamic default pool, else
    // managed); *out receives the buffer, NULL when it could not be made.
    void Create(void** out, UINT bytes, DWORD fvf, UINT stride);
    BOOL Lock(void** out, UINT bytes);
    void Unlock();
    UINT GetStartVertex() const { return stride ? lockOffset / stride : 0; }
    BOOL SetStreamSource(UINT stream) const;
    void Release();
    BOOL HasBuffer() const { return buffer != NULL; }

    int state;
    UINT stride;
    UINT lockOffset;
    UINT lockSize;
    UINT capacity;
    UINT current;
    IDirect3DVertexBuffer9* buffer;
};

class CDrawPrimitiveLink;

class CDrawPrimitive
{
public:
    CDrawPrimitive();
    virtual ~CDrawPrimitive();

    virtual int Unlink();
    // linkRect: the link's rectangle on screen; viewRect: its visible content.
    virtual BOOL Render(const RECT* linkRect, const RECT* viewRect);
    virtual int Release();
    virtual void ReleaseDeviceData();
    virtual void Hook(DWORD a, DWORD b);
    virtual void BuildGeometry(BOOL force);
    // pt in content coordinates.
    virtual BOOL HitTest(const POINT* pt);
    virtual void SetRect(const RECT* rect);
    virtual void SetRectXYWH(int x, int y, int w, int h);
    virtual void MoveToPoint(const POINT* pt);
    virtual void MoveTo(int x, int y);
    virtual void MoveBy(int dx, int dy);
    virtual void MoveByPoint(const POINT* pt);
    virtual void SetSize(int w, int h);
    virtual void SetRotation(float angle, float pivotX, float pivotY);
    virtual void Invalidate();
    virtual DWORD GetColor() const;
    virtual void SetCornerColors(const DWORD colors[4]);
    virtual void SetColor(DWORD argb);
    virtual void SetAlpha(BYTE alpha);
    virtual BOOL GetStyleVariant() const;
    virtual void SetStyleVariant(BYTE variant);

    // The rectangle, on screen when the primitive is in a link.
    void GetRect(RECT* out) const;
    const RECT& GetContentRect() const { return m_rect; }
    // Alpha blending on with the primitive's own blend factors.
    void ApplyBlend(CDX3DDevice* device) const;

    void SetFlag(WORD flag, BOOL on);
    BOOL HasFlags(WORD mask) const { return (m_flags & mask) != 0; }
    WORD GetFlags() const { return m_flags; }
    void SetVisible(BOOL on) { SetFlag(DPF_VISIBLE, on); }
    void SetHitTestable(BOOL on) { SetFlag(DPF_HITTESTABLE, on); }
    void SetAutoSize(BOOL on) { SetFlag(DPF_AUTOSIZE, on); }
    void SetFollowOffset(BOOL on) { SetFlag(DPF_FOLLOWOFFSET, on); }
    void SetScaled(BOOL on) { SetFlag(DPF_SCALED, on); }
    void SetHighlight(BOOL on) { SetFlag(DPF_HIGHLIGHT, on); }
    void Invalidate(BOOL dirty) { SetFlag(DPF_DIRTY, dirty); }
    BOOL IsVisible() const { return HasFlags(DPF_VISIBLE); }
    BOOL IsHitTestable() const { return HasFlags(DPF_HITTESTABLE); }
    BOOL IsAutoSize() const { return HasFlags(DPF_AUTOSIZE); }
    BOOL IsFollowOffset() const { return HasFlags(DPF_FOLLOWOFFSET); }
    BOOL IsHighlighted() const { return HasFlags(DPF_HIGHLIGHT); }
    BOOL WasDrawn() const { return HasFlags(DPF_DRAWN); }
    BOOL IsDirty() const { return HasFlags(DPF_DIRTY); }

    void AddRef() { ++m_refCount; }
    WORD GetRefCount() const { return m_refCount; }
    DWORD GetId() const { return m_id; }
    void SetId(DWORD id) { m_id = id; }
    DWORD GetUserValue() const { return m_user; }
    void SetUserValue(DWORD value) { m_user = value; }
    void SetBlend(WORD src, WORD dest)
    {
        m_srcBlend = src;
        m_destBlend = dest;
    }
    CDrawPrimitiveLink* GetOwner() const { return m_pOwner; }

protected:
    friend class CDrawPrimitiveLink;

    WORD m_refCount;
    WORD m_flags;
    RECT m_rect;
    DWORD m_id;
    DWORD m_user;
    WORD m_srcBlend;
    WORD m_destBlend;
    CDrawPrimitive* m_pPrev;
    CDrawPrimitive* m_pNext;
    CDrawPrimitiveLink* m_pOwner;
    DWORD m_rotationOn;
    float m_angle;
    float m_pivotX;
    float m_pivotY;
    DWORD m_changeMark;
};

class CDrawPrimitiveLink
{
public:
    explicit CDrawPrimitiveLink(UINT layers);
    virtual ~CDrawPrimitiveLink();

    virtual void AllocLayers();
    virtual void Release();
    virtual void ReleaseDeviceData();
    virtual void RemoveAll(BOOL release);
    virtual int Remove(CDrawPrimitive* p, BOOL release);
    virtual void RemoveById(DWORD id, BOOL release);
    virtual void RemoveByMask(DWORD mask, BOOL release);
    virtual void AddPrimitive(CDrawPrimitive* p, UINT layer);
    virtual void SetRenderState();
    virtual void Draw();
    virtual void DeviceReset(BOOL force);
    virtual BOOL GetStyleVariant() const;
    virtual void SetStyleVariant(BYTE variant);

    // The link takes the new primitive's reference; positions are content
    // coordinates.
    CSprite* AddSprite(int imageId, int x, int y, UINT layer, DWORD argb);
    CSprite* AddSpriteRect(int imageId, const POINT* pos, UINT layer, DWORD argb);
    CFlatTile* AddTile(const RECT* rect, UINT layer, DWORD argb);
    CFlatTile* AddTileXYWH(int x, int y, int w, int h, UINT layer, DWORD argb);

    // pt in client coordinates; NULL when nothing drawn there.
    CDrawPrimitive* HitTest(const POINT* pt) const;
    CDrawPrimitive* HitTestScreen(const POINT* pt) const;
    CDrawPrimitive* FindPrimitive(DWORD id) const;
    int CollectByMask(CPtrList* out, DWORD mask) const;
    // Bounding rectangle of all primitives, in client coordinates.
    RECT* GetContentRect(RECT* out) const;

    void SetRect(const RECT* rect);
    void GetRect(RECT* out) const { *out = m_rect; }
    const RECT& GetRect() const { return m_rect; }
    void SetOffset(const POINT* offset);
    void SetOffsetXY(int x, int y);
    POINT GetOffset() const { return m_offset; }
    // The view rectangle: the visible part of the contents.
    void GetScreenRect(RECT* out) const;
    void SetClipRect(const RECT* clip);
    const RECT& GetClipRect() const { return m_clip; }

    void OffsetToScreen(RECT* rect) const;
    void ContentToScreen(POINT* pt) const;
    void ClientToContent(POINT* pt) const;
    void ClientToContentRect(RECT* rect) const;
    void ScreenToClient(POINT* pt) const;
    void ScreenToClientRect(RECT* rect) const;
    void InvalidateAll();

    void AddRef() { ++m_refCount; }
    UINT GetPrimitiveCount() const { return m_count; }
    UINT GetLayerCount() const { return m_layerCount; }
    BOOL IsLayerHead(const CDrawPrimitive* p) const;
    // List walk for owners (layer heads skipped); NULL past the end.
    CDrawPrimitive* GetFirst() const;
    CDrawPrimitive* GetNext(const CDrawPrimitive* p) const;

protected:
    UINT m_refCount;
    UINT m_count;
    UINT m_layerCount;
    RECT m_clip;
    RECT m_rect;
    POINT m_offset;
    CDrawPrimitive* m_pHeads;
    CDrawPrimitive m_end;
};

class CImageFont;
class CFrameSprite;
class CGold8Poly;
class CGold6Poly;
class CNumPoly8;
class CNumPoly6;
class CPrice;
class CStillSprite;
class CWindowBrush;
class CSideMenuWindowBrush;
class CBarQuantity;
class CWindowVerticalLine;
class CWindowHorizntalLine;
class CWindowBlueLine;
class CMvLineSprite;
class CEventSentenceBack;
class CIndexBack;
class CMvBar;
class CMvSailorBar;
class CMvSailorBarEx;
class CMvLassitudeBar;
class CMvActBar;
class CMvCargoBar;
class CMvRateBar;
class CMvPointBar;
struct CBarInfo;
struct SSailorBarValues;
struct SActBarValues;
struct SCargoBarValues;
struct SLassitudeBarValues;
struct SRateBarValues;
struct SPointBarValues;
struct SStillKey;

// One heading plate of a row of index labels.
struct SIndexLabelItem
{
    int x;
    int y;
    int messageId;    // caption
    int primitiveId;  // given to the plate and its caption
};

// The link of every game window: 16 layers and the window's style variant,
// handed to every primitive added to it.
//
// The Add operations are the one way interface code puts a primitive into a
// link: each makes one primitive of a fixed class, gives the link its
// reference, inserts it at the layer, initialises it and returns it. The
// returned pointer is borrowed: it stays valid while the link holds the
// primitive. A line spacing below 0 gives 16-pixel lines, n >= 0 16 + n.
// Still-image records are `SStillKey`s (cache, set, image).
class CMvDrawLink : public CDrawPrimitiveLink
{
public:
    enum { kLayerCount = 16, kIndexLabelHeight = 20 };

    CMvDrawLink();
    BOOL GetStyleVariant() const override;
    void SetStyleVariant(BYTE variant) override;

    // Text.
    CImageFont* AddText(LPCWSTR text, int x, int y, UINT layer, DWORD argb, int lineSpacing);
    CImageFont* AddTextAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, int lineSpacing);
    CImageFont* AddTextShadow(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD shadow, int lineSpacing);
    CImageFont* AddTextShadowAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, DWORD shadow, int lineSpacing);
    CImageFont* AddTextOutlined(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD outline, int lineSpacing);
    CImageFont* AddTextOutlinedAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, DWORD outline, int lineSpacing);
    // Anchored at the text's bottom-right corner.
    CImageFont* AddTextBottomRight(LPCWSTR text, int x, int y, UINT layer, DWORD argb, int lineSpacing);
    CImageFont* AddTextBottomRightAt(LPCWSTR text, POINT pos, UINT layer, DWORD argb, int lineSpacing);
    CImageFont* AddTextShadowBottomRight(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD shadow,
                                         int lineSpacing);
    CImageFont* AddTextOutlinedBottomRight(LPCWSTR text, int x, int y, UINT layer, DWORD argb, DWORD outline,
                                           int lineSpacing);
    CImageFont* AddTextSizedAt(LPCWSTR text, POINT pos, UINT layer, const SIZE* glyphSize, DWORD argb,
                               int lineSpacing);
    // Wrapped at the box width and cut at its height.
    CImageFont* AddTextWrapped(LPCWSTR text, int x, int y, UINT layer, const SIZE* box, DWORD argb, int lineSpacing);
    CImageFont* AddMessageText(UINT messageId, int x, int y, UINT layer, DWORD argb, int lineSpacing);

    // Figures. The plain forms without "Left" or "Box" end at x.
    CFrameSprite* AddFrameSprite(int imageId, int x, int y, UINT layer, DWORD argb, DWORD frame);
    CBarQuantity* AddBarQuantity(int baseImage, int quantity, int x, int y, UINT layer, DWORD argb);
    CGold8Poly* AddGoldNumberXY(int value, int x, int y, UINT layer, DWORD argb);
    CGold8Poly* AddGoldNumber(int value, POINT pos, UINT layer, DWORD argb);
    CGold8Poly* AddGoldNumberBox(int value, int x, int y, UINT layer, DWORD argb, DWORD outline);
    CGold8Poly* AddGoldThousands(int value, int x, int y, UINT layer, DWORD argb);
    CGold8Poly* AddGoldThousandsAt(int value, POINT pos, UINT layer, DWORD argb);
    CGold8Poly* AddGoldMillions(int value, int x, int y, UINT layer, DWORD argb);
    CGold8Poly* AddGoldMillionsAt(int value, POINT pos, UINT layer, DWORD argb);
    CNumPoly8* AddNumberLeft(UINT value, int x, int y, UINT layer, DWORD argb);
    CNumPoly8* AddNumberLeftAt(UINT value, POINT pos, UINT layer, DWORD argb);
    CNumPoly8* AddNumber(UINT value, int x, int y, UINT layer, DWORD argb);
    CNumPoly8* AddNumberAt(UINT value, POINT pos, UINT layer, DWORD argb);
    CNumPoly6* AddSmallNumberLeft(UINT value, int x, int y, UINT layer, DWORD argb);
    CNumPoly6* AddSmallNumber(UINT value, int x, int y, UINT layer, DWORD argb);
    CGold6Poly* AddSmallGoldNumber(int value, int x, int y, UINT layer, DWORD argb);
    CPrice* AddPriceAt(UINT value, POINT pos, UINT layer, DWORD argb);

    // Gauges, handed the caller's record unchanged.
    CMvBar* AddBar(const CBarInfo* values, UINT layer);
    CMvSailorBar* AddSailorBar(const SSailorBarValues* values, UINT layer);
    CMvSailorBarEx* AddSailorBarEx(const SSailorBarValues* values, UINT layer);
    CMvLassitudeBar* AddLassitudeBar(const SLassitudeBarValues* values, UINT layer);
    CMvActBar* AddActBar(const SActBarValues* values, UINT layer);
    CMvCargoBar* AddCargoBar(const SCargoBarValues* values, UINT layer);
    CMvRateBar* AddRateBar(const SRateBarValues* values, UINT layer);
    CMvPointBar* AddPointBar(const SPointBarValues* values, UINT layer);

    // Still images; a non-zero angle turns the sprite about its centre moved
    // by (cx, cy).
    CStillSprite* AddStillSprite(int cache, int set, int image, int x, int y, UINT layer, DWORD argb, float angle,
                                 int cx, int cy);
    CStillSprite* AddStillSpritePt(int cache, int set, int image, const POINT* pos, UINT layer, DWORD argb,
                                   float angle, int cx, int cy);
    CStillSprite* AddStillSpriteEx(int cache, int set, int image, const RECT* rect, UINT layer, DWORD argb,
                                   float angle, int cx, int cy);
    CStillSprite* AddStillSpriteAt(const SStillKey* still, int x, int y, UINT layer, DWORD argb, float angle, int cx,
                                   int cy);
    CStillSprite* AddStillSpritePtAt(const SStillKey* still, const POINT* pos, UINT layer, DWORD argb, float angle,
                                     int cx, int cy);
    CStillSprite* AddStillSpriteExAt(const SStillKey* still, const RECT* rect, UINT layer, DWORD argb, float angle,
                                     int cx, int cy);
    CStillSprite* AddStillSpriteSimple(int x, int y, UINT layer, DWORD argb);
    CStillSprite* AddStillSpriteSimpleAt(POINT pos, UINT layer, DWORD argb);
    // An image of the key-addressed still cache, its bytes taken from the key.
    CStillSprite* AddStillSpriteKeyed(const BYTE* key, UINT keyLength, int image, int x, int y, UINT layer,
                                      DWORD argb);
    // count images side by side with a caption centred over the row; the
    // first sprite, NULL when the cache is not open or count < 1.
    CStillSprite* AddStillSpriteRow(int cache, int set, int firstImage, int count, LPCWSTR caption, int x, int y,
                                    UINT layer, DWORD id, DWORD argb, DWORD captionArgb, int captionDx,
                                    int captionDy);

    // Lines, plates and brushes.
    CWindowVerticalLine* AddVerticalLine(int x, int y, int width, int height, UINT layer, DWORD argb);
    CWindowHorizntalLine* AddHorizontalLine(int x, int y, int width, int height, UINT layer, DWORD argb);
    CWindowBlueLine* AddBlueLine(int x, int y, int width, int height, UINT layer, DWORD argb);
    CWindowBlueLine* AddBlueLineRect(const RECT* rect, UINT layer, DWORD argb);
    CMvLineSprite* AddLineSprite(int x1, int y1, int x2, int y2, int thickness, UINT layer, DWORD argb);
    CEventSentenceBack* AddEventSentenceBackRect(const RECT* rect, UINT layer, DWORD argb);
    CWindowBrush* AddWindowBrush(int style, int x, int y, int width, int height, UINT layer, DWORD argb, WORD unused);
    CWindowBrush* AddWindowBrushRect(int style, const RECT* rect, UINT layer, DWORD argb, WORD unused);
    CSideMenuWindowBrush* AddSideMenuBrush(int style, int x, int y, int width, int height, UINT layer, DWORD argb,
                                           WORD unused);
    CIndexBack* AddIndexBack(int x, int y, int width, int height, UINT layer, DWORD argb);
    CIndexBack* AddIndexBackRect(const RECT* rect, UINT layer, DWORD argb);
    // A heading plate with its caption centred on it; returns the plate.
    CIndexBack* AddIndexLabel(int x, int y, int width, int height, UINT layer, UINT messageId, int padding, DWORD id,
                              DWORD argb, WORD unused);
    CIndexBack* AddIndexLabelRect(const RECT* rect, UINT layer, UINT messageId, int padding, DWORD id, DWORD argb,
                                  WORD unused);
    // One plate per item, all as wide as the widest caption plus twice the
    // padding (at least minWidth) and 20 high; returns that width.
    int AddIndexLabels(const SIndexLabelItem* items, int count, int minWidth, UINT layer, int padding, WORD unused);
    static int MeasureIndexLabels(const SIndexLabelItem* items, int count, int minWidth, int padding);

private:
    // Steps shared by every Add: one reference more, then into the layer.
    template <class T>
    T* Insert(T* primitive, UINT layer)
    {
        primitive->AddRef();
        AddPrimitive(primitive, layer);
        return primitive;
    }
    enum { kEffectNone = 0, kEffectShadow = 1, kEffectOutline = 2 };
    CImageFont* AddTextAnchored(LPCWSTR text, int x, int y, UINT layer, DWORD argb, int effect, DWORD effectArgb,
                                int lineSpacing, BOOL bottomRight);

    BYTE m_styleVariant;
};

// Render-state operations shared by the primitives (sampler 0, stage 0).
void SetPointOrLinearFilter(CDX3DDevice* device, BOOL linear);
void SetClampAddressing(CDX3DDevice* device);
void SetWrapAddressing(CDX3DDevice* device);
void UseTextureFactor(CDX3DDevice* device, DWORD argb);
void UseDiffuse(CDX3DDevice* device);
void UnbindTextureAndStream(CDX3DDevice* device);
