// The full-screen overlay drawn after each frame: started with the engine (no
// link yet), placed after each frame (its draw link made when missing and
// fitted to the screen), released at exit.
#pragma once

void InitScreenOverlay();
void PlaceScreenOverlay();
void ReleaseScreenOverlay();
BOOL IsScreenOverlayPlaced();
