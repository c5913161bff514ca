// The renderers of the outdoor land scenes: the fixed-time land, the arena,
// the new town, the deck and the real-time land. All list models through the
// occlusion volumes and draw scenery first, then the characters and the
// see-through ground.
#pragma once

#include <vector>

#include "scenes/renderers/MainRenderer.h"

class CLandFamilyRenderer : public CMainRenderer
{
public:
    explicit CLandFamilyRenderer(IRendererScene* scene) : CMainRenderer(scene) {}
    void UpdateVisibleList() override { UpdateVisibleListLand(); }

protected:
    typedef std::vector<I3DObject*> Group;

    // Splits the draw list, nearest first, into the scenery (a) and what
    // follows it (b): shown characters when drawCharacters is set, faded
    // see-through ground, and fix models when fixModelsLate is set.
    void GroupDrawList(Group* a, Group* b, BOOL drawCharacters, BOOL fixModelsLate) const;
    static void DrawOpaque(C3DDevice* device, const Group& a, const Group& b);
    void DrawTranslucent(const Group& a, const Group& b, BOOL shadows);
    // The end of a frame under the real-time sky (deck and real-time land):
    // overlays 1 and 2, the see-through pass with shadows, overlay 3,
    // effects, rain and snow, the lens flare dimmed by the cloud cover and
    // overlay 4; then the draw list is emptied.
    void FinishWeatherFrame(C3DDevice* device, const Group& a, const Group& b, BOOL overlays);
};

class CLandRenderer : public CLandFamilyRenderer
{
public:
    explicit CLandRenderer(IRendererScene* scene) : CLandFamilyRenderer(scene) {}
    void Render() override;

protected:
    // The shared body of the land, arena and new-town renderers.
    void RenderLand(BOOL drawCharacters, BOOL fixModelsLate, BOOL overlays, BOOL ocean);
};

class CArenaRenderer : public CLandRenderer
{
public:
    explicit CArenaRenderer(IRendererScene* scene) : CLandRenderer(scene) {}
    void Render() override;
};

class CNewTownRenderer : public CLandRenderer
{
public:
    explicit CNewTownRenderer(IRendererScene* scene) : CLandRenderer(scene) {}
    void Render() override;
};

class CDeckRenderer : public CLandFamilyRenderer
{
public:
    explicit CDeckRenderer(IRendererScene* scene) : CLandFamilyRenderer(scene) {}
    void Render() override;
};

class CRealTimeLandRenderer : public CLandFamilyRenderer
{
public:
    explicit CRealTimeLandRenderer(IRendererScene* scene) : CLandFamilyRenderer(scene) {}
    void Render() override;
};
