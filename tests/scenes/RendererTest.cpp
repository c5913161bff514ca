// The world renderers on a real device with scripted objects, a scripted
// scene and a scripted world: which models are listed and at what detail
// ("visible_model", "tex_model", Esc held, occlusion), the pass orders of the
// land family and the ports with the fog in force at each draw, and the sea's
// water masks read back from the screen.
#include <gtest/gtest.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Light.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/MvFixModel.h"
#include "models/ship/MvShipModel.h"
#include "scenes/effects/GraphicOptions.h"
#include "scenes/renderers/LandRenderers.h"
#include "scenes/renderers/SeaRenderers.h"
#include "terrain/ground/GroundObject.h"
#include "terrain/ground/Occlusion.h"
#include "tests/ui/DrawTestSupport.h"

namespace
{
typedef std::vector<std::string> Log;

std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// The fog in force while something draws: "off" or its colour.
std::string FogState(C3DDevice* device)
{
    if (!(device->GetStateBits() & CDXRenderStateTypedefs::SB_FOG))
        return "off";
    return Format("%08lX", (unsigned long)device->GetCache().fogColor);
}

// Draws are logged as name:o (opaque) or name:t (translucent), with the fog
// when the test asks for it.
struct SDrawLog
{
    Log entries;
    BOOL withFog = FALSE;
    BOOL withLight4 = FALSE;
    void Draw(C3DDevice* device, const std::string& name, char pass)
    {
        std::string e = name + ":" + pass;
        if (withFog)
            e += " " + FogState(device);
        if (withLight4)
            e += (device->GetLights().enableMask & (1u << 4)) ? " flash" : " dark";
        entries.push_back(e);
    }
};

template <class Base>
class CLogged : public Base
{
public:
    template <typename... A>
    CLogged(SDrawLog* log, const char* name, float depth, A... args)
        : Base(args...), m_log(log), m_name(name), m_depth(depth), fade(-1.0f)
    {
        D3DXMatrixIdentity(&m_place);
    }
    BOOL CheckVisible(C3DDevice*, float* depth) override
    {
        *depth = m_depth;
        return TRUE;
    }
    void Render(C3DDevice* device) override { m_log->Draw(device, m_name, 'o'); }
    void RenderTranslucent(C3DDevice* device) override { m_log->Draw(device, m_name, 't'); }
    void SetFade(float value) override { fade = value; }
    void GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max) override
    {
        *min = D3DXVECTOR4(-20, 0, -20, 1);
        *max = D3DXVECTOR4(20, 170, 20, 1);
    }
    void GetRigidMatrix(D3DXMATRIX* out, int) override { *out = m_place; }
    void Place(float x, float z) { D3DXMatrixTranslation(&m_place, x, 0, z); }

    SDrawLog* m_log;
    std::string m_name;
    float m_depth;
    float fade;
    D3DXMATRIX m_place;
};

class CLoggedGround : public CLogged<CMvGroundObject>
{
public:
    CLoggedGround(SDrawLog* log, const char* name, float depth, BOOL seeThrough)
        : CLogged<CMvGroundObject>(log, name, depth), m_seeThrough(seeThrough) {}
    BOOL IsSeeThrough() const override { return m_seeThrough; }
    void GetMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseRigidMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    BOOL m_seeThrough;
};

// Anything that is neither a model nor ground.
class CLoggedOther : public CLogged<C3DObject>
{
public:
    CLoggedOther(SDrawLog* log, const char* name, float depth) : CLogged<C3DObject>(log, name, depth) {}
    void GetMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseRigidMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
};

typedef CLogged<CMvCharacterModel> CLoggedCharacter;
typedef CLogged<CMvFixModel> CLoggedFix;
typedef CLogged<CMvShipModel> CLoggedShip;

// The world with the answers a test gives it.
class CScriptedWorld : public IRendererWorld
{
public:
    explicit CScriptedWorld(SDrawLog* log) : m_log(log), m_previous(SetRendererWorld(this)) {}
    ~CScriptedWorld() override { SetRendererWorld(m_previous); }
    BOOL IsPlayer(const CMvCharacter* c) override { return c && c == player; }
    BOOL IsTarget(const CMvCharacter* c) override { return c && c == target; }
    BOOL IsLandBattleMember(const CMvCharacter* c) override { return c && c == battleMember; }
    int GetEscHoldCount() override { return escHeld; }
    BOOL IsHomeMoveMode() override { return FALSE; }
    BOOL IsHomeArrangeMode() override { return arrange; }
    CMvCharacter* FindCharacter(DWORD id) override { return player && (DWORD)player->GetID() == id ? player : NULL; }
    DWORD GetOwnerId(const CMvCharacter*) override { return ownerId; }
    DWORD GetMasterId(const CMvCharacter*) override { return 0; }
    BOOL IsSeaBattle() override { return FALSE; }
    BOOL IsSeaBattleParticipant(const CMvCharacter*) override { return FALSE; }
    DWORD GetSeaBattleId() override { return 0; }
    BOOL IsOtherBattleSet() override { return FALSE; }
    BOOL IsOtherBattleMember(const CMvCharacter*) override { return FALSE; }
    float GetArenaCountdown() override { return countdown; }
    float GetDeckCountdown() override { return 0.0f; }
    BOOL IsSpecialField() override { return specialField; }
    float GetFieldLevel(int) override { return fieldLevel; }
    void DrawOverlay(int pass, C3DDevice*) override { m_log->entries.push_back(Format("overlay%d", pass)); }
    void RenderSeaBattleFieldObjects(C3DDevice*) override {}

    CMvCharacter* player = NULL;
    CMvCharacter* target = NULL;
    CMvCharacter* battleMember = NULL;
    int escHeld = 0;
    BOOL arrange = FALSE;
    DWORD ownerId = 0;
    float countdown = 0.0f;
    BOOL specialField = FALSE;
    float fieldLevel = 0.0f;

private:
    SDrawLog* m_log;
    IRendererWorld* m_previous;
};

// A scene with fog records, a scene sky, an ocean and the weather sky parts
// a test switches on; every call is logged.
class CRecordingScene : public IRendererScene
{
public:
    explicit CRecordingScene(SDrawLog* log) : m_log(log)
    {
        fogMain = {3, 100.0f, 900.0f, {1.0f, 0.0f, 0.0f, 1.0f}};
        fogSecond = {3, 100.0f, 900.0f, {0.0f, 0.0f, 1.0f, 1.0f}};
    }
    const SSceneFog* GetFogMain() override { return &fogMain; }
    const SSceneFog* GetFogSecond() override { return &fogSecond; }
    void SetSceneLights(C3DDevice*) override { Note("lights"); }
    void ClearSceneLights(C3DDevice*) override { Note("clearLights"); }
    void DrawShadows(C3DDevice*) override { Note("shadows"); }
    BOOL HasOcean() override { return ocean != NULL || hasOcean; }
    void DrawOcean(C3DDevice* device) override
    {
        if (ocean)
            ocean(device);
        else
            Note("ocean " + FogState(device));
    }
    BOOL HasSceneSky() override { return sceneSky; }
    void DrawSceneSky(C3DDevice*) override { Note("sky"); }
    BOOL HasSkyController() override { return skyController; }
    void DrawSky(C3DDevice*) override { Note("weatherSky"); }
    void UpdateFogColors() override { Note("fogColors"); }
    void SetSceneFog(C3DDevice*, const D3DXCOLOR&, float) override { Note("sceneFog"); }
    void SetSceneFogSimple(C3DDevice*, const D3DXCOLOR&) override { Note("simpleFog"); }
    void SetLightRecord(int index, const CLight& l) override
    {
        Note(Format("light%d %.2f/%.2f/%.2f amb %.2f dir %.2f,%.2f,%.2f", index, l.m_color.r, l.m_color.g, l.m_color.b,
                    l.m_ambient.r, l.m_direction.x, l.m_direction.y, l.m_direction.z));
    }
    BOOL IsDrawingCharacters() override { return drawCharacters; }
    const CLight* GetSeaLight(int index) override { return &seaLights[index]; }
    const CLight* GetHemisphereLight() override { return &hemisphere; }
    float GetFlashIntensity() override { return flash; }
    void DrawFlash(C3DDevice*) override { Note("flash"); }

    void Note(const std::string& what) { m_log->entries.push_back(what); }

    SSceneFog fogMain;
    SSceneFog fogSecond;
    BOOL sceneSky = TRUE;
    BOOL hasOcean = TRUE;
    BOOL skyController = FALSE;
    BOOL drawCharacters = TRUE;
    float flash = 0.0f;
    void (*ocean)(C3DDevice*) = NULL;
    CParallelLight seaLights[5];
    CHemisphereLight hemisphere;

private:
    SDrawLog* m_log;
};

class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* why = NULL;
        m_device = GetTestDevice(&why);
        ASSERT_TRUE(m_device != NULL) << why;
        m_saved = GetGraphicOptions().m_current;
        SetLimits(100, 100);
    }
    void TearDown() override { GetGraphicOptions().m_current = m_saved; }
    static void SetLimits(int visible, int tex)
    {
        GetGraphicOptions().m_current.visibleModel = visible;
        GetGraphicOptions().m_current.texModel = tex;
    }
    CMvCharacter* NewCharacter(DWORD id, int kind = 0)
    {
        m_characters.emplace_back(new CMvCharacter);
        CMvCharacter* c = m_characters.back().get();
        c->SetID((int)id);
        c->SetCharaKind(kind);
        return c;
    }
    CLoggedCharacter* NewModel(const char* name, float depth, CMvCharacter* character)
    {
        m_models.emplace_back(new CLoggedCharacter(&m_log, name, depth, FALSE));
        CLoggedCharacter* m = m_models.back().get();
        m->SetCharacter(character);
        return m;
    }
    std::vector<std::string> Names(const CMainRenderer& r)
    {
        std::vector<std::string> names;
        for (CModelObject* m : r.GetVisibleModels())
        {
            if (m->IsExactType(CMvCharacterModel::s_typeId))
                names.push_back(static_cast<CLoggedCharacter*>(m)->m_name);
            else
                names.push_back("fix");
        }
        return names;
    }
    void Frame(CMainRenderer& r, const std::vector<I3DObject*>& objects)
    {
        r.SetDevice(m_device);
        for (I3DObject* o : objects)
            r.Add(o);
        r.UpdateVisibleList();
        r.Render();
    }

    C3DDevice* m_device = NULL;
    SGraphicSettings m_saved;
    SDrawLog m_log;
    std::vector<std::unique_ptr<CMvCharacter> > m_characters;
    std::vector<std::unique_ptr<CLoggedCharacter> > m_models;
};
}  // namespace

TEST_F(RendererTest, VisibleModelLimitKeepsTheNearestAndWhoMustBeSeen)
{
    SetLimits(10, 100);
    SDrawLog log;
    CScriptedWorld world(&log);
    CRecordingScene scene(&log);
    CLandRenderer renderer(&scene);
    renderer.SetDevice(m_device);
    CLoggedFix fix(&m_log, "fix", -50.0f);
    renderer.Add(&fix);
    for (int i = 0; i < 30; ++i)
        renderer.Add(NewModel(Format("c%d", i).c_str(), -100.0f * (i + 1), NewCharacter(100 + i)));
    CLoggedCharacter* member = NewModel("member", -7000.0f, NewCharacter(200));
    CLoggedCharacter* target = NewModel("target", -8000.0f, NewCharacter(201));
    CLoggedCharacter* player = NewModel("player", -9000.0f, NewCharacter(202));
    world.battleMember = member->GetCharacter();
    world.target = target->GetCharacter();
    world.player = player->GetCharacter();
    renderer.Add(member);
    renderer.Add(target);
    renderer.Add(player);
    renderer.UpdateVisibleList();
    // The fix model counts: nine characters follow it.
    const std::vector<std::string> expected = {"fix", "c0", "c1", "c2", "c3", "c4", "c5",
                                               "c6",  "c7", "c8", "member", "target", "player"};
    EXPECT_EQ(expected, Names(renderer));
    EXPECT_FALSE(m_models[9]->IsVisible());  // c9
    EXPECT_FALSE(m_models[29]->IsVisible());
    renderer.ClearDrawList();
}

TEST_F(RendererTest, TexModelLimitGivesTheFarthestLowDetailButNeverThePlayer)
{
    SetLimits(100, 10);
    SDrawLog log;
    CScriptedWorld world(&log);
    CRecordingScene scene(&log);
    CLandRenderer renderer(&scene);
    renderer.SetDevice(m_device);
    for (int i = 0; i < 30; ++i)
        renderer.Add(NewModel("c", -100.0f * (i + 1), NewCharacter(100 + i)));
    CLoggedCharacter* player = NewModel("player", -9000.0f, NewCharacter(202));
    world.player = player->GetCharacter();
    renderer.Add(player);
    renderer.UpdateVisibleList();
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(i >= 10, m_models[i]->IsLowDetail()) << i;
    EXPECT_FALSE(player->IsLowDetail());
    renderer.ClearDrawList();
}

TEST_F(RendererTest, EscHeldHidesFromTheTwentyFourthFrameWhomTheRulesHide)
{
    const DWORD high = 0x01000005;
    const struct
    {
        const char* who;
        DWORD id;
        int kind;
        BYTE mark;
        BOOL ownedByPlayer;
        BOOL arrange;
        BOOL shown;
    } rows[] = {
        {"plain id", 5, 0, 0, FALSE, FALSE, FALSE},
        {"high id, no mark", high, 0, 0, FALSE, FALSE, TRUE},
        {"kind 27", high, 27, 0, FALSE, FALSE, FALSE},
        {"kind 43 with a plain id", 5, 43, 0, FALSE, FALSE, TRUE},
        {"shown mark", high, 3, 1, FALSE, FALSE, FALSE},
        {"shown mark, the player's", high, 3, 1, TRUE, FALSE, TRUE},
        {"shown mark, arranging", high, 3, 1, FALSE, TRUE, TRUE},
    };
    for (const auto& row : rows)
    {
        for (int held : {23, 24})
        {
            SDrawLog log;
            CScriptedWorld world(&log);
            world.escHeld = held;
            world.arrange = row.arrange;
            world.player = NewCharacter(77);
            world.ownerId = row.ownedByPlayer ? 77 : 78;
            CRecordingScene scene(&log);
            CLandRenderer renderer(&scene);
            CMvCharacter* c = NewCharacter(row.id, row.kind);
            c->m_mark = row.mark;
            CLoggedCharacter* model = NewModel("c", -100.0f, c);
            CLoggedCharacter* own = NewModel("own", -200.0f, world.player);
            renderer.SetDevice(m_device);
            renderer.Add(model);
            renderer.Add(own);
            renderer.UpdateVisibleList();
            EXPECT_EQ(held < 24 || row.shown, model->IsVisible()) << row.who << " held " << held;
            EXPECT_TRUE(own->IsVisible()) << row.who;
            renderer.ClearDrawList();
        }
    }
}

TEST_F(RendererTest, AnOcclusionVolumeHidesOnlyTheCharactersBehindIt)
{
    SDrawLog log;
    CScriptedWorld world(&log);
    CRecordingScene scene(&log);
    CLandRenderer renderer(&scene);
    COcclusion volume;
    volume.SetDepth(-500.0f);
    volume.SetPlane(0, D3DXVECTOR4(1, 0, 0, -100));
    volume.SetPlane(1, D3DXVECTOR4(-1, 0, 0, -100));
    volume.SetPlane(2, D3DXVECTOR4(0, 1, 0, -1000));
    volume.SetPlane(3, D3DXVECTOR4(0, -1, 0, -1000));
    CLoggedCharacter* before = NewModel("before", -400.0f, NewCharacter(1));
    CLoggedCharacter* beside = NewModel("beside", -600.0f, NewCharacter(2));
    CLoggedCharacter* hiddenNew = NewModel("hiddenNew", -700.0f, NewCharacter(3));
    CLoggedCharacter* hiddenOld = NewModel("hiddenOld", -800.0f, NewCharacter(4));
    beside->Place(500.0f, 0.0f);
    hiddenNew->SetActive(FALSE);  // not seen before
    hiddenOld->SetActive(TRUE);   // seen in an earlier frame
    m_log.entries.clear();
    Frame(renderer, {&volume, before, beside, hiddenNew, hiddenOld});
    EXPECT_EQ(std::vector<std::string>({"before", "beside"}), Names(renderer));
    EXPECT_FALSE(hiddenNew->IsVisible());
    EXPECT_TRUE(hiddenOld->IsVisible());  // its flag is left as it was
    // The never-seen character is not drawn; the other keeps being drawn.
    const Log& drawn = m_log.entries;
    EXPECT_EQ(0, std::count(drawn.begin(), drawn.end(), "hiddenNew:o"));
    EXPECT_EQ(1, std::count(drawn.begin(), drawn.end(), "hiddenOld:o"));
}

TEST_F(RendererTest, LandFamilyPassOrders)
{
    enum { kLand, kArena, kNewTown };
    const struct
    {
        const char* what;
        int renderer;
        float countdown;
        BOOL drawCharacters;
        Log expected;
    } rows[] = {
        {"land", kLand, 0.0f, TRUE,
         {"sky", "lights", "g:o", "o:o", "c:o", "s:o", "f:o", "clearLights", "ocean FF0000FF", "overlay1",
          "overlay2", "lights", "o:t", "g:t", "shadows", "f:t", "s:t", "c:t", "clearLights", "overlay3",
          "overlay4"}},
        {"arena at 25 s", kArena, 25.0f, TRUE,
         {"sky", "lights", "g:o", "f:o", "o:o", "s:o", "clearLights", "lights", "o:t", "f:t", "g:t", "s:t",
          "clearLights"}},
        {"arena at 20 s", kArena, 20.0f, TRUE,
         {"sky", "lights", "g:o", "f:o", "o:o", "c:o", "s:o", "clearLights", "lights", "o:t", "f:t", "g:t",
          "shadows", "s:t", "c:t", "clearLights"}},
        {"arena at the start", kArena, 0.0f, TRUE,
         {"sky", "lights", "g:o", "f:o", "o:o", "c:o", "s:o", "clearLights", "overlay1", "overlay2", "lights",
          "o:t", "f:t", "g:t", "shadows", "s:t", "c:t", "clearLights", "overlay3", "overlay4"}},
        {"new town without shadows", kNewTown, 0.0f, FALSE,
         {"sky", "lights", "g:o", "f:o", "o:o", "s:o", "clearLights", "ocean FF0000FF", "overlay1",
          "overlay2", "lights", "o:t", "f:t", "g:t", "s:t", "clearLights", "overlay3", "overlay4"}},
    };
    for (const auto& row : rows)
    {
        SDrawLog log;
        CScriptedWorld world(&log);
        world.countdown = row.countdown;
        CRecordingScene scene(&log);
        scene.drawCharacters = row.drawCharacters;
        std::unique_ptr<CMainRenderer> renderer;
        if (row.renderer == kLand)
            renderer.reset(new CLandRenderer(&scene));
        else if (row.renderer == kArena)
            renderer.reset(new CArenaRenderer(&scene));
        else
            renderer.reset(new CNewTownRenderer(&scene));
        CLoggedCharacter c(&log, "c", -100.0f, FALSE);
        c.SetCharacter(NewCharacter(9));
        CLoggedGround s(&log, "s", -200.0f, TRUE);
        CLoggedGround g(&log, "g", -300.0f, FALSE);
        CLoggedFix f(&log, "f", -400.0f);
        CLoggedOther o(&log, "o", -500.0f);
        Frame(*renderer, {&c, &s, &g, &f, &o});
        EXPECT_EQ(row.expected, log.entries) << row.what;
        EXPECT_EQ(0u, renderer->GetDrawList().size());
    }
}

TEST_F(RendererTest, RealTimeLandWithoutASunObjectLightsFromAboveAndKeepsTheSeaToPlainFields)
{
    const struct
    {
        BOOL special;
        float level;
        BOOL ocean;
    } rows[] = {{FALSE, 0.0f, TRUE}, {TRUE, 0.0f, FALSE}, {FALSE, 1.0f, FALSE}};
    for (const auto& row : rows)
    {
        SDrawLog log;
        CScriptedWorld world(&log);
        world.specialField = row.special;
        world.fieldLevel = row.level;
        CRecordingScene scene(&log);
        scene.skyController = TRUE;
        CRealTimeLandRenderer renderer(&scene);
        CLoggedGround g(&log, "g", -300.0f, FALSE);
        Frame(renderer, {&g});
        const Log& e = log.entries;
        EXPECT_EQ(1, std::count(e.begin(), e.end(), "light0 0.10/0.10/0.10 amb 0.20 dir 0.00,-1.00,0.00"));
        EXPECT_FLOAT_EQ(0.5f, g.fade);
        EXPECT_EQ(row.ocean ? 1 : 0, std::count(e.begin(), e.end(), "ocean FF0000FF"));
        EXPECT_EQ("fogColors", e.front());
    }
}

TEST_F(RendererTest, PortsDrawShipsWithoutFogAndTheSeaInItsOwnFog)
{
    SDrawLog log;
    log.withFog = TRUE;
    CScriptedWorld world(&log);
    CRecordingScene scene(&log);
    CRealTimePortRenderer renderer(&scene);
    CLoggedShip ship(&log, "ship", -100.0f);
    ship.SetLowDetail(TRUE);
    CLoggedGround g(&log, "g", -200.0f, FALSE);
    CLoggedOther o(&log, "o", -300.0f);
    SetLimits(10, 10);
    Frame(renderer, {&ship, &g, &o});
    const Log expected = {"fogColors", "sceneFog", "lights", "ship:o off", "g:o FFFF0000", "o:o FFFF0000",
                          "ocean FF0000FF", "overlay1", "lights", "o:t FFFF0000", "g:t FFFF0000", "ship:t off",
                          "overlay2", "overlay4"};
    EXPECT_EQ(expected, log.entries);
    EXPECT_TRUE(ship.IsShown());
    EXPECT_FALSE(ship.IsLowDetail());
    EXPECT_FALSE(m_device->GetStateBits() & CDXRenderStateTypedefs::SB_FOG);

    // Without its scene the renderer draws nothing and keeps its list.
    log.entries.clear();
    CRealTimePortRenderer orphan(NULL);
    orphan.SetDevice(m_device);
    orphan.Add(&g);
    orphan.Render();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(1u, orphan.GetDrawList().size());
    orphan.ClearDrawList();

    // The fixed-sky port: its sky first, no fog-colour update.
    log.entries.clear();
    CPortRenderer fixed(&scene);
    Frame(fixed, {&ship, &g});
    const Log fixedExpected = {"sky", "lights", "ship:o off", "g:o FFFF0000", "ocean FF0000FF", "overlay1",
                               "lights", "g:t FFFF0000", "ship:t off", "overlay2", "overlay4"};
    EXPECT_EQ(fixedExpected, log.entries);
}

TEST_F(RendererTest, TheLightningLightShinesInBothSeaPassesOnly)
{
    for (float flash : {0.0f, 0.5f})
    {
        SDrawLog log;
        log.withLight4 = TRUE;
        CScriptedWorld world(&log);
        CRecordingScene scene(&log);
        scene.flash = flash;
        scene.hasOcean = FALSE;
        CSeaRenderer renderer(&scene);
        CLoggedOther o(&log, "o", -300.0f);
        Frame(renderer, {&o});
        const char* state = flash > 0.0f ? "flash" : "dark";
        const Log& e = log.entries;
        EXPECT_EQ(1, std::count(e.begin(), e.end(), std::string("o:o ") + state));
        EXPECT_EQ(1, std::count(e.begin(), e.end(), std::string("o:t ") + state));
        EXPECT_FALSE(m_device->GetLights().enableMask & (1u << 4));
        // The flash rectangle comes after the overlays of pass 2.
        const auto at = std::find(e.begin(), e.end(), "flash");
        ASSERT_TRUE(at != e.end() && at != e.begin());
        EXPECT_EQ("overlay2", *(at - 1));
    }
}

TEST_F(RendererTest, TheSeaListsShipsUpToTheLimitThenOnlyThoseThatMatter)
{
    SetLimits(10, 10);
    SDrawLog log;
    CScriptedWorld world(&log);
    CRecordingScene scene(&log);
    CSeaRenderer renderer(&scene);
    std::vector<std::unique_ptr<CLoggedShip> > ships;
    renderer.SetDevice(m_device);
    for (int i = 0; i < 12; ++i)
    {
        ships.emplace_back(new CLoggedShip(&log, "ship", -100.0f * (i + 1)));
        ships.back()->SetCharacter(NewCharacter(300 + i));
        renderer.Add(ships.back().get());
    }
    CLoggedShip own(&log, "own", -5000.0f);
    own.SetCharacter(world.player = NewCharacter(400));
    CLoggedShip empty(&log, "empty", -6000.0f);
    renderer.Add(&own);
    renderer.Add(&empty);
    renderer.UpdateVisibleList();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(i < 10, ships[i]->IsShown()) << i;
    EXPECT_TRUE(own.IsShown());
    EXPECT_FALSE(empty.IsShown());
    EXPECT_EQ(11u, renderer.GetVisibleModels().size());
    // The first ten keep full detail, and the player's own ship too.
    EXPECT_FALSE(ships[9]->IsLowDetail());
    EXPECT_FALSE(own.IsLowDetail());
    // A hidden ship is not drawn at sea.
    log.entries.clear();
    renderer.Render();
    EXPECT_EQ(11, std::count(log.entries.begin(), log.entries.end(), "ship:o") +
                      std::count(log.entries.begin(), log.entries.end(), "own:o"));
}
