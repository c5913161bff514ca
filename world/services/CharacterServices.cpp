#include "platform/pch.h"

#include "world/services/CharacterServices.h"

#include "world/GameCore.h"
#include "world/services/ServiceCallObserver.h"

void RestartCharacterMovement(CMvCharacter& character, const CPosition3D& position, float heading) {
    (void)position;
    NotifyServiceCall("RestartMovement(%d,%.2f)", character.GetID(), heading);
}

void PlayBgm(int musicId, float volume) { NotifyServiceCall("PlayBgm(%d,%.2f)", musicId, volume); }
void PlayBgmOnce(int musicId, float volume) { NotifyServiceCall("PlayBgmOnce(%d,%.2f)", musicId, volume); }
// No music plays until the sound system is built.
BOOL IsBgmPlaying() { return AnswerServiceQuery("IsBgmPlaying", FALSE); }

// The sound system is not built: no ambient sound starts, and the players say so.
BOOL PlayAmbientSound(int a, int b) {
    NotifyServiceCall("PlayAmbientSound(%d,%d)", a, b);
    return FALSE;
}

BOOL PlayAmbientSoundEx(int a, int b, int c, int d, int e) {
    NotifyServiceCall("PlayAmbientSoundEx(%d,%d,%d,%d,%d)", a, b, c, d, e);
    return FALSE;
}

BOOL PlayAmbientPreset(int preset, int value) {
    NotifyServiceCall("PlayAmbientPreset(%d,%d)", preset, value);
    return FALSE;
}

BOOL StopAmbientSound() {
    NotifyServiceCall("StopAmbientSound");
    return TRUE;
}
