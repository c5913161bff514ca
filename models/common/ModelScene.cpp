#include "platform/pch.h"

#include "models/common/ModelScene.h"

namespace
{
IModelScene* s_modelScene = NULL;
}

IModelScene* GetModelScene()
{
    return s_modelScene;
}

void SetModelScene(IModelScene* scene)
{
    s_modelScene = scene;
}
