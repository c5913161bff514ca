#include "platform/pch.h"

#include "world/affairs/AffairSink.h"

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "world/services/CharacterServices.h"
#include "world/services/ChatServices.h"
#include "protocol/CharacterRequests.h"
#include "world/services/NetServices.h"
#include "world/services/ServiceCallObserver.h"

CAffairText& CAffairText::Digit(int value) {
    if (m_count < kMaxParams) {
        SParam& param = m_params[m_count++];
        param.isString = FALSE;
        param.digit = value;
        param.attribute = 0;
    }
    return *this;
}

CAffairText& CAffairText::String(LPCWSTR text, BYTE attribute) {
    if (m_count < kMaxParams) {
        SParam& param = m_params[m_count++];
        param.isString = TRUE;
        param.digit = 0;
        param.text = text;
        param.attribute = attribute;
    }
    return *this;
}

CAffairText& CAffairText::Name(const CMvCharacter* character) {
    if (character == NULL) return String(L"");
    return String(character->m_name, character->m_attribute);
}

namespace {
// Until the presentation subsystems install their sink: texts come from the
// message tables and chat lines go to the chat-log store; the other effects
// only go to the stand-in log.
class CDefaultAffairSink : public IAffairSink {
public:
    CStringW BuildText(const CAffairText& text) override {
        CParamDigit digits[CAffairText::kMaxParams];
        CParamString strings[CAffairText::kMaxParams];
        const CParam* params[CAffairText::kMaxParams];
        const int count = text.GetCount();
        for (int i = 0; i < count; ++i) {
            const CAffairText::SParam& param = text.GetParam(i);
            if (param.isString) {
                strings[i].m_strText = param.text;
                strings[i].m_byAttribute = param.attribute;
                params[i] = &strings[i];
            } else {
                digits[i].m_nValue = param.digit;
                params[i] = &digits[i];
            }
        }
        return CStringW(BuildMessageText(GetMessageTable(kMainMessageTable), text.GetTextId(), params, count));
    }

    void AddChatLine(const CChatLineInfo& line) override { GetChatLogStore().AddChatLogLine(line); }

    BOOL AddFlow(const SAffairFlow& flow) override {
        NotifyServiceCall("AddFlow(%d,%u,%u)", (int)flow.kind, flow.sound, flow.secondSound);
        return TRUE;
    }

    void PlaySound(WORD sound) override { PlaySoundEffect(sound); }

    void ShowPopImage(DWORD objectId, int image, float seconds) override {
        NotifyServiceCall("ShowPopImage(%lu,%d,%.1f)", (unsigned long)objectId, image, seconds);
    }

    void ShowPopNumber(DWORD objectId, int value, DWORD argb, float seconds) override {
        NotifyServiceCall("ShowPopNumber(%lu,%d,%08lx,%.1f)", (unsigned long)objectId, value, (unsigned long)argb,
                          seconds);
    }

    void SetMotion(CMvCharacter& character, int motion) override { character.AddShotEffect(motion); }
    void DoAction(CMvCharacter& character, int action) override { character.DoAction(action); }
    int SendAction(BYTE action) override {
        CMvSocket* socket = GetCharacterWorld().GetGameSocket();
        return socket != NULL ? ::SendAction(*socket, action) : 0;
    }
};

CDefaultAffairSink g_defaultSink;
IAffairSink* g_sink = &g_defaultSink;
}  // namespace

IAffairSink& GetAffairSink() { return *g_sink; }

IAffairSink* SetAffairSink(IAffairSink* sink) {
    IAffairSink* previous = g_sink;
    g_sink = sink ? sink : &g_defaultSink;
    return previous;
}
