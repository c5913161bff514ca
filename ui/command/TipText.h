// The hover tip: one framed text box drawn over the windows. Hover handlers
// show it once a frame while the cursor rests; the frame empties it at its
// start, so it goes away one frame after its owner stops showing it.
#pragma once

#include <windows.h>

class CMvDrawLink;

// Engine start: makes the tip's draw link.
void InitTipText();
// Start of every frame: the link takes the screen's rectangle and loses its tip.
void ResetTipText();
// Render step, after the message windows and before the sprites and the cursor.
void DrawTipText();
// Exit: the link is emptied, unregistered and deleted.
void ExitTipText();
// Shows text in a box under (or above) anchor, in screen coordinates; the
// last call of a frame wins. FALSE, and no tip, without a link or a text.
BOOL ShowTipText(const RECT* anchor, LPCWSTR text);
// The tip's draw link, NULL before the engine start and after the exit.
CMvDrawLink* GetTipTextLink();
