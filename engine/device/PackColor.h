// Four-float colours become one ARGB word only where Direct3D takes a colour
// (vertex colours, the texture factor, clear colours).
#pragma once

#include <windows.h>

// Each channel times 255, truncated toward zero, and only its low byte kept:
// nothing is clamped, so 1.5 gives 126 and -0.5 gives 129. A NaN or an
// infinite channel gives 0 in its byte.
DWORD PackColor(float r, float g, float b, float a);
