// The application's implementation of the scene base's layer services; the
// application registers it when it is constructed (tests may register it
// without an application).
#pragma once

class ISceneLayerHost;

ISceneLayerHost* GetAppSceneLayerHost();
