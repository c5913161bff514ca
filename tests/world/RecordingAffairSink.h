// An affair sink that records every effect instead of presenting it, so that
// affair tests check chat lines, flow notices, sounds, pop-ups, motions and
// actions without drawing. It installs itself for its lifetime.
//
// Texts are built as "#<id>" followed by the parameters in brackets:
// "#3001(Captain,5)". Every effect is also logged, in order, as one line of
// Events(): "chat 14/383/0 #3001(5)", "flow 0 #3367 1546 65535", "sound 1538",
// "popimage 7 131153", "popnumber 7 -5 ff009900", "motion 7 625",
// "action 7 5", "send 5".
#pragma once

#include <string>
#include <vector>

#include "world/affairs/AffairSink.h"
#include "world/services/ChatServices.h"

class CRecordingAffairSink : public IAffairSink {
public:
    struct SChat {
        DWORD type;
        DWORD code;
        BYTE flag;
        std::string text;
    };
    struct SFlow {
        EAffairFlow kind;
        std::string text;
        std::vector<int> values;
        WORD sound;
        WORD secondSound;
    };

    CRecordingAffairSink();
    ~CRecordingAffairSink() override;

    CStringW BuildText(const CAffairText& text) override;
    void AddChatLine(const CChatLineInfo& line) override;
    BOOL AddFlow(const SAffairFlow& flow) override;
    void PlaySound(WORD sound) override;
    void ShowPopImage(DWORD objectId, int image, float seconds) override;
    void ShowPopNumber(DWORD objectId, int value, DWORD argb, float seconds) override;
    void SetMotion(CMvCharacter& character, int motion) override;
    void DoAction(CMvCharacter& character, int action) override;
    int SendAction(BYTE action) override;

    const std::vector<std::string>& Events() const { return m_events; }
    const std::vector<SChat>& Chats() const { return m_chats; }
    const std::vector<SFlow>& Flows() const { return m_flows; }
    const std::vector<WORD>& Sounds() const { return m_sounds; }
    void Clear();

    // The flow holder refuses notices while this is FALSE.
    BOOL m_acceptFlows;

private:
    std::vector<std::string> m_events;
    std::vector<SChat> m_chats;
    std::vector<SFlow> m_flows;
    std::vector<WORD> m_sounds;
    IAffairSink* m_previous;
};

// UTF-16 to UTF-8, for comparing recorded texts.
std::string Narrow(LPCWSTR text);
