#include "platform/pch.h"

#include "world/scene/WorldSceneLink.h"

namespace {
IWorldSceneLink* g_worldSceneLink = NULL;
}  // namespace

IWorldSceneLink* GetWorldSceneLink() { return g_worldSceneLink; }
void SetWorldSceneLink(IWorldSceneLink* link) { g_worldSceneLink = link; }
