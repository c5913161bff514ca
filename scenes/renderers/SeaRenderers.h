// The renderers of the open sea and of the ports. The sea draws one list
// with its own lights and keeps the water out of the ships' hulls with the
// stencil buffer; the ports draw ships without fog and everything else with
// the world fog, object by object.
#pragma once

#include <vector>

#include "scenes/renderers/MainRenderer.h"

class CSeaRenderer : public CMainRenderer
{
public:
    explicit CSeaRenderer(IRendererScene* scene) : CMainRenderer(scene) {}
    void UpdateVisibleList() override { UpdateVisibleListSea(); }
    void Render() override;
    // The opaque pass of the list, then the ships' water masks.
    void RenderOpaque(const std::vector<I3DObject*>& list);

private:
    void SetTranslucentLights();
};

class CRealTimePortRenderer : public CMainRenderer
{
public:
    explicit CRealTimePortRenderer(IRendererScene* scene) : CMainRenderer(scene) {}
    void UpdateVisibleList() override { UpdateVisibleListPort(); }
    void Render() override;

protected:
    // The port's opaque and translucent passes with the fog switched per
    // object; fogAfterOcean applies the world fog again after the sea.
    void DrawPortPasses(BOOL fogAfterOcean);
};

class CPortRenderer : public CRealTimePortRenderer
{
public:
    explicit CPortRenderer(IRendererScene* scene) : CRealTimePortRenderer(scene) {}
    void Render() override;
};
