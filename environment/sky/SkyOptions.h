// The graphics-option switches the sky objects read when they are created.
// The sky lies below the scenes, which own the graphics options, so the
// scenes copy the switches here before they build their sky.
#pragma once

#include <windows.h>

struct SSkyOptions
{
    BOOL skyShader;     // off: the dome computes its colours on the processor
    BOOL starShader;    // on: the stars load shader 502 and take a size per star
    BOOL moonBump;      // on: the moon's phase from the dot-3 normal map
    BOOL vertexShader;  // off: the controller makes the dome in fixed-function mode
    BOOL cloudLit;      // on: normal-mapped clouds (the graphics options' cloud blending)
};

// The process-wide switches; all off until the scenes set them.
SSkyOptions& GetSkyOptions();
