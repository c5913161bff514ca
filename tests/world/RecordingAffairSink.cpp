#include "platform/pch.h"

#include "tests/world/RecordingAffairSink.h"

#include "tests/support/StandInLog.h"

#include "world/services/CharacterServices.h"

namespace {
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = FormatLogLine(format, args);
    va_end(args);
    return line;
}
}  // namespace

std::string Narrow(LPCWSTR text) {
    if (text == NULL || *text == 0) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    std::string out((size_t)bytes, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], bytes, NULL, NULL);
    out.resize((size_t)bytes - 1);
    return out;
}

CRecordingAffairSink::CRecordingAffairSink() : m_acceptFlows(TRUE) { m_previous = SetAffairSink(this); }

CRecordingAffairSink::~CRecordingAffairSink() { SetAffairSink(m_previous); }

void CRecordingAffairSink::Clear() {
    m_events.clear();
    m_chats.clear();
    m_flows.clear();
    m_sounds.clear();
}

CStringW CRecordingAffairSink::BuildText(const CAffairText& text) {
    CStringW built;
    built.Format(L"#%u", text.GetTextId());
    if (text.GetCount() > 0) {
        built += L'(';
        for (int i = 0; i < text.GetCount(); ++i) {
            const CAffairText::SParam& param = text.GetParam(i);
            if (i > 0) built += L',';
            if (param.isString) {
                built += param.text;
            } else {
                CStringW digit;
                digit.Format(L"%d", param.digit);
                built += digit;
            }
        }
        built += L')';
    }
    return built;
}

void CRecordingAffairSink::AddChatLine(const CChatLineInfo& line) {
    SChat chat = {line.m_type, line.m_code, line.m_flag, Narrow(line.m_secondText)};
    m_chats.push_back(chat);
    m_events.push_back(Format("chat %lu/%lu/%u %s", (unsigned long)line.m_type, (unsigned long)line.m_code,
                              line.m_flag, chat.text.c_str()));
}

BOOL CRecordingAffairSink::AddFlow(const SAffairFlow& flow) {
    if (!m_acceptFlows) return FALSE;
    SFlow record = {flow.kind, Narrow(flow.text), std::vector<int>(flow.values, flow.values + flow.valueCount),
                    flow.sound, flow.secondSound};
    m_flows.push_back(record);
    m_events.push_back(Format("flow %d %s %u %u", (int)flow.kind, record.text.c_str(), flow.sound, flow.secondSound));
    return TRUE;
}

void CRecordingAffairSink::PlaySound(WORD sound) {
    m_sounds.push_back(sound);
    m_events.push_back(Format("sound %u", sound));
}

void CRecordingAffairSink::ShowPopImage(DWORD objectId, int image, float seconds) {
    m_events.push_back(Format("popimage %lu %d", (unsigned long)objectId, image));
    (void)seconds;
}

void CRecordingAffairSink::ShowPopNumber(DWORD objectId, int value, DWORD argb, float seconds) {
    m_events.push_back(Format("popnumber %lu %d %08lx", (unsigned long)objectId, value, (unsigned long)argb));
    (void)seconds;
}

void CRecordingAffairSink::SetMotion(CMvCharacter& character, int motion) {
    m_events.push_back(Format("motion %d %d", character.GetID(), motion));
}

void CRecordingAffairSink::DoAction(CMvCharacter& character, int action) {
    m_events.push_back(Format("action %d %d", character.GetID(), action));
}

int CRecordingAffairSink::SendAction(BYTE action) {
    m_events.push_back(Format("send %u", action));
    return 1;
}
