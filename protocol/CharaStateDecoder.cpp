// The character state channel (category 101): what the game server pushes,
// unasked, about characters, ships and the world around the player. The frame
// reads the header, answers the sub-commands that carry at most one value
// itself and hands every other one to the reader of its group.
#include <cstdint>

#include "protocol/CharaStateSubs.h"
#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

namespace CharaStateFrame {

typedef int (CMvSocket::*PFN_GROUP)(const char* data, int length, int sub);

enum ERoute {
    kRefused,     // not accepted: -1
    kIgnored,     // accepted; nothing read, nothing raised
    kValue32,     // a u32 at offset 2 raised in the object's place
    kValue8,      // a u8 at offset 2 raised in the object's place
    kSignal,      // raised with nothing
    kGroup,       // read by its group's reader
};

const int kValue32Subs[] = {
    CHS_VALUE_86, CHS_VALUE_107, CHS_VALUE_125, CHS_VALUE_141,
};
const int kValue8Subs[] = {
    CHS_BYTE_99, CHS_BYTE_115, CHS_BYTE_118, CHS_BYTE_120, CHS_BYTE_124, CHS_BYTE_127, CHS_BYTE_128, CHS_BYTE_129,
    CHS_BYTE_130, CHS_BYTE_134, CHS_BYTE_140, CHS_BYTE_165,
};
const int kSignalSubs[] = {
    CHS_SIGNAL_101, CHS_SIGNAL_102, CHS_SIGNAL_116, CHS_SIGNAL_117, CHS_SIGNAL_136, CHS_SIGNAL_138, CHS_SIGNAL_169,
    CHS_SIGNAL_170,
};

const int kTextSubs[] = {
    CHS_SERVER_TEXT, CHS_SERVER_TEXT2, CHS_SERVER_TALK, CHS_ACTION, CHS_ACTION_U, CHS_MOVE, CHS_MOVE_TO, CHS_PLACE,
    CHS_CHARA_SIGNAL_21, CHS_CHARA_SIGNAL_22, CHS_CHARA_SIGNAL_23, CHS_PLAYER_PLACE_24, CHS_PLAYER_PLACE_25,
    CHS_ACTION_VALUE, CHS_CHARA_SIGNAL_47, CHS_CHARA_SIGNAL_62, CHS_CHARA_SIGNAL_63, CHS_CHARA_SIGNAL_64,
    CHS_CHARA_SIGNAL_68, CHS_LOGIN_MESSAGE, CHS_ACTION_PAIR, CHS_PLAYER_PLACE_93, CHS_PLAYER_PLACE_96,
    CHS_ACTION_STATE, CHS_LOGOUT, CHS_SERVER_VALUE,
};
const int kStatusSubs[] = {
    CHS_STATUS, CHS_STATUS_VALUE, CHS_STATUS_ARRAY5, CHS_STATUS_ARRAY4, CHS_STATUS_POSE, CHS_STATUS_EXTRA,
};
const int kNoticeSubs[] = {
    CHS_COMMAND_EXEC, CHS_TROUBLE, CHS_SHIP_TROUBLE, CHS_CONDITION_WORD, CHS_CONDITION_BYTE, CHS_CONDITION_BOTH,
    CHS_USER_STATE, CHS_APPEAL, CHS_APPEAL_COMMENT, CHS_BAZAAR, CHS_BLACKOUT, CHS_COMPANY_ID, CHS_COMPANY_NAME,
    CHS_TRACE_ID, CHS_TRACE, CHS_NPC_EMOTION, CHS_FORTUNE, CHS_PRIVATE_LAND, CHS_ITEM_DB, CHS_USER_88, CHS_USER_89,
    CHS_HISTORICAL_EVENT, CHS_OTHER_NAME, CHS_STAGE_BENEFIT, CHS_ATLAS_LAND_FLAG, CHS_ATK_DEF_PLUS,
};
const int kShipSubs[] = {
    CHS_SHIP_COURSE, CHS_SHIP_TURN, CHS_SHIP_HEADING, CHS_SHIP_STOP, CHS_SHIP_HOLD, CHS_SAIL_RATE_32,
    CHS_SAIL_RATE_33, CHS_SHIP_FOLLOW, CHS_ASSISTANT_SHIP_EXCHANGE, CHS_ASSISTANT_ACTION_POWER, CHS_AUTO_NAVIGATION,
    CHS_SHIP_STATE,
};
const int kSkillSubs[] = {
    CHS_SKILL_USE_35, CHS_SKILL_ATTENTION, CHS_SKILL_USE_SHORT, CHS_SKILL_USE_67, CHS_QUICK_SLOT_SUCCESS,
    CHS_QUICK_SLOT_SUCCESS_NONE, CHS_QUICK_SLOT_USE, CHS_SKILL_LIST, CHS_PET_SKILL_SURVEY, CHS_JA_SKILL_STATUS,
};
const int kAffairSubs[] = {
    CHS_FIELD_CODE, CHS_OBSERVATION, CHS_CREATURE, CHS_FISHING_43, CHS_FISHING_44, CHS_AFFAIR, CHS_FIELD_VALUE,
    CHS_LOAD, CHS_STR_AFFAIR, CHS_BF_MAGIC, CHS_BF_MAGIC_LIST, CHS_SALVAGE, CHS_EFFECT, CHS_OTHER_BATTLE,
    CHS_FIELD_FLAGS, CHS_FIELD_STATE, CHS_FIELD_OBJECT,
};
const int kListSubs[] = {
    CHS_OUTSIGHT, CHS_COMPANION, CHS_COMPANION_ACTION, CHS_FIREWORKS_ITEM, CHS_FIREWORKS_EVENT, CHS_NOTICE,
    CHS_FIREWORKS_EVENTS, CHS_HONG_SHOP_SEAL, CHS_LOGIN_NOTICE,
};
const int kEventSubs[] = {
    CHS_DUNGEON_PRODUCTION, CHS_DUNGEON_TIME, CHS_DUNGEON_HP, CHS_NEW_TOWN_BUILD, CHS_DUNGEON_CAUTION,
    CHS_DUNGEON_KEY_FLAG_110, CHS_DUNGEON_KEY_FLAG_111, CHS_DUNGEON_TIME_VALUE, CHS_DUNGEON_GIMMICK,
    CHS_DUNGEON_PRODUCTION2, CHS_GOLD_RUSH_MARKERS, CHS_ATLAS_TRIANGLE, CHS_ATLANTIS_POSITION, CHS_PHENOMENA,
    CHS_PHENOMENA_HINT, CHS_ARCTIC_PERMIT, CHS_LORE_152, CHS_RELIEF_RESCUE, CHS_FANTASY_SEA_INFO,
    CHS_FANTASY_SEA_VALUE, CHS_LORE_157, CHS_SAILOR_ITEM, CHS_PURSUIT_PRODUCTION,
};
const int kRangeSubs[] = {
    CHS_PIRATES_WAR_RANGE_144, CHS_PIRATES_WAR_RANGE_145, CHS_PIRATES_WAR_RANGE_146, CHS_PIRATES_WAR_RANGE_147,
    CHS_PIRATES_WAR_RANGE_148, CHS_PIRATES_WAR_ACTION_FLAG, CHS_PIRATES_WAR_PARAM, CHS_MONSTER_RANGE_159,
    CHS_MONSTER_RANGE_160, CHS_MONSTER_RANGE_161, CHS_MONSTER_RANGE_162, CHS_MONSTER_RANGE_163, CHS_MONSTER_PARAM,
    CHS_GUNPOWDER_PARAM,
};

struct SRoute {
    ERoute route;
    PFN_GROUP group;
};

// One slot per sub-command byte; slots not listed (0, 73, 74, 158 and all
// above the last) stay refused.
struct SRouteTable {
    SRoute slot[256];

    template <int N>
    void Set(const int (&subs)[N], ERoute route, PFN_GROUP group = nullptr)
    {
        for (int sub : subs) {
            slot[sub].route = route;
            slot[sub].group = group;
        }
    }

    SRouteTable()
    {
        for (SRoute& s : slot) {
            s.route = kRefused;
            s.group = nullptr;
        }
        slot[CHS_IGNORED].route = kIgnored;
        Set(kValue32Subs, kValue32);
        Set(kValue8Subs, kValue8);
        Set(kSignalSubs, kSignal);
        Set(kTextSubs, kGroup, &CMvSocket::DecodeCharaStateText);
        Set(kStatusSubs, kGroup, &CMvSocket::DecodeCharaStateStatus);
        Set(kNoticeSubs, kGroup, &CMvSocket::DecodeCharaStateNotice);
        Set(kShipSubs, kGroup, &CMvSocket::DecodeCharaStateShip);
        Set(kSkillSubs, kGroup, &CMvSocket::DecodeCharaStateSkill);
        Set(kAffairSubs, kGroup, &CMvSocket::DecodeCharaStateAffair);
        Set(kListSubs, kGroup, &CMvSocket::DecodeCharaStateList);
        Set(kEventSubs, kGroup, &CMvSocket::DecodeCharaStateEvent);
        Set(kRangeSubs, kGroup, &CMvSocket::DecodeCharaStateRange);
    }
};

const SRouteTable& Routes()
{
    static const SRouteTable table;
    return table;
}

// The value of a value sub-command rides in the object argument.
void* ValueAsObject(uint32_t value)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
}

} // namespace CharaStateFrame

int CMvSocket::DecodeCharaState(const char* data, int length)
{
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (ReadPushHeader(reader, header, true) != kMsgOk)
        return kMsgShort;
    const int sub = header.sub;
    if (sub < 1 || sub > kCharaStateLastSub)
        return kMsgShort;
    const CharaStateFrame::SRoute& route = CharaStateFrame::Routes().slot[sub];
    switch (route.route) {
    case CharaStateFrame::kIgnored:
        return kMsgOk;
    case CharaStateFrame::kValue32: {
        uint32_t value = 0;
        if (!reader.U32(value))
            return kMsgShort;
        return RaiseCharaState(sub, CharaStateFrame::ValueAsObject(value));
    }
    case CharaStateFrame::kValue8: {
        uint8_t value = 0;
        if (!reader.U8(value))
            return kMsgShort;
        return RaiseCharaState(sub, CharaStateFrame::ValueAsObject(value));
    }
    case CharaStateFrame::kSignal:
        return RaiseCharaState(sub, nullptr);
    case CharaStateFrame::kGroup:
        return (this->*route.group)(data, length, sub);
    case CharaStateFrame::kRefused:
    default:
        return kMsgShort;
    }
}

int CMvSocket::RaiseCharaState(int sub, void* object)
{
    NotifyEvent(kNotifyMessage, CAT_CHARA_STATE, sub, 0, object);
    return kMsgOk;
}
