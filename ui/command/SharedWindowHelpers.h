// Free helpers the windows of every feature call to turn game values into
// what a window draws: image ids and colours. Stateless.
#pragma once

#include <windows.h>

// The kind icon of a discovery kind or quest category, 1 to 20; -1 for none.
int GetKindImage607(int kind);
// The frame of a rarity rank 1 to 5; -1 for none.
int GetRankImage(int rank);
// The colour dimmed to 144/255 per colour channel (alpha kept) when dim.
DWORD DimColor(DWORD argb, BOOL dim);
