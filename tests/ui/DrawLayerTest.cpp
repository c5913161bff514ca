// The 2D draw layer on the real device: primitives appear clipped to the
// link, the back buffer and the clip rectangle, moved by the offset, in layer
// order; hit tests see what was drawn last; links survive a device reset.
#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/RestoreManager.h"

namespace
{
class DrawLayerTest : public CDrawTest
{
protected:
    void SetUp() override
    {
        CDrawTest::SetUp();
        if (HasFatalFailure())
            return;
        m_graphics.SetImageColor(1, TC_RED);
        m_graphics.SetImageColor(2, TC_GREEN);
        Install();
    }
};
}

TEST_F(DrawLayerTest, ClipsToLinkBackBufferAndClipRectMovedByOffsetInLayerOrder)
{
    CDrawPrimitiveLink link(4);
    link.AddRef();
    const RECT area = {40, 30, 140, 110};
    link.SetRect(&area);
    // The green tile on layer 2 covers the red one of layer 1, added later or not.
    link.AddTileXYWH(0, 0, 60, 60, 2, 0xFF00FF00);
    link.AddTileXYWH(0, 0, 200, 200, 1, 0xFFFF0000);
    std::vector<DWORD> px = Draw(link);
    EXPECT_EQ(0xFF00FF00u, At(px, 40, 30)) << "layer 2 over layer 1";
    EXPECT_EQ(0xFFFF0000u, At(px, 139, 109)) << "layer 1 fills the link";
    EXPECT_EQ(0xFF000000u, At(px, 140, 60)) << "clipped at the link's right edge";
    EXPECT_EQ(0xFF000000u, At(px, 39, 60)) << "nothing left of the link";

    // Offset (10, 20): contents move up-left.
    link.SetOffsetXY(10, 20);
    px = Draw(link);
    EXPECT_EQ(0xFF00FF00u, At(px, 40, 30));
    EXPECT_EQ(0xFF00FF00u, At(px, 89, 69));
    EXPECT_EQ(0xFFFF0000u, At(px, 90, 70)) << "green ends 10/20 pixels earlier";

    // A clip rectangle limits further.
    const RECT clip = {0, 0, 100, 50};
    link.SetClipRect(&clip);
    px = Draw(link);
    EXPECT_EQ(0xFF00FF00u, At(px, 45, 45));
    EXPECT_EQ(0xFF000000u, At(px, 45, 50)) << "below the clip rectangle";
    EXPECT_EQ(0xFF000000u, At(px, 100, 40)) << "right of the clip rectangle";

    // A link beyond the back buffer draws nothing at all.
    const RECT outside = {2000, 2000, 2100, 2100};
    link.SetClipRect(NULL);
    link.SetRect(&outside);
    px = Draw(link);
    EXPECT_FALSE(link.GetFirst()->WasDrawn());
    link.RemoveAll(TRUE);
}

TEST_F(DrawLayerTest, HitTestGivesTopmostDrawnPrimitiveOnly)
{
    CDrawPrimitiveLink link(0);
    EXPECT_EQ(1u, link.GetLayerCount()) << "0 layers act as 1";
    const RECT area = {0, 0, 100, 100};
    link.SetRect(&area);
    CFlatTile* under = link.AddTileXYWH(10, 10, 20, 20, 0, 0xFFFF0000);
    CFlatTile* over = link.AddTileXYWH(10, 10, 20, 20, 0, 0xFF00FF00);
    const POINT inside = {15, 15}, miss = {50, 50};
    EXPECT_EQ(nullptr, link.HitTest(&inside)) << "nothing drawn yet";
    Draw(link);
    EXPECT_EQ(over, link.HitTest(&inside)) << "the later one covers the earlier";
    EXPECT_EQ(nullptr, link.HitTest(&miss));

    over->SetVisible(FALSE);
    Draw(link);
    EXPECT_EQ(under, link.HitTest(&inside)) << "a hidden primitive is not hit from the next frame on";

    CFlatTile* added = link.AddTileXYWH(10, 10, 20, 20, 0, 0xFF0000FF);
    EXPECT_EQ(under, link.HitTest(&inside)) << "added since the last draw";
    Draw(link);
    EXPECT_EQ(added, link.HitTest(&inside));
    link.RemoveAll(TRUE);
}

TEST_F(DrawLayerTest, LayersOffsetsAndSizesFollowTheLink)
{
    CDrawPrimitiveLink link(4);
    const RECT area = {0, 0, 100, 80};
    link.SetRect(&area);
    CFlatTile* last = link.AddTileXYWH(0, 0, 5, 5, 7, 0);
    CFlatTile* first = link.AddTileXYWH(0, 0, 5, 5, 0, 0);
    EXPECT_EQ(first, link.GetFirst()) << "layer 7 of 4 is the last layer";
    EXPECT_EQ(last, link.GetNext(first));

    CFlatTile* follows = link.AddTileXYWH(10, 10, 5, 5, 1, 0);
    follows->SetFollowOffset(TRUE);
    CFlatTile* sized = link.AddTileXYWH(3, 4, 5, 5, 1, 0);
    sized->SetAutoSize(TRUE);
    link.SetOffsetXY(0, 20);
    RECT r;
    first->GetRect(&r);
    EXPECT_EQ(-20, r.top) << "ordinary primitives appear 20 pixels higher";
    follows->GetRect(&r);
    EXPECT_EQ(10, r.top) << "a follows-offset primitive keeps its place on screen";

    const RECT larger = {0, 0, 150, 90};
    link.SetRect(&larger);
    const RECT& s = sized->GetContentRect();
    EXPECT_EQ(3, s.left);
    EXPECT_EQ(150, s.right - s.left);
    EXPECT_EQ(90, s.bottom - s.top);
    EXPECT_EQ(5, first->GetContentRect().right - first->GetContentRect().left) << "others keep their size";

    CDrawPrimitiveLink empty(1);
    empty.SetOffsetXY(3, 4);
    RECT bound;
    empty.GetContentRect(&bound);
    EXPECT_EQ(-3, bound.left);
    EXPECT_EQ(-4, bound.bottom);
    link.RemoveAll(TRUE);
}

TEST_F(DrawLayerTest, EmbeddedPrimitiveReleaseOnlyResets)
{
    CFlatTile embedded;
    CDrawPrimitiveLink link(2);
    link.AddPrimitive(&embedded, 0);
    embedded.SetId(7);
    link.Remove(&embedded, TRUE);
    EXPECT_EQ(0, embedded.GetRefCount());
    EXPECT_EQ(0u, embedded.GetId());
    EXPECT_EQ(nullptr, embedded.GetOwner());
    EXPECT_EQ(0u, link.GetPrimitiveCount());
}

TEST_F(DrawLayerTest, ForcedResetRebuildsEveryRegisteredLink)
{
    CRestoreManager restore;
    CMvDrawLink a, b;
    const RECT ra = {0, 0, 50, 50}, rb = {60, 0, 110, 50};
    a.SetRect(&ra);
    b.SetRect(&rb);
    a.AddTileXYWH(0, 0, 50, 50, 0, 0xFFFF0000);
    CSprite* sprite = b.AddSprite(2, 0, 0, 0, 0xFFFFFFFF);
    CRestoreManager::AddLink(&a);
    CRestoreManager::AddLink(&b);
    restore.RefreshLinks();
    restore.OnLostDevice(m_device);
    EXPECT_FALSE(sprite->GetVertexBuffer().HasBuffer()) << "buffers freed before the reset";
    EXPECT_TRUE(restore.OnResetDevice(m_device));
    EXPECT_TRUE(sprite->GetVertexBuffer().HasBuffer());

    std::vector<DWORD> px;
    ASSERT_TRUE(DrawAndRead(
        m_device,
        [&] {
            a.Draw();
            b.Draw();
        },
        &px));
    EXPECT_EQ(0xFFFF0000u, PixelAt(m_device, px, 25, 25));
    EXPECT_TRUE(IsNear(0xFF00FF00u, PixelAt(m_device, px, 63, 3)));
    CRestoreManager::RemoveLink(&a);
    CRestoreManager::RemoveLink(&a);
    EXPECT_FALSE(restore.IsRegistered(&a));
    EXPECT_TRUE(restore.IsRegistered(&b));
    CRestoreManager::RemoveLink(&b);
    a.RemoveAll(TRUE);
    b.RemoveAll(TRUE);
}

TEST_F(DrawLayerTest, EveryLinkBracketsItsOwnSceneAndARefusedSceneSkipsTheLink)
{
    CSceneWatchSeam seam;
    CSeamScope scope(&seam);
    CMvDrawLink links[3];
    for (int i = 0; i < 3; ++i)
    {
        const RECT r = {i * 40, 0, i * 40 + 30, 30};
        links[i].SetRect(&r);
        links[i].AddTileXYWH(0, 0, 30, 30, 0, 0xFF0000FF);
        links[i].DeviceReset(FALSE);
        links[i].Draw();
    }
    EXPECT_EQ(3, seam.begun);
    EXPECT_EQ(1, seam.deepest) << "no scene is held open across links";
    EXPECT_EQ(0, seam.depth);

    // A scene the device refuses: the link draws nothing and cannot be hit.
    seam.refuseBegin = TRUE;
    links[0].DeviceReset(FALSE);
    links[0].Draw();
    EXPECT_FALSE(links[0].GetFirst()->WasDrawn());
    EXPECT_EQ(0, seam.depth);
    for (CMvDrawLink& link : links)
        link.RemoveAll(TRUE);
}
