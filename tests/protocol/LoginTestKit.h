// Pieces of the login and character message tests: an application stand-in
// that copies every raised object while it lives, and a record of the session
// flags the decoders set.
#pragma once

#include <vector>

#include "protocol/LoginMessages.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/LoginObjects.h"

struct SRaised {
    int kind = 0, category = 0, sub = 0, code = 0;
    bool hasObject = false;
    CLoginNotifyObj login;
    CLoginNMNotifyObj loginNm;
    CLocalizeZrPreloginObj prelogin;
    CGameCharacterNotifyObj characters;
    CLoadNotifyObj load;
    CGameCharacterMakingNotifyObj making;
    CResultNotifyObj result;
};

class CCopyingSink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override;
    std::vector<SRaised> raised;
};

class CRecordingSession : public IMvSessionState {
public:
    void ClearBeforeLogin() override { ++beforeLoginClears; }
    void SetNameDataFlag(int flag) override { nameData.push_back(flag); }
    void SetCharaListPresent(BOOL present) override { listPresent.push_back(present); }
    void SetWorldFlag(BOOL flag) override { worldFlag.push_back(flag); }

    int beforeLoginClears = 0;
    std::vector<int> nameData;
    std::vector<BOOL> listPresent;
    std::vector<BOOL> worldFlag;
};

// A socket wired to both, never connected.
struct SDecoderBench {
    SDecoderBench()
    {
        socket.SetEventSink(&sink);
        socket.SetSessionState(&session);
    }
    int Decode(const std::string& m) { return socket.OnGameMessage(m.data(), static_cast<int>(m.size())); }

    CMvSocket socket;
    CCopyingSink sink;
    CRecordingSession session;
};
