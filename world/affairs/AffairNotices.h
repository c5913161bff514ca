// The building blocks of the affairs: the system chat line, the character
// action, the announcement records that an affair fills on its stack and the
// operations that apply them, and the functions outside the executor that
// queue particular affairs.
//
// In every record a text is a message text id (-1 for none), a sound a sound
// effect id (kNoSound for none) and a pop image an image id (-1 for none).
// "self" fields apply when the object is the player's own character, "others"
// fields when it is another character.
#pragma once

#include "world/affairs/AffairSink.h"

class CMvCharacter;

const int kNoText = -1;
const int kNoImage = -1;
const float kPopSeconds = 5.0f;
const DWORD kPopGreen = 0xFF009900;
const DWORD kPopRed = 0xFFFF0000;

struct SAffairNotice {
    SAffairNotice() : selfChatText(kNoText), othersChatText(kNoText), selfFlowText(kNoText), sound(kNoSound),
                      secondSound(kNoSound) {}
    int selfChatText;
    int othersChatText;
    int selfFlowText;
    WORD sound;
    WORD secondSound;
};

struct SAffairSailorNotice {
    SAffairSailorNotice() : selfSailorFlowText(kNoText), selfChatText(kNoText), popImage(kNoImage), sound(kNoSound),
                            secondSound(kNoSound) {}
    int selfSailorFlowText;
    int selfChatText;
    int popImage;
    WORD sound;
    WORD secondSound;
};

struct SAffairNotice20 {
    SAffairNotice20() : selfSailorFlowText(kNoText), selfChatText(kNoText), othersChatText(kNoText),
                        popImage(kNoImage), sound(kNoSound), secondSound(kNoSound) {}
    int selfSailorFlowText;
    int selfChatText;
    int othersChatText;
    int popImage;
    WORD sound;
    WORD secondSound;
};

struct SAffairMotionNotice {
    static const DWORD kNoMotion = 4;
    SAffairMotionNotice() : selfChatText(kNoText), othersChatText(kNoText), motionKind(kNoMotion), sound(kNoSound),
                            secondSound(kNoSound) {}
    int selfChatText;
    int othersChatText;
    DWORD motionKind;  // 0 to 3; 4 or more: no motion
    WORD sound;
    WORD secondSound;
};

struct SAffairPopNotice {
    SAffairPopNotice() : selfChatText(kNoText), othersChatText(kNoText), sound(kNoSound), secondSound(kNoSound),
                         popImage(kNoImage) {}
    int selfChatText;
    int othersChatText;
    WORD sound;
    WORD secondSound;
    int popImage;
};

struct SAffairPopNumberNotice {
    SAffairPopNumberNotice() : selfChatText(kNoText), othersChatText(kNoText), value(0), sound(kNoSound),
                               secondSound(kNoSound) {}
    int selfChatText;
    int othersChatText;
    int value;
    WORD sound;
    WORD secondSound;
};

struct SAffairPopChatNotice {
    SAffairPopChatNotice() : selfChatText(kNoText), popImage(kNoImage), sound(kNoSound), secondSound(kNoSound) {}
    int selfChatText;
    int popImage;
    WORD sound;
    WORD secondSound;
};

struct SAffairItemNotice {
    SAffairItemNotice() : selfChatText(kNoText), itemKey(0), popImage(kNoImage), sound(kNoSound),
                          secondSound(kNoSound) {}
    int selfChatText;
    int itemKey;
    int popImage;
    WORD sound;
    WORD secondSound;
};

// A system line of the chat log (type 14, code 383) with the flag byte.
void AddSystemChatLine(LPCWSTR text, BYTE flag);
// The player's own character takes the action and tells the server, while it
// is present and not in special field mode; nothing for anybody else.
void PerformAffairAction(CMvCharacter* object, BYTE action);
// For the player: chat line of the text with the number, then sound 1550.
void AnnounceDigit(CMvCharacter* object, int textId, DWORD n);

// Common effects, as the affair tables name them.
void AffairChatLine(const CAffairText& text, BYTE flag = 0);
void AffairPopImage(const CMvCharacter* object, int image);
void AffairPopNumber(const CMvCharacter* object, int value, DWORD argb);
void AffairMotion(CMvCharacter* object, int motion);
// Motion m, or n while the character is shown aboard its ship.
void AffairMotionPair(CMvCharacter* object, int motion, int specialMotion);
void AffairPlaySound(WORD sound);
// Plays sound when set, otherwise secondSound when set.
void AffairPlayOneSound(WORD sound, WORD secondSound);
// Plays each of the two that is set.
void AffairPlayBothSounds(WORD sound, WORD secondSound);

void ApplyAffairNotice(CMvCharacter* object, const SAffairNotice& notice);
void ApplyAffairCountNotice(CMvCharacter* object, const SAffairNotice& notice, int a, int b);
void ApplySailorNotice(CMvCharacter* object, const SAffairSailorNotice& notice);
void ApplySailorNotice20(CMvCharacter* object, const SAffairNotice20& notice, BYTE chatFlag);
void ApplyMotionNotice(CMvCharacter* object, const SAffairMotionNotice& notice);
void ApplyChatPair(CMvCharacter* object, int selfText, int othersText);
void ApplyPopNotice(CMvCharacter* object, const SAffairPopNotice& notice);
void ApplyPopNumberNotice(CMvCharacter* object, const SAffairPopNumberNotice& notice);
void ApplyPopChatNotice(CMvCharacter* object, const SAffairPopChatNotice& notice, BYTE chatFlag);
void ApplyItemNotice(CMvCharacter* object, const SAffairItemNotice& notice);

// Queue the mode affairs 291 to 294 of the player's sea modes.
void QueueModeEnterAffair(CMvCharacter* object);
void QueueModeChangeAffair(CMvCharacter* object, int newMode);
// Pop image 0x20058 over the object, then sound 1543 when asked.
void ShowPopImageWithSound(CMvCharacter* object, BOOL withSound);
// Affair 504 for the player with a byte and five integers.
void QueueServerEventAffair(BYTE b, int v1, int v2, int v3, int v4, int v5);
