// The messages that open and close a stay in the game: the login result
// (category 1), the leave exchange (2), the ping echo (3), the login result
// with the player's names (4) and the pre-login exchange (80). Categories 1
// to 4 carry no sub-command byte; they are raised with sub-command 0.
#pragma once

#include <cstdint>

// What the login and character decoders change beside the message they
// raise: flags of the application and of the game core. The application
// installs itself on the socket; without one the flags are not kept.
class IMvSessionState {
public:
    virtual ~IMvSessionState() {}
    // The first login result that passed its checks ends the before-login phase.
    virtual void ClearBeforeLogin() = 0;
    // Every login result with names that passed its checks sets it (1 or 0).
    virtual void SetNameDataFlag(int flag) = 0;
    // The character list: FALSE when its count was -1, TRUE otherwise.
    virtual void SetCharaListPresent(BOOL present) = 0;
    // The character load: TRUE when its last value is exactly 1.
    virtual void SetWorldFlag(BOOL flag) = 0;
};

// Wire sizes of the login messages.
const int kLoginMinBytes = 7;
const int kLogin2ReplyMinBytes = 5;
const int kLogin2RequestBytes = 5;
const int kPingMessageBytes = 5;
const int kLoginNmName1MaxBytes = 40;
const int kLoginNmName2MaxBytes = 20;
const int kPreloginSub = 1;
const int kPreloginMaxTextBytes = 32;
const int kPreloginRequestMaxBytes = 512;
