// Parts of the character category's handler that other handlers and tests
// reach on their own.
#pragma once

class CLoadNotifyObj;
class CCharaWantedPersonNotifyObj;

// The world-entry answer into the options, the shortcut table, the game
// core's flags, the world table and the player's record.
void ApplyWorldEntryData(const CLoadNotifyObj& load);
// The newest wanted persons first: each incoming id leaves its old place, the
// list moves down by the count and the entries fill the first places. More
// than five entries change nothing.
void UpdateWantedPersons(const CCharaWantedPersonNotifyObj& update);
// The reply to the player's seat request (sub-command 98).
void HandleSeatReply(BOOL failed, int result);
