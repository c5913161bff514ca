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
// Character information (sub-commands 41 to 46) by the data-state bits of the
// character it names; the kind is the sub-command less 41.
BOOL IsCharacterInfoSubCommand(int subCommand);
void HandleCharacterInfo(BOOL failed, int subCommand, int result, const void* object);
class CCharaAppealCommentNotifyObj;
// The text a character carries (sub-command 52), for a character that is held.
void StoreCharaAppealComment(const CCharaAppealCommentNotifyObj& comment);
// The reply to the player's seat request (sub-command 98).
void HandleSeatReply(BOOL failed, int result);
