#include "protocol/objects/WorldFeatureObjects.h"

IMPLEMENT_DYNAMIC(CPrivateLandNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CDolphinNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CDolphinActionNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CFireworksItemNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CFireworksEventNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CInstanceDungeonProductionNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CInstanceDungeonTimeNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CInstanceDungeonCautionNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CInstanceDungeonKeyFlagNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CInstanceDungeonGimmickChangeNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CInstanceDungeonHpNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CAssistantShipExchangeNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CAssistantActionPowerNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CQuickSlotUseSuccessNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CNewTownObjectBuildNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CGoldRushMapMarkerNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CWorldAtlasTriangleNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CAtlantisPositionNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaAtlasLandFlagNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CPhenomenaNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CPhenomenaHintNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CPetSkillSurveyNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CJASkillStatusNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CArcticPermitNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CAutoNavigationNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CPiratesWarRangeNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CPiratesWarActionFlagNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CPiratesWarParamNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CMonsterRangeNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CMonsterParamNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CGunPowderParamNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CLoginNoticeNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CLoreNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CReliefRescueParamNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CShipStateNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CFantasySeaInfoNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CSailorItemNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CPursuitProductionMpdelNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaAtkDefPlusNotifyObj, CObject)

CGoldRushMapMarkerNotifyObj::CGoldRushMapMarkerNotifyObj() : count(0)
{
    for (D3DXVECTOR4& position : positions)
        position = DefaultPosition();
}

CWorldAtlasTriangleNotifyObj::CWorldAtlasTriangleNotifyObj()
{
    for (D3DXVECTOR4& corner : corners)
        corner = DefaultPosition();
}

CAtlantisPositionNotifyObj::CAtlantisPositionNotifyObj() : byte1(0), value(0), position(DefaultPosition()) {}

CCharaAtlasLandFlagNotifyObj::CCharaAtlasLandFlagNotifyObj() : flag1(0), flag2(0) {}

CPhenomenaNotifyObj::CPhenomenaNotifyObj() : byte1(0), value1(0), position(DefaultPosition()), value2(0), byte2(0) {}

CPhenomenaHintNotifyObj::CPhenomenaHintNotifyObj() : value(0) {}

CPetSkillSurveyNotifyObj::CPetSkillSurveyNotifyObj() : count(0)
{
    for (D3DXVECTOR4& position : positions)
        position = DefaultPosition();
}

CJASkillStatusNotifyObj::CJASkillStatusNotifyObj() : flag1(0), flag2(0), byte1(0) {}

CArcticPermitNotifyObj::CArcticPermitNotifyObj() : permit(0) {}

CAutoNavigationNotifyObj::CAutoNavigationNotifyObj() : routeId(0), state(0) {}

CPiratesWarRangeNotifyObj::CPiratesWarRangeNotifyObj()
    : rangeKind(0), a(0), rangeVector(DefaultPosition()), e(0.0f), f(0.0f)
{
}

CPiratesWarActionFlagNotifyObj::CPiratesWarActionFlagNotifyObj() : value1(0), value2(0) {}

CPiratesWarParamNotifyObj::CPiratesWarParamNotifyObj()
    : mode(0), value1(0), byte1(0), shorts(), short4(0), byte2(0), value2(0), byte3(0), byte4(0), byte5(0), values()
{
}

CMonsterRangeNotifyObj::CMonsterRangeNotifyObj()
    : monsterKind(0), monsterByte(0), a(0), rangeVector(DefaultPosition()), e(0.0f), f(0.0f), g(0), h(0.0f)
{
}

CMonsterParamNotifyObj::CMonsterParamNotifyObj() : kind(0), charaId(0), value(0), byte1(0), values() {}

CGunPowderParamNotifyObj::CGunPowderParamNotifyObj() : byte1(0), values() {}

CLoginNoticeNotifyObj::CLoginNoticeNotifyObj() : byte1(0), text1(), text2(), value(0), byte2(0) {}

CLoreNotifyObj::CLoreNotifyObj() : short1(0), value(0), position(DefaultPosition()), byte1(0) {}

CReliefRescueParamNotifyObj::CReliefRescueParamNotifyObj() : byte1(0), value1(0), value2(0) {}

CShipStateNotifyObj::CShipStateNotifyObj() : value(0), flags(0), short1(0), short2(0), slotIndex(0), slots() {}

CFantasySeaInfoNotifyObj::CFantasySeaInfoNotifyObj() : halves(), value(0), position(DefaultPosition()), byte1(0) {}

CSailorItemNotifyObj::CSailorItemNotifyObj() : value(kDefaultValue) {}

CPursuitProductionMpdelNotifyObj::CPursuitProductionMpdelNotifyObj()
    : value(0), byte1(0), short1(0), value2(-1), value3(-1), byte2(0xFF), flag(0)
{
}

CCharaAtkDefPlusNotifyObj::CCharaAtkDefPlusNotifyObj() : byte1(0), byte2(0) {}
