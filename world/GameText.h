// Text helpers of the world state shared by list rows and handlers.
#pragma once

class CDataEmotion;

// Copies the text and, when it is wider than the width in pixels, cuts units
// from its end until it fits with room for the ellipsis text, which it then
// appends.
CStringW& FitTextToWidth(CStringW& out, LPCWSTR text, int width);

// The four message-text ids of an emotion record (which = 0 to 3).
UINT GetEmotionTextId(const CDataEmotion& emotion, int which);
