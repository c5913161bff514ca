// The small indicator of the input method's conversion mode: started with the
// engine, updated before each frame is drawn, placed (its draw link made and
// fitted to the screen) after each frame, released at exit.
#pragma once

void InitInputModeIndicator();
void UpdateInputModeIndicator();
void PlaceInputModeIndicator();
void ReleaseInputModeIndicator();
// TRUE while the indicator has its draw link.
BOOL IsInputModeIndicatorPlaced();
