// The sun and the moon on a real device with the port tree's pack (data file
// 94): which creations succeed, where the quads go, the moon's air-mass tint,
// and what they draw - the sun as the brightest spot at its direction, the
// moon's lit half towards the sun in the dot-3 form - before and after a
// device reset.
#include <gtest/gtest.h>

#include <math.h>

#include "engine/objects/3DResource.h"
#include "environment/sky/SkyOptions.h"
#include "environment/sky/Stars.h"
#include "environment/sky/SunMoon.h"
#include "tests/sky/SunMoonTestSupport.h"

namespace
{
// The controller's radius for the rig's camera.
const float kRadius = 0.9f * CSkyRig::kFar;
const D3DCOLOR kDaySky = 0xFF406080;

// Restores the sky switches the tests change.
struct SSkyOptionsScope
{
    SSkyOptions saved = GetSkyOptions();
    ~SSkyOptionsScope() { GetSkyOptions() = saved; }
};

// A sphere's normals (x right, y up, z towards the viewer) in a texture of
// the creator's: the port tree's normal map is flat, which has no phase.
CDXTexture* MakeSphereNormalMap(CSkyRig& rig)
{
    const UINT n = 32;
    IDirect3DTexture9* texture =
        rig.Device().CreateTexture(n, n, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    if (texture == NULL)
        return NULL;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, NULL, 0)))
    {
        texture->Release();
        return NULL;
    }
    for (UINT row = 0; row < n; ++row)
    {
        DWORD* line = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch);
        for (UINT column = 0; column < n; ++column)
        {
            const float x = (column + 0.5f) / (n / 2) - 1.0f;
            const float y = 1.0f - (row + 0.5f) / (n / 2);
            const float r2 = x * x + y * y;
            const float z = r2 < 1.0f ? sqrtf(1.0f - r2) : 0.0f;
            const float nx = r2 < 1.0f ? x : 0.0f, ny = r2 < 1.0f ? y : 0.0f, nz = r2 < 1.0f ? z : 1.0f;
            line[column] = 0xFF000000 | static_cast<DWORD>(nx * 127.0f + 128.0f) << 16 |
                           static_cast<DWORD>(ny * 127.0f + 128.0f) << 8 | static_cast<DWORD>(nz * 127.0f + 128.0f);
        }
    }
    texture->UnlockRect(0);
    CDXTexture* out = rig.Creator().AllocTexture(1);
    if (out == NULL)
    {
        texture->Release();
        return NULL;
    }
    out->SetImage(&rig.Device(), 0, WrapImage(texture));
    return out;
}
}  // namespace

TEST(SunMoon, CreationByKindAndPack)
{
    SSkyOptionsScope options;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    const struct
    {
        const char* pack;  // NULL: data file 94 itself
        BOOL moon;
        int kind;
        BOOL bump;
        BOOL created;
    } cases[] = {
        {NULL, FALSE, 0, FALSE, TRUE},
        {NULL, FALSE, 1, FALSE, TRUE},
        {NULL, FALSE, 2, FALSE, FALSE},  // a moon's kind
        {NULL, TRUE, 2, FALSE, TRUE},
        {NULL, TRUE, 3, TRUE, TRUE},
        {NULL, TRUE, 0, FALSE, FALSE},  // a sun's kind
        {"broken/port/sun_pres_magic.bin", FALSE, 0, FALSE, FALSE},
        {"broken/port/sun_pres_magic.bin", TRUE, 2, FALSE, FALSE},
        {"broken/port/sun_entry_past_end.bin", FALSE, 1, FALSE, FALSE},
        {"broken/port/sun_entry_past_end.bin", TRUE, 2, FALSE, FALSE},
        {"broken/port/star_3_entries.bin", TRUE, 2, FALSE, FALSE},  // no entry 4
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.pack ? c.pack : "file 94") << (c.moon ? " moon " : " sun ")
                                        << c.kind << (c.bump ? " bump" : ""));
        CWinFile file;
        if (c.pack)
        {
            ASSERT_TRUE(file.Open(PortFile(c.pack))) << "the port tree's file is missing";
        }
        GetSkyOptions().moonBump = c.bump;
        CSun sun;
        CMoon moon;
        CSunBase& body = c.moon ? static_cast<CSunBase&>(moon) : sun;
        body.SetPackFile(c.pack ? &file : NULL);
        const BOOL created = c.moon ? moon.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.02f * kRadius, c.kind)
                                    : sun.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.05f * kRadius, c.kind);
        EXPECT_EQ(c.created, created);
        EXPECT_EQ(c.created, body.m_pTexture != NULL && body.m_pVertexBuffer != NULL);
        if (c.moon && c.created)
        {
            EXPECT_EQ(c.bump, moon.IsBumpForm());
        }
    }
}

TEST(SunMoon, QuadPlacedTowardsTheBody)
{
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    CSun sun;
    ASSERT_TRUE(sun.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.05f * kRadius, 0));
    const float d = 0.94f * kRadius;
    const struct
    {
        const char* what;
        D3DXVECTOR4 direction;
        BOOL visible;
    } cases[] = {
        {"straight ahead", D3DXVECTOR4(0.0f, 0.0f, -1.0f, 0.0f), TRUE},
        {"up and to the right", D3DXVECTOR4(0.3f, 0.4f, -1.0f, 0.0f), TRUE},
        {"at 90 degrees (c = 0)", D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f), FALSE},
        {"behind", D3DXVECTOR4(0.0f, 0.2f, 1.0f, 0.0f), FALSE},
        {"in front but outside the view", D3DXVECTOR4(1.0f, 0.0f, -0.3f, 0.0f), FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        sun.m_bVisible = !c.visible;
        sun.UpdatePosition(&rig.Device(), c.direction);
        EXPECT_EQ(c.visible, sun.IsVisible());
        if (!c.visible)
            continue;
        // On the plane at the distance ahead; the height is taken from 0.
        D3DXVECTOR3 n(c.direction.x, c.direction.y, c.direction.z);
        D3DXVec3Normalize(&n, &n);
        const D3DXVECTOR3 p = n * (d / -n.z);
        const D3DXVECTOR4& at = sun.GetPosition();
        EXPECT_NEAR(at.x, p.x, 0.5f);
        EXPECT_NEAR(at.y, p.y, 0.5f);
        EXPECT_NEAR(at.z, p.z, 0.5f);
        EXPECT_FLOAT_EQ(at.w, 1.0f);
    }
}

TEST(SunMoon, MoonTintFollowsTheAirMass)
{
    const struct
    {
        float y;
        float alpha;
        float airMass;
    } cases[] = {
        {0.0f, 1.0f, 3.4f},  // the horizon: sqrt(11.56)
        {1.0f, 1.0f, 1.0f},  // the zenith
        {1.0f, 0.5f, 1.0f},  // alpha scales every channel
        {0.5f, 1.0f, sqrtf(27.8784f * 0.25f + 11.56f) - 2.64f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " alpha " << c.alpha);
        const D3DXCOLOR t = CMoon::ExtinctionColor(c.y, c.alpha);
        EXPECT_NEAR(t.r, powf(0.98f, c.airMass) * c.alpha, 1e-4f);
        EXPECT_NEAR(t.g, powf(0.9f, c.airMass) * c.alpha, 1e-4f);
        EXPECT_NEAR(t.b, powf(0.75f, c.airMass) * c.alpha, 1e-4f);
        EXPECT_FLOAT_EQ(t.a, c.alpha);
    }
    // The sun seen from the moon, packed into the moon's frame: x to the
    // viewer's right, y up, z towards the viewer.
    const D3DXVECTOR4 ahead(0.0f, 0.0f, -1.0f, 0.0f);
    EXPECT_EQ(0xFFFF8080u, CMoon::PackLightVector(ahead, D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_EQ(0x80808001u, CMoon::PackLightVector(ahead, D3DXVECTOR4(0.0f, 0.0f, -1.0f, 0.0f), 128.0f / 255.0f));
    EXPECT_EQ(0xFF80FF80u, CMoon::PackLightVector(ahead, D3DXVECTOR4(0.0f, 3.0f, 0.0f, 0.0f), 1.0f));
}

TEST(SunMoon, ByDayTheSunIsTheBrightestSpotAndNoStarIsDrawn)
{
    SSkyOptionsScope options;
    GetSkyOptions().starShader = FALSE;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    CSun sun;
    ASSERT_TRUE(sun.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.05f * kRadius, 0));
    CStar stars;
    ASSERT_TRUE(stars.Create(&rig.Device(), &rig.Creator(), FALSE));
    stars.Update(D3DX_PI / 4, 3.7f, 0.0f, 0.0f);
    const D3DXVECTOR4 direction(-0.3f, 0.25f, -1.0f, 0.0f);

    std::vector<DWORD> sky, day, daySecond;
    ASSERT_TRUE(rig.Begin(kDaySky));
    ASSERT_TRUE(rig.End(&sky));
    ASSERT_TRUE(rig.Begin(kDaySky));
    sun.UpdatePosition(&rig.Device(), direction);
    ASSERT_TRUE(sun.IsVisible());
    sun.Render(&rig.Device());
    stars.Render(&rig.Device(), 0.0f);  // daylight: brightness 0
    ASSERT_TRUE(rig.End(&day));

    int x = 0, y = 0;
    ASSERT_TRUE(rig.ProjectPoint(D3DXVECTOR3(sun.GetPosition().x, sun.GetPosition().y, sun.GetPosition().z), &x, &y));
    const DWORD centre = day[y * CSkyRig::kSize + x];
    EXPECT_GT(Brightness(centre), 3 * 200) << std::hex << centre;
    // Brightest at the sun: every pixel clearly away from the quad is sky.
    const int reach = 8;
    for (int py = 0; py < static_cast<int>(CSkyRig::kSize); ++py)
        for (int px = 0; px < static_cast<int>(CSkyRig::kSize); ++px)
        {
            const DWORD p = day[py * CSkyRig::kSize + px];
            EXPECT_LE(Brightness(p), Brightness(centre));
            if (abs(px - x) > reach || abs(py - y) > reach)
            {
                ASSERT_EQ(sky[py * CSkyRig::kSize + px], p) << "pixel " << px << "," << py;
            }
        }

    // A fully clouded sun (colour alpha 0) draws nothing.
    sun.m_color = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(rig.Begin(kDaySky));
    sun.Render(&rig.Device());
    ASSERT_TRUE(rig.End(&daySecond));
    EXPECT_EQ(sky, daySecond);
}

TEST(SunMoon, TheDot3MoonIsBrighterOnTheSunsSide)
{
    SSkyOptionsScope options;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    const struct
    {
        BOOL bump;
        float sunX;  // the sun to the moon's right (+1) or left (-1)
    } cases[] = {{TRUE, 1.0f}, {TRUE, -1.0f}, {FALSE, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.bump ? "dot-3" : "simple") << " sun x " << c.sunX);
        GetSkyOptions().moonBump = c.bump;
        CMoon moon;
        // A large moon, so that each half covers many pixels.
        ASSERT_TRUE(moon.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.2f * kRadius, 2));
        if (c.bump)
        {
            ASSERT_TRUE(moon.IsBumpForm());
            CDXTexture* sphere = MakeSphereNormalMap(rig);
            ASSERT_TRUE(sphere != NULL);
            C3DResource::Release(moon.m_pNormalMap);
            moon.m_pNormalMap = sphere;
        }
        moon.m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        const D3DXVECTOR4 towardsMoon(0.0f, 0.0f, -1.0f, 0.0f);
        moon.Update(&rig.Device(), towardsMoon, D3DXVECTOR4(c.sunX, 0.0f, 0.0f, 0.0f), D3DXCOLOR(1, 1, 1, 0));
        ASSERT_TRUE(moon.IsVisible());
        std::vector<DWORD> image;
        ASSERT_TRUE(rig.Begin(0xFF000000));
        moon.Render(&rig.Device());
        ASSERT_TRUE(rig.End(&image));

        int cx = 0, cy = 0, ex = 0, ey = 0;
        const D3DXVECTOR4& at = moon.GetPosition();
        ASSERT_TRUE(rig.ProjectPoint(D3DXVECTOR3(at.x, at.y, at.z), &cx, &cy));
        ASSERT_TRUE(rig.ProjectPoint(D3DXVECTOR3(at.x + moon.GetHalfSize(), at.y, at.z), &ex, &ey));
        const int r = ex - cx;
        ASSERT_GT(r, 6);
        // Mean brightness of the inner parts of the two halves.
        long left = 0, right = 0;
        int count = 0;
        for (int dy = -r / 2; dy <= r / 2; ++dy)
            for (int dx = r / 4; dx <= 3 * r / 4; ++dx)
            {
                left += Brightness(image[(cy + dy) * CSkyRig::kSize + cx - dx]);
                right += Brightness(image[(cy + dy) * CSkyRig::kSize + cx + dx]);
                ++count;
            }
        left /= count;
        right /= count;
        const long lit = c.sunX > 0 ? right : left, dark = c.sunX > 0 ? left : right;
        EXPECT_GT(lit, 60) << "left " << left << " right " << right;
        if (c.bump)
        {
            EXPECT_GT(lit, dark + 60) << "left " << left << " right " << right;
        }
        else
        {
            EXPECT_NEAR(lit, dark, 6) << "left " << left << " right " << right;
        }

        // A moon colour alpha of 0 draws nothing, not even the halo.
        moon.m_color.a = 0.0f;
        moon.Update(&rig.Device(), towardsMoon, D3DXVECTOR4(c.sunX, 0.0f, 0.0f, 0.0f), D3DXCOLOR(1, 1, 1, 1));
        ASSERT_TRUE(rig.Begin(0xFF000000));
        moon.Render(&rig.Device());
        ASSERT_TRUE(rig.End(&image));
        EXPECT_EQ(image, std::vector<DWORD>(image.size(), 0xFF000000));
    }
}

TEST(SunMoon, AResetRebuildsTheQuadsAndTheSameImage)
{
    SSkyOptionsScope options;
    GetSkyOptions().moonBump = FALSE;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    CSun sun;
    CMoon moon;
    ASSERT_TRUE(sun.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.05f * kRadius, 1));
    ASSERT_TRUE(moon.Create(&rig.Device(), &rig.Creator(), 0.94f * kRadius, 0.1f * kRadius, 2));
    std::vector<DWORD> before, after;
    for (std::vector<DWORD>* image : {&before, &after})
    {
        if (image == &after)
        {
            ASSERT_TRUE(rig.Device().Reset(FALSE));
            ASSERT_TRUE(sun.m_pVertexBuffer != NULL);
            ASSERT_TRUE(moon.m_pVertexBuffer != NULL);
        }
        ASSERT_TRUE(rig.Begin(0xFF102040));
        sun.UpdatePosition(&rig.Device(), D3DXVECTOR4(0.3f, 0.2f, -1.0f, 0.0f));
        moon.m_color = D3DXCOLOR(0.8f, 0.8f, 0.9f, 1.0f);
        moon.Update(&rig.Device(), D3DXVECTOR4(-0.3f, 0.1f, -1.0f, 0.0f), D3DXVECTOR4(0.3f, 0.2f, -1.0f, 0.0f),
                    D3DXCOLOR(0.5f, 0.5f, 0.6f, 0.5f));
        sun.Render(&rig.Device());
        moon.Render(&rig.Device());
        ASSERT_TRUE(rig.End(image));
    }
    EXPECT_NE(before, std::vector<DWORD>(before.size(), before[0])) << "nothing was drawn";
    EXPECT_EQ(before, after);
}
