// The option overlay of the message-window layer (drawn while game option
// flag 64 is set).
#pragma once

// The option overlay primitive exists (the message layer made it).
// Draws it when it exists and flag 64 of the game options is set.
void DrawOptionOverlay();
