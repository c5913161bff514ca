// Framework-wide definitions: run-time classes, diagnostics, exceptions,
// geometry helpers, module handles and the conversion code page.
#include "platform/afx/afx.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// Diagnostics

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, lpszFormat);
    vsnprintf(buffer, sizeof(buffer), lpszFormat, args);
    va_end(args);
    buffer[sizeof(buffer) - 1] = '\0';
    OutputDebugStringA(buffer);
}

void AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine) {
    char buffer[512];
    snprintf(buffer, sizeof(buffer), "Assertion failed: %s(%d)\n", lpszFileName, nLine);
    OutputDebugStringA(buffer);
}

BOOL AFXAPI AfxIsValidAddress(const void* p, UINT_PTR nBytes, BOOL bReadWrite) {
    (void)bReadWrite;
    return p != NULL || nBytes == 0;
}

BOOL AFXAPI AfxIsValidString(LPCSTR psz, int nLength) {
    (void)nLength;
    return psz != NULL;
}

BOOL AFXAPI AfxIsValidString(LPCWSTR psz, int nLength) {
    (void)nLength;
    return psz != NULL;
}

CDumpContext afxDump;

// ---------------------------------------------------------------------------
// Run-time classes

namespace {
// Head of the registered classes. Constant-initialised, so registration from
// other translation units' static constructors is safe in any order.
AFX_CLASSINIT* g_pFirstClassInit = NULL;
}  // namespace

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pNewClass) : m_pClass(pNewClass), m_pNext(g_pFirstClassInit) {
    g_pFirstClassInit = this;
}

CObject* CRuntimeClass::CreateObject() const {
    if (m_pfnCreateObject == NULL) return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != NULL; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == NULL) return NULL;
    if (strcmp(lpszClassName, "CObject") == 0) return RUNTIME_CLASS(CObject);
    for (AFX_CLASSINIT* p = g_pFirstClassInit; p != NULL; p = p->m_pNext)
        if (strcmp(p->m_pClass->m_lpszClassName, lpszClassName) == 0) return const_cast<CRuntimeClass*>(p->m_pClass);
    return NULL;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCWSTR lpszClassName) {
    if (lpszClassName == NULL) return NULL;
    CString name(lpszClassName);
    return FromName(name.GetString());
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != NULL ? pClass->CreateObject() : NULL;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCWSTR lpszClassName) {
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass != NULL ? pClass->CreateObject() : NULL;
}

const CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL};

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    if (pObject != NULL && pObject->IsKindOf(pClass)) return pObject;
    return NULL;
}

CObject* AFXAPI AfxStaticDownCast(CRuntimeClass* pClass, CObject* pObject) {
    ASSERT(pObject == NULL || pObject->IsKindOf(pClass));
    (void)pClass;
    return pObject;
}

// ---------------------------------------------------------------------------
// Exceptions

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)

void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != NULL) *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError > 0) *lpszError = '\0';
    return FALSE;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != NULL) *pnHelpContext = 0;
    if (lpszError != NULL && nMaxError > 0) *lpszError = L'\0';
    return FALSE;
}

void AFXAPI AfxThrowMemoryException() { throw new CMemoryException; }
void AFXAPI AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AFXAPI AfxThrowInvalidArgException() { throw new CInvalidArgException; }

// ---------------------------------------------------------------------------
// Geometry

void CRect::NormalizeRect() {
    if (left > right) { LONG t = left; left = right; right = t; }
    if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    const RECT a = *lpRect1;
    const RECT b = *lpRect2;
    left = a.left > b.left ? a.left : b.left;
    top = a.top > b.top ? a.top : b.top;
    right = a.right < b.right ? a.right : b.right;
    bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    const CRect a(lpRect1);
    const CRect b(lpRect2);
    if (a.IsRectEmpty()) {
        if (b.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        *this = b;
        return TRUE;
    }
    if (b.IsRectEmpty()) { *this = a; return TRUE; }
    left = a.left < b.left ? a.left : b.left;
    top = a.top < b.top ? a.top : b.top;
    right = a.right > b.right ? a.right : b.right;
    bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) {
    // As the system does: only a cut that removes a whole side shrinks it.
    CRect src(lpRectSrc1);
    if (src.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    CRect cut;
    if (cut.IntersectRect(&src, lpRectSrc2)) {
        if (cut.EqualRect(&src)) { SetRectEmpty(); return FALSE; }
        if (cut.top == src.top && cut.bottom == src.bottom) {
            if (cut.left == src.left) src.left = cut.right;
            else if (cut.right == src.right) src.right = cut.left;
        } else if (cut.left == src.left && cut.right == src.right) {
            if (cut.top == src.top) src.top = cut.bottom;
            else if (cut.bottom == src.bottom) src.bottom = cut.top;
        }
    }
    *this = src;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Module handles and code page

namespace {
HINSTANCE g_hInstance = NULL;
HINSTANCE g_hResource = NULL;
volatile LONG g_nCodePage = (LONG)AFX_DEFAULT_CODEPAGE;

// Lead-byte table of one code page, rebuilt when the page changes.
struct LeadByteTable {
    UINT nCodePage;
    bool lead[256];
};
LeadByteTable* volatile g_pLeadBytes = NULL;

LeadByteTable* BuildLeadBytes(UINT nCodePage) {
    LeadByteTable* t = new LeadByteTable;
    t->nCodePage = nCodePage;
    for (int b = 0; b < 256; ++b) t->lead[b] = IsDBCSLeadByteEx(nCodePage, (BYTE)b) != FALSE;
    return t;
}
}  // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    return g_hInstance != NULL ? g_hInstance : GetModuleHandleA(NULL);
}

void AFXAPI AfxSetInstanceHandle(HINSTANCE hInstance) { g_hInstance = hInstance; }

HINSTANCE AFXAPI AfxGetResourceHandle() {
    return g_hResource != NULL ? g_hResource : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

UINT AFXAPI AfxGetCodePage() { return (UINT)g_nCodePage; }

void AFXAPI AfxSetCodePage(UINT nCodePage) { InterlockedExchange(&g_nCodePage, (LONG)nCodePage); }

BOOL AFXAPI AfxIsDBCSLeadByte(BYTE b) {
    const UINT nCodePage = AfxGetCodePage();
    LeadByteTable* t = g_pLeadBytes;
    if (t == NULL || t->nCodePage != nCodePage) {
        // Old tables are kept: another thread may still be reading one, and
        // the code page changes at most a few times per run.
        t = BuildLeadBytes(nCodePage);
        g_pLeadBytes = t;
    }
    return t->lead[b] ? TRUE : FALSE;
}
