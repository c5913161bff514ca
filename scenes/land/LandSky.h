// The real-time sky the port and the towns share: the sky controller, clouds,
// colour table, rain and snow and the ocean, each held by its scene. These
// free functions are the steps both scenes take over those parts alike.
#pragma once

#include <d3dx9math.h>

#include "scenes/renderers/MainRenderer.h"

class C3DDevice;
class CMainScene;
class CCloudController;
class CMvMap;
class COcean;
class CSeaGridLocator;
class CSkyController;
class CSkyEnvironmentTable;
class CWeatherController;

namespace LandSky {

// The world's map; NULL without a game core.
CMvMap* WorldMap();
// The world state keeps no field-environment word, environment number or
// weather zone yet: clear weather, record 0, no zone.
DWORD FieldEnvironmentWord();
DWORD EnvironmentByte();
DWORD WeatherZone();

// The sky's overcast is kept at or below 1.
float Clamp1(float v);
// Each channel clamped to 0..1.
D3DXCOLOR Saturate(const D3DXCOLOR& c);

// The modes each scene builds its sky parts in.
struct SSkyModes {
    int colorTable;
    int sky;
    int clouds;
    int particles;
    int ocean;
};

// Builds the colour table, sky (turned to heading), clouds, rain and snow and
// the ocean into the given pointers; a failing part is traced on the scene
// and stops the build.
BOOL CreateSkyParts(C3DDevice* device, CMainScene& scene, const SSkyModes& modes, float heading,
                    CSkyEnvironmentTable*& colorManager, CSkyController*& sky, CCloudController*& clouds,
                    CWeatherController*& particles, COcean*& ocean);
// Releases and clears the sky, clouds, rain and snow, ocean and colour table.
void ReleaseSkyParts(C3DDevice* device, CSkyEnvironmentTable*& colorManager, CSkyController*& sky,
                     CCloudController*& clouds, CWeatherController*& particles, COcean*& ocean);
// Rebuilds the ocean in mode and, with rain and snow, adds or drops their
// ripple layer as the wave option asks; FALSE without an ocean.
BOOL RecreateOcean(C3DDevice* device, CMainScene& scene, int oceanMode, COcean*& ocean, CWeatherController* particles);
// Starts the weather again: the zone's grid and colour record when there is
// a zone, then the clouds, sky and rain and snow.
void ResetWeather(DWORD zone, DWORD environmentByte, CSeaGridLocator* grid, CSkyEnvironmentTable* colorManager,
                  CCloudController* clouds, CSkyController* sky, CWeatherController* particles);

// The colour table's current sky key handed to the sky, its haze in the
// scene's fog colour and at most the overcast's strength.
void ApplySkyKey(CSkyController* sky, const SSceneFog& fog);
// The latitude of the player's position (0 without a locator).
float PlayerLatitude(const CSeaGridLocator* grid);
// Night unless the sun is brighter than the night threshold.
BOOL IsNight(const CSkyController* sky);
// The clouds' colour: both layers added and saturated.
D3DXCOLOR CloudColor(const CCloudController* clouds);
// The haze colour: the sky colour led towards the clouds' colour by the
// overcast or the clouds' mix, whichever is more.
D3DXCOLOR HazeColor(const CSkyController* sky, const CCloudController* clouds);
// Both fogs take the sky colour mixed with the clouds' colour; unchanged
// without a sky or clouds.
void UpdateFogColors(const CSkyController* sky, const CCloudController* clouds, SSceneFog& fogMain, SSceneFog& fogSecond);
// The larger of the overcast and the clouds' cover.
float CloudCover(const CSkyController* sky, const CCloudController* clouds);

}  // namespace LandSky
