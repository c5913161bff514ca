// The edit boxes' shared input-method candidate window, and the option
// overlay of the message-window layer (drawn while game option flag 64 is set).
#pragma once

class CCandidateWindow
{
public:
    void Draw();
};

// The open candidate window, NULL when none is open.
CCandidateWindow*& CandidateWindowSlot();
void DrawCandidateWindow();

// The option overlay primitive exists (the message layer made it).
// Draws it when it exists and flag 64 of the game options is set.
void DrawOptionOverlay();
