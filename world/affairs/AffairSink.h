// Where the affairs put their effects: texts, chat-log lines, flow notices,
// sounds, pop-ups, motions and actions. The presentation lives in subsystems
// above the world state, so the affairs reach it through this interface; the
// application installs the real sink, and tests install a recording one.
#pragma once

class CChatLineInfo;
class CMvCharacter;

// A message text and its parameters in slot order (numbers and names).
class CAffairText {
public:
    static const int kMaxParams = 8;

    struct SParam {
        BOOL isString;
        int digit;
        CStringW text;
        BYTE attribute;
    };

    explicit CAffairText(UINT textId) : m_textId(textId), m_count(0) {}

    CAffairText& Digit(int value);
    CAffairText& String(LPCWSTR text, BYTE attribute = 0);
    // The character's name and attribute byte; an empty name without one.
    CAffairText& Name(const CMvCharacter* character);

    UINT GetTextId() const { return m_textId; }
    int GetCount() const { return m_count; }
    const SParam& GetParam(int index) const { return m_params[index]; }

private:
    UINT m_textId;
    SParam m_params[kMaxParams];
    int m_count;
};

// The kinds of on-screen flow notice, one per flow adder.
enum EAffairFlow {
    kFlowSentence,
    kFlowSentenceSkyBlue,
    kFlowSailor,
    kFlowPet,
    kFlowQuestGold,
    kFlowGetGold,
    kFlowDiscoverGold,
    kFlowDiscover,
    kFlowItemGet,
    kFlowItemDB,
    kFlowLost,
    kFlowLostItem,
    kFlowLostTrade,
    kFlowAppropriate,
    kFlowBuildShip,
    kFlowBirth,
    kFlowAssistant,
    kFlowFortune,
    kFlowBazaar,
    kFlowProduct,
    kFlowProductBigSuccess,
    kFlowExperiment,
    kFlowExperimentBigSuccess,
    kFlowExperimentMislead,
    kFlowExperimentIrregular,
    kFlowProductFail,
    kFlowExperimentItemLost,
    kFlowCatchFish,
    kFlowEvent,
    kFlowCenterImage,
    kFlowWaitCenterImage,
    kFlowLandBattleResult,
    kFlowLandBattleSupplyResult,
    kFlowCardBattleCombo,
    kFlowCardBattleBonus,
    kFlowInstitution,
    kFlowUniversity,
    kFlowEmperorElection,
    kFlowRelicGet,
    kFlowTreasureDiscovery,
    kFlowGanador,
    kFlowStillSentence,
    kFlowStillFrameSentence,
    kFlowTileStillItem,
    kFlowLoreGet,
    kFlowPhenomenaStage,
    kFlowAstronomyStage,
    kFlowAstronomyWorld,
    kFlowPursuitProductionGet,
    kFlowDungeonGimmickAllonInfo,
    kFlowDungeonGimmickDiscoveryChoice,
    kFlowDungeonGimmickNumberPuzzle,
};

const WORD kNoSound = 0xFFFF;

// One flow notice: its kind, the arguments of its adder in order (text,
// integers, one float, a record), and the two sounds that it plays once when
// it is first drawn (kNoSound for none).
struct SAffairFlow {
    static const int kMaxValues = 8;

    explicit SAffairFlow(EAffairFlow flowKind)
        : kind(flowKind), valueCount(0), number(0.0f), record(NULL), recordBytes(0), sound(kNoSound),
          secondSound(kNoSound) {
        memset(values, 0, sizeof(values));
    }
    SAffairFlow& Value(int value) {
        if (valueCount < kMaxValues) values[valueCount++] = value;
        return *this;
    }

    EAffairFlow kind;
    CStringW text;
    int values[kMaxValues];
    int valueCount;
    float number;
    const BYTE* record;
    UINT recordBytes;
    WORD sound;
    WORD secondSound;
};

class IAffairSink {
public:
    virtual ~IAffairSink() {}

    virtual CStringW BuildText(const CAffairText& text) = 0;
    virtual void AddChatLine(const CChatLineInfo& line) = 0;
    // FALSE when the flow holder takes no notice (inactive, or the notice
    // refuses its data).
    virtual BOOL AddFlow(const SAffairFlow& flow) = 0;
    virtual void PlaySound(WORD sound) = 0;
    virtual void ShowPopImage(DWORD objectId, int image, float seconds) = 0;
    virtual void ShowPopNumber(DWORD objectId, int value, DWORD argb, float seconds) = 0;
    virtual void SetMotion(CMvCharacter& character, int motion) = 0;
    virtual void DoAction(CMvCharacter& character, int action) = 0;
    // Sends the character action request; the sequence number or -1.
    virtual int SendAction(BYTE action) = 0;
};

IAffairSink& GetAffairSink();
// Installs a sink (NULL restores the default one) and returns the previous.
IAffairSink* SetAffairSink(IAffairSink* sink);
