// Categories 111 and 121: the account and connection notices the server
// shows as system notices, the server's texts outside the chat channels, the
// account token, and notices that become affairs.
#pragma once

// The affair a user notice pushes for the player character.
const int kUserNoticeAffair = 340;

// The message text of a negative refusal code of sub-command 1.
int UserRefusalText(int code);
// The message text of a warning number of sub-command 4 (number 3 is 2600,
// which is shown only once a run).
int UserWarningText(int number);
// Whether a sub-command 6 value pushes the affair.
BOOL IsUserAffairValue(DWORD value);
// Forgets that text 2600 was shown; for tests, which run many notices in one
// program.
void ResetUserNoticeOnce();
