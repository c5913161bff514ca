// Conversions between the client's wide strings (UTF-16), UTF-8 (the game
// protocol, web and chat services) and the system's multibyte code page.
// UTF-8 covers the Basic Multilingual Plane only: three bytes at most per
// character, surrogates encoded one code unit at a time. Decoding turns the
// wave dash U+301C into the full-width tilde U+FF5E and the minus sign U+2212
// into the full-width hyphen-minus U+FF0D, as the game shows them.
#pragma once

#include <windows.h>

#include "platform/afx/AfxString.h"

// Every conversion answers TRUE; the result is in out. A length of -1 means
// up to the terminating NUL; a NULL text gives an empty string.
BOOL WideToUtf8(const wchar_t* text, CString& out, int length);
BOOL Utf8ToWide(const char* text, CStringW& out, int length);
// Converts with the system's ANSI code page, then shows the backslash as the
// yen sign under code page 932 and as the won sign under 949.
BOOL MultiByteToWideDisplay(const char* text, CStringW& out, UINT codePage, int length);
BOOL MultiByteToUtf8(const char* text, CString& out, UINT codePage, int length);
// The text without leading and trailing spaces, ideographic spaces, CR, LF, TAB.
BOOL TrimWide(const wchar_t* text, CStringW& out, int length);

// Code units before the NUL; 0 for NULL.
int WideLength(const wchar_t* text);
// Encodes at most maxChars characters (all up to the NUL when negative) into
// out, never past capacity bytes and never splitting a character; writes a
// NUL when room remains. With out NULL only counts. Returns the bytes written.
int EncodeUtf8(char* out, int capacity, const wchar_t* text, int maxChars);
// Decodes up to the NUL, or at most maxBytes bytes when that is not negative,
// into at most capacity characters; writes a NUL when room remains. A
// sequence cut short by the NUL or by maxBytes gives one U+FFFD and is never
// read past. With out NULL only counts. Returns the characters decoded.
int DecodeUtf8(wchar_t* out, int capacity, const char* text, int maxBytes);
// Continuation bytes a lead byte announces: 2, 1 or 0.
int Utf8TrailCount(BYTE lead);
