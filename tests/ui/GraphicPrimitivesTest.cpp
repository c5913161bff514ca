// The graphic manager's tables, the pixel conversions and uploads, and the
// tiles, sprites, brushes and figures drawn from a set built in the test.
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/FigurePoly.h"
#include "ui/FlatTile.h"
#include "ui/WindowBrush.h"
#include "ui/command/StyleVariantMap.h"

namespace
{
typedef CDrawTest PrimitivesTest;

class CRecordSet : public CTextureElementArray
{
public:
    explicit CRecordSet(UINT records)
    {
        std::vector<SImageRecord> table(records);
        for (UINT i = 0; i < records; ++i)
            table[i] = {0, {0, 0, 1, 1}, i + 1, 2 * i + 1};
        SetRecords(table.data(), records);
    }
};
}

TEST(GraphicManagerTable, IdsNameSetAndImage)
{
    CGraphicManager manager;
    CRecordSet* five = new CRecordSet(5);
    ASSERT_TRUE(manager.SetSet(1, five));
    CRecordSet spare(9);
    EXPECT_FALSE(manager.SetSet(1, &spare)) << "an occupied slot keeps its set";
    SIZE size;
    const struct
    {
        DWORD id;
        LONG width;
        LONG height;
    } rows[] = {
        {0x00010004, 5, 9},  // image 4 of set 1
        {0x00010005, 0, 0},  // set 1 has only 5 records
        {0x00000004, 0, 0},  // set 0 empty
        {0x00070000, 0, 0},  // beyond the sets
    };
    for (const auto& row : rows)
    {
        manager.GetImageSize(&size, row.id);
        EXPECT_EQ(row.width, size.cx) << std::hex << row.id;
        EXPECT_EQ(row.height, size.cy) << std::hex << row.id;
        EXPECT_EQ(row.width != 0, manager.GetImageElement(row.id) != NULL) << std::hex << row.id;
    }
    EXPECT_EQ(nullptr, manager.GetImageTexture(0x00010004)) << "no texture element";
    EXPECT_TRUE(manager.RemoveSet(1));
    EXPECT_FALSE(manager.RemoveSet(1));
    delete five;  // removing does not delete
    manager.SetSet(1, new CRecordSet(1));
    manager.DestroySets();
}

TEST(GraphicManagerTable, PixelConversions)
{
    EXPECT_EQ(0xFF000000u, ConvertA1R5G5B5ToA8R8G8B8(0x8000));
    EXPECT_EQ(0xF000, ConvertA1R5G5B5ToA4R4G4B4(0x8000));
    EXPECT_EQ(0x8000, ConvertA8R8G8B8ToA1R5G5B5(0x01000000)) << "alpha 1 sets the alpha bit";
    EXPECT_EQ(0x0000, ConvertA8R8G8B8ToA1R5G5B5(0x00FFFFFF) & 0x8000);
    EXPECT_EQ(0xF84C, ConvertA8R8G8B8ToA4R4G4B4(0xFF8F4FCF));
    EXPECT_EQ(0x10203040u, ConvertA4R4G4B4ToA8R8G8B8(0x1234));
    EXPECT_EQ(0x8000 | (0x2 << 11) | (0x3 << 6) | (0x4 << 1), ConvertA4R4G4B4ToA1R5G5B5(0x1234));
    EXPECT_EQ(0xFFF8F8F8u, ConvertA1R5G5B5ToA8R8G8B8(0xFFFF));
    EXPECT_EQ(0x7C00 | 0x8000, ConvertA8R8G8B8ToA1R5G5B5(0xFFFF0000));
    EXPECT_EQ(0x7F7F7F7Fu, ModulateColor(0xFFFFFFFF, 0x7F7F7F7F));
}

TEST_F(PrimitivesTest, BltClipsAndConvertsEveryPair)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    // A 4 x 4 source whose pixel (x, y) is numbered; (-2, -2) puts its
    // bottom-right 2 x 2 at the texture's top-left corner.
    DWORD source[16];
    for (int i = 0; i < 16; ++i)
        source[i] = 0xFF000000 | (i * 0x10) << 16;
    const POINT dest = {-2, -2};
    const RECT size = {0, 0, 4, 4};
    CTextureElement element;
    ASSERT_TRUE(element.Create(4, 4, D3DFMT_A8R8G8B8));
    ASSERT_TRUE(element.Blt(&dest, &size, source, 16, D3DFMT_A8R8G8B8));
    D3DLOCKED_RECT locked;
    ASSERT_TRUE(element.LockRect(&locked, 0, NULL));
    const DWORD* row0 = static_cast<const DWORD*>(locked.pBits);
    const DWORD* row1 = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + locked.Pitch);
    EXPECT_EQ(source[10], row0[0]);
    EXPECT_EQ(source[11], row0[1]);
    EXPECT_EQ(source[14], row1[0]);
    EXPECT_EQ(source[15], row1[1]);
    element.UnlockRect(0);

    // Every pair of formats converts one opaque red pixel to opaque red.
    const DWORD red32 = 0xFFFF0000;
    const WORD red4444 = 0xFF00, red1555 = 0xFC00;
    for (D3DFORMAT from : formats)
        for (D3DFORMAT to : formats)
        {
            CTextureElement target;
            if (!target.Create(1, 1, to))
                continue;  // a format the device lacks
            const void* bits = from == D3DFMT_A8R8G8B8 ? static_cast<const void*>(&red32)
                               : from == D3DFMT_A4R4G4B4 ? static_cast<const void*>(&red4444)
                                                         : static_cast<const void*>(&red1555);
            const POINT origin = {0, 0};
            const RECT one = {0, 0, 1, 1};
            target.Blt(&origin, &one, bits, 4, from);
            ASSERT_TRUE(target.LockRect(&locked, 0, NULL));
            DWORD got = 0;
            if (to == D3DFMT_A8R8G8B8)
                got = *static_cast<DWORD*>(locked.pBits);
            else if (to == D3DFMT_A4R4G4B4)
                got = ConvertA4R4G4B4ToA8R8G8B8(*static_cast<WORD*>(locked.pBits));
            else
                got = ConvertA1R5G5B5ToA8R8G8B8(*static_cast<WORD*>(locked.pBits));
            target.UnlockRect(0);
            EXPECT_EQ(0xF0u, got >> 24 & 0xF0) << from << " -> " << to;
            EXPECT_EQ(0xF0u, got >> 16 & 0xF0) << from << " -> " << to;
            EXPECT_EQ(0u, got & 0xFFFF) << from << " -> " << to;
        }
}

TEST_F(PrimitivesTest, TileAlphaAndSpriteFiltering)
{
    m_graphics.SetImageColor(1, TC_RED);
    Install();
    CFlatTile tile;
    tile.SetColor(0xFFFF0000);
    tile.SetAlpha(0x80);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(0x80FF0000u, tile.GetCornerColor(corner));

    CMvDrawLink link;
    const RECT area = {0, 0, 200, 200};
    link.SetRect(&area);
    CSprite* sprite = link.AddSprite(1, 10, 10, 0, 0xFFFFFFFF);
    std::vector<DWORD> px = Draw(link);
    DWORD filter = 0;
    m_device->GetD3DDevice()->GetSamplerState(0, D3DSAMP_MAGFILTER, &filter);
    EXPECT_EQ(static_cast<DWORD>(D3DTEXF_POINT), filter) << "natural size";
    EXPECT_TRUE(IsNear(0xFFFF0000, At(px, 13, 13)));

    sprite->SetSize(16, 16);
    px = Draw(link);
    m_device->GetD3DDevice()->GetSamplerState(0, D3DSAMP_MAGFILTER, &filter);
    EXPECT_EQ(static_cast<DWORD>(D3DTEXF_LINEAR), filter) << "scaled";
    EXPECT_TRUE(IsNear(0xFFFF0000, At(px, 24, 24)));

    // An image the manager does not know: no rectangle, no draw.
    CSprite* unknown = link.AddSprite(5000, 50, 50, 0, 0xFFFFFFFF);
    unknown->SetImageRect(5000, 50, 50, 8, 8, 0xFFFFFFFF);
    px = Draw(link);
    EXPECT_FALSE(unknown->WasDrawn());
    EXPECT_EQ(0xFF000000u, At(px, 53, 53));
    link.RemoveAll(TRUE);
}

TEST_F(PrimitivesTest, WindowBrushPiecesAndStyles)
{
    // Style 8: pieces 1082..1090 of 20 pixels; corners red, edges green, centre blue.
    for (int piece : {0, 2, 6, 8})
        m_graphics.SetImageColor(1082 + piece, TC_RED);
    for (int piece : {1, 3, 5, 7})
        m_graphics.SetImageColor(1082 + piece, TC_GREEN);
    m_graphics.SetImageColor(1086, TC_BLUE);
    Install();

    CMvDrawLink link;
    const RECT area = {10, 10, 210, 210};
    link.SetRect(&area);
    CWindowBrush* brush = new CWindowBrush;
    brush->AddRef();
    link.AddPrimitive(brush, 0);
    brush->SetAutoSize(FALSE);
    brush->SetStyle(8, 0, 0, 100, 60, 0xFFFFFFFF);
    std::vector<DWORD> px = Draw(link);
    const struct
    {
        int x, y;
        DWORD color;
    } cells[] = {
        {10, 10, 0xFFFF0000},  {29, 29, 0xFFFF0000},  {30, 10, 0xFF00FF00}, {89, 29, 0xFF00FF00},
        {90, 10, 0xFFFF0000},  {109, 29, 0xFFFF0000}, {10, 30, 0xFF00FF00}, {29, 49, 0xFF00FF00},
        {30, 30, 0xFF0000FF},  {89, 49, 0xFF0000FF},  {10, 50, 0xFFFF0000}, {109, 69, 0xFFFF0000},
        {110, 40, 0xFF000000}, {50, 70, 0xFF000000},
    };
    for (const auto& c : cells)
        EXPECT_TRUE(IsNear(c.color, At(px, c.x, c.y), 24)) << c.x << "," << c.y << " " << std::hex << At(px, c.x, c.y);

    // Legacy look: style 0 becomes 24.
    CMvDrawLink legacy;
    legacy.SetStyleVariant(1);
    CWindowBrush* old = AddWindowBrush(&legacy, 0, 0, 0, 50, 50, 0, 0xFFFFFFFF);
    EXPECT_EQ(24, old->GetStyle());
    DWORD first = 0;
    float size = 0;
    ASSERT_TRUE(CWindowBrush::GetStyleInfo(24, &first, &size));
    EXPECT_EQ(183u, first);
    EXPECT_EQ(15.0f, size);

    // Styles outside 0..31 draw nothing.
    CWindowBrush* bad = AddWindowBrush(&link, 40, 120, 120, 30, 30, 1, 0xFFFFFFFF);
    bad->SetAutoSize(FALSE);
    px = Draw(link);
    EXPECT_FALSE(bad->WasDrawn());
    EXPECT_EQ(0xFF000000u, At(px, 140, 140));
    link.RemoveAll(TRUE);
    legacy.RemoveAll(TRUE);
}

TEST(StyleVariantMappers, TableOfCases)
{
    const struct
    {
        int (*map)(BYTE, int);
        BYTE variant;
        int value;
        int expected;
    } rows[] = {
        {MapFrameStyle, 1, 0, 24},         {MapFrameStyle, 1, 8, 25},          {MapFrameStyle, 1, 4, 4},
        {MapFrameStyle, 0, 0, 0},          {MapFrameStyle, 2, 0, 0},           {MapSkinImage, 1, 37, 4063},
        {MapButtonSkinImage, 1, 712, 148}, {MapScrollBarImage, 1, 856, 160},   {MapScrollBarImage, 1, 857, 857},
        {MapScrollThumbImage, 1, 864, 161}, {MapCommandButtonBackImage, 1, 130, -1},
        {MapCommandButtonBackImage, 0, 130, 130}, {MapSelectWordImage, 1, 26, 173},
        {MapSelectWordFrameImage, 1, 27, 174}, {MapPlateImage, 1, 137, 137}, {MapVerticalLineImage, 1, 91, 145},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, row.map(row.variant, row.value)) << row.value;
}

TEST_F(PrimitivesTest, FigureRectanglesTextsAndGlyphCounts)
{
    CGold8Poly gold;
    gold.SetValue(1234, 10, 20, 0xFFFFFFFF);
    RECT r;
    gold.GetRect(&r);
    EXPECT_EQ(10, r.left);
    EXPECT_EQ(20, r.top);
    EXPECT_EQ(46, r.right);
    EXPECT_EQ(36, r.bottom);
    gold.SetValueBottomRight(1234, 100, 50, 0xFFFFFFFF);
    gold.GetRect(&r);
    EXPECT_EQ(64, r.left);
    EXPECT_EQ(34, r.top);
    EXPECT_EQ(100, r.right);
    EXPECT_EQ(50, r.bottom);

    gold.SetValueOutline(12345, 0, 0, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ("12,345", gold.GetText());
    CGold8Poly five;
    five.SetValueOutline(-1500, 0, 0, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ("-1,500", five.GetText());
    CGold8Poly outline;
    outline.SetValueOutline(1234, 0, 0, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(45u, outline.GetGlyphCount()) << "five characters, nine passes";
    CGold8Poly shadow;
    shadow.SetValueShadow(1234, 0, 0, 0xFFFFFFFF, 0xFF000000);
    EXPECT_EQ(10u, shadow.GetGlyphCount());
    CGold8Poly thousands;
    thousands.SetThousands(0, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ("0", thousands.GetText());
    thousands.SetThousands(25, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ("25,000", thousands.GetText());

    const struct
    {
        UINT value;
        const char* text;
    } prices[] = {{99999, "99,999"},        {100000, "S100"}, {1234567, "S1,234"},
                  {10000000, "G10"},         {12345678, "G12"}, {4000000000u, "GGG"}};
    for (const auto& p : prices)
        EXPECT_EQ(p.text, CPrice::FormatPrice(p.value)) << p.value;

    CNumPoly8 number;
    number.SetValue(4294967295u, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(10u, number.GetDigitCount());
}

TEST_F(PrimitivesTest, FiguresDrawTheirGlyphsAndOnlyTheQuadsWritten)
{
    m_graphics.SetImageColor(664, TC_GREEN);  // digit 0 of the 8-pixel numbers
    m_graphics.SetImageColor(686, TC_RED);    // digit 0 of the money glyphs
    m_graphics.Forget(699);                   // 'S' and everything after it are unknown
    Install();

    CMvDrawLink link;
    const RECT area = {0, 0, 300, 200};
    link.SetRect(&area);
    CNumPoly8* zero = new CNumPoly8;
    zero->AddRef();
    link.AddPrimitive(zero, 0);
    zero->SetValue(0, 20, 20, 0xFFFFFFFF);

    // "S100": the 'S' glyph is missing, so three quads are written of four counted.
    CPrice* price = new CPrice;
    price->AddRef();
    link.AddPrimitive(price, 0);
    price->SetPrice(100000, 50, 20, 0xFFFFFFFF);

    std::vector<DWORD> px = Draw(link);
    EXPECT_EQ(1u, zero->GetWrittenQuads());
    EXPECT_TRUE(IsNear(0xFF00FF00, At(px, 24, 28))) << "image 664";
    EXPECT_EQ(3u, price->GetWrittenQuads());
    EXPECT_TRUE(price->WasDrawn());
    // The written glyphs "100" start at the figure's left edge: '1' white, then two red zeros.
    EXPECT_TRUE(IsNear(0xFFFFFFFF, At(px, 54, 28)));
    EXPECT_TRUE(IsNear(0xFFFF0000, At(px, 62, 28)));
    EXPECT_TRUE(IsNear(0xFFFF0000, At(px, 70, 28)));
    EXPECT_EQ(0xFF000000u, At(px, 80, 28)) << "nothing drawn from unwritten vertices";
    link.RemoveAll(TRUE);
}

namespace
{
// A device that lacks the texture formats it is told to.
class CFormatSeam : public CDeviceSeam
{
public:
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if ((format == D3DFMT_A8R8G8B8 && !has8888) || (format == D3DFMT_A4R4G4B4 && !has4444))
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }
    BOOL has8888 = TRUE;
    BOOL has4444 = TRUE;
};
}

TEST_F(PrimitivesTest, TextureFormatPicksFollowTheDevice)
{
    const struct
    {
        BOOL has8888, has4444;
        D3DFORMAT first32, first16;
    } rows[] = {
        {TRUE, TRUE, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4},
        {FALSE, TRUE, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4},
        {TRUE, FALSE, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
        {FALSE, FALSE, D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5},
    };
    CFormatSeam seam;
    CSeamScope scope(&seam);
    for (const auto& row : rows)
    {
        seam.has8888 = row.has8888;
        seam.has4444 = row.has4444;
        EXPECT_EQ(row.first32, PickTextureFormat32First(m_device)) << row.has8888 << row.has4444;
        EXPECT_EQ(row.first16, PickTextureFormat16First(m_device)) << row.has8888 << row.has4444;
    }
}
