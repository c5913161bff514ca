// The application's side of the world scenes and the end scenes; the
// application registers it when it is constructed.
#pragma once

class IMainSceneHost;

IMainSceneHost* GetAppMainSceneHost();
