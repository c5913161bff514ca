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

// The link of every game window: 16 layers and the window's style variant,
// handed to every primitive added to it.
class CMvDrawLink : public CDrawPrimitiveLink
{
public:
    enum { kLayerCount = 16 };

    CMvDrawLink();
    BOOL GetStyleVariant() const override;
    void SetStyleVariant(BYTE variant) override;

private:
    BYTE m_styleVariant;
};

// Render-state operations shared by the primitives (sampler 0, stage 0).
void SetPointOrLinearFilter(CDX3DDevice* device, BOOL linear);
void SetClampAddressing(CDX3DDevice* device);
void SetWrapAddressing(CDX3DDevice* device);
void UseTextureFactor(CDX3DDevice* device, DWORD argb);
void UseDiffuse(CDX3DDevice* device);
void UnbindTextureAndStream(CDX3DDevice* device);
