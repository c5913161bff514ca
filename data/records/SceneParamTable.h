// The fifteen fixed looks a field or a server message can choose for the
// world scenes: fog, light colours, cloud density and sky values that replace
// the computed ones while a look is chosen.
#pragma once

const unsigned kSceneParamRecordCount = 15;

struct SSceneParamRecord
{
    float fogColor[4];     // red, green, blue, alpha (0..1)
    float fogStart;
    float fogEnd;
    float lightColor1[4];
    float lightColor2[4];
    float cloudDensity;    // scales the available cloud count, never above it
    float cloudFogStart;
    float cloudFogEnd;
    float skyFactor;
    float skyValues[3];
};

// Record index of the table. Unchecked: callers pass 0 to 14 only and
// answer "no record" themselves for anything else.
const SSceneParamRecord* GetSceneParamTableRecord(unsigned index);

// The cloud count drawn under a record's density factor: truncated and
// never more than the available count.
unsigned ApplyCloudDensity(unsigned available, float factor);

// The main scene's choice: the override index when it is not negative, else
// the default index; no record (NULL) above 14, so -1 for both gives none.
const SSceneParamRecord* SelectSceneParamRecord(int overrideIndex, int defaultIndex);
