// The application's answers to the start, warning, start-select and
// start-information scenes.
#pragma once

class ILoginSceneHost;

// The one host over the application object, registered at start-up.
ILoginSceneHost* GetAppLoginSceneHost();
