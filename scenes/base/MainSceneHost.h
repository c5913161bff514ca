// What the world scenes and the end scenes ask of the application, which is
// built above them: the screen fade, the world step, the data downloader, the
// field request, the connection and the scene the application names for a
// new field. The application registers its answers at start-up. Without a
// registered host every request fails as the application's does when it
// cannot do the work: nothing is sent, no download starts, the screen has no
// fade and no connection is held.
#pragma once

class CChatWindow;
class CMvCharacter;

class IMainSceneHost
{
public:
    virtual ~IMainSceneHost() {}

    // The one full-screen fade.
    virtual void SetFadeBlack() = 0;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual void ResetFade() = 0;
    virtual BOOL IsFadeBlack() = 0;
    virtual BOOL IsFadeClear() = 0;
    virtual BOOL IsFadingIn() = 0;
    virtual BOOL IsFadingOut() = 0;

    // The application's per-frame world step and the game core's own step.
    virtual void RunWorldTick() = 0;
    virtual void StepGameCore(float seconds) = 0;
    // Every character of the character map runs its frame.
    virtual void UpdateCharacters(float seconds) = 0;

    // The field's two data files both open (TRUE also for fields that need
    // none); the field's sound-bank and music-bank ids (0 = none) and whether
    // the sound manager holds a bank.
    virtual BOOL FieldFilesPresent() = 0;
    virtual DWORD GetFieldSoundBank() = 0;
    virtual DWORD GetFieldMusicBank() = 0;
    virtual BOOL HasSoundBank(DWORD bank) = 0;
    // The repair-tool flag: downloads may not start while it is set.
    virtual BOOL IsRepairToolRunning() = 0;
    // Kind 1 field data, 2 sound data.
    virtual void StartDataDownload(int kind, DWORD id) = 0;
    virtual BOOL IsDownloaderBusy() = 0;

    // The field request (category 14, sub-command 1); FALSE when it could not
    // be sent (no connection).
    virtual BOOL SendFieldRequest() = 0;
    // The player's position record goes to the server (kind 12).
    virtual void SendPositionReport() = 0;
    // The pending field change is applied to the map; the world scene the
    // application names for the new field.
    virtual void ApplyFieldChange() = 0;
    virtual int GetFieldSceneId() = 0;
    // The current field's kind and sub-kind (-1 outside a field).
    virtual int GetFieldKind() = 0;
    virtual int GetFieldSubKind() = 0;

    // The warning store's fatal slot takes a message text, or the
    // downloader's current text.
    virtual void SetFatalWarningText(UINT textId) = 0;
    virtual void SetDownloaderFatalWarning() = 0;

    // The game core's hold counter of key action 4 and whether the game core
    // takes the player's input now.
    virtual void ClearActionHold() = 0;
    virtual BOOL CanTakeWorldInput() = 0;
    // The affair queue is pumped once.
    virtual void PumpAffairs() = 0;

    // The game connection: closed at once, or its socket freed once it is no
    // longer connecting or connected (FALSE until then).
    virtual void CloseGameConnection() = 0;
    virtual BOOL ReleaseClosedConnection() = 0;
    virtual void ResetLoginState() = 0;
    // The game core's field-object lists are cleared and scene 28 becomes the
    // frame's pending scene.
    virtual void EndToErrorScene() = 0;
    // The scene the frame changes to at the start of its next frame.
    virtual void SetPendingScene(int sceneId, int param) = 0;
    // WM_CLOSE goes to the program's main window.
    virtual void CloseMainWindow() = 0;
    // The background music and the second stream fade out over that time (0
    // stops both at once).
    virtual void FadeOutMusic(DWORD ms) = 0;
    virtual void ResetGameCore() = 0;
    // The warning store is emptied (its fatal slot too).
    virtual void ClearWarningStore() = 0;

    // The frame's chat window (NULL before the frame made it).
    virtual CChatWindow* GetChatWindow() { return NULL; }
    // The cursor manager's cursor, and what the world's cursor is chosen
    // from; without an application the world shows no cursor of its own.
    virtual void SetCursor(int id) {}
    virtual BOOL GetCursorInput(struct SWorldCursorInput* out) { return FALSE; }
    // The target filter's priority of a character (0: not pickable; 0 for
    // every character while the application has no filter).
    virtual int GetTargetPriority(CMvCharacter* character) { return 0; }
};

void SetMainSceneHost(IMainSceneHost* host);
// NULL until the application registers one.
IMainSceneHost* GetMainSceneHost();
