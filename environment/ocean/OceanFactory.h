// The scenes' ocean objects. The ocean renderers are not built yet: COcean
// is declared only, the factories make none (the scenes run without an
// ocean, as when its creation fails), and the per-frame calls take NULL.
#pragma once

class C3DDevice;
class COcean;
class IOceanEnvironment;

// The ocean chosen by the mode and the scene's ocean quality; NULL when it
// cannot be made.
COcean* CreateOcean(C3DDevice* device, IOceanEnvironment* environment, int mode);
// A flat ocean; NULL when it cannot be made.
COcean* CreateFlatOcean(C3DDevice* device, IOceanEnvironment* environment, float farDistance);
// Releases the ocean's device objects and deletes it; NULL does nothing.
void ReleaseOcean(COcean* ocean, C3DDevice* device);
void UpdateOcean(COcean* ocean, float dt);
void DrawOcean(COcean* ocean, C3DDevice* device);
