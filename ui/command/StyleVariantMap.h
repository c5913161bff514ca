// The style-variant mappers: an image id or frame style of the ordinary look
// turned into the one of a window's look. Variant 1 is the legacy look of the
// legacy command windows; every other variant keeps the value.
#pragma once

#include <windows.h>

int MapFrameStyle(BYTE styleVariant, int value);
int MapSkinImage(BYTE styleVariant, int value);
int MapButtonSkinImage(BYTE styleVariant, int value);
int MapIndexBackImage(BYTE styleVariant, int value);
int MapScrollArrowImage(BYTE styleVariant, int value);
int MapScrollArrowImage2(BYTE styleVariant, int value);
int MapScrollBarImage(BYTE styleVariant, int value);
int MapScrollThumbImage(BYTE styleVariant, int value);
int MapVerticalLineImage(BYTE styleVariant, int value);
int MapHorizontalLineImage(BYTE styleVariant, int value);
int MapBlueLineImage(BYTE styleVariant, int value);
// The legacy look has no command-button background: -1.
int MapCommandButtonBackImage(BYTE styleVariant, int value);
int MapCommandWindowImage(BYTE styleVariant, int value);
int MapSelectWordImage(BYTE styleVariant, int value);
int MapSelectWordFrameImage(BYTE styleVariant, int value);
int MapPlateImage(BYTE styleVariant, int value);
