#include "tests/protocol/LoginTestKit.h"

#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"

int CCopyingSink::OnSocketEvent(int kind, int category, int sub, int code, void* data)
{
    SRaised r;
    r.kind = kind;
    r.category = category;
    r.sub = sub;
    r.code = code;
    r.hasObject = data != nullptr;
    if (data) {
        switch (category) {
        case CAT_LOGIN: r.login = *static_cast<CLoginNotifyObj*>(data); break;
        case CAT_LOGIN_NM: r.loginNm = *static_cast<CLoginNMNotifyObj*>(data); break;
        case CAT_PRELOGIN: r.prelogin = *static_cast<CLocalizeZrPreloginObj*>(data); break;
        case CAT_CHARACTER:
            if (sub == 1 || sub == 3)
                r.characters = *static_cast<CGameCharacterNotifyObj*>(data);
            else if (sub == 2)
                r.load = *static_cast<CLoadNotifyObj*>(data);
            else if (sub == 5)
                r.making = *static_cast<CGameCharacterMakingNotifyObj*>(data);
            else if (static_cast<CObject*>(data)->IsKindOf(RUNTIME_CLASS(CResultNotifyObj)))
                r.result = *static_cast<CResultNotifyObj*>(data);
            break;
        default: break;
        }
    }
    raised.push_back(r);
    return 0;
}
