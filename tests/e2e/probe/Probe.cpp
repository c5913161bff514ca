// The end-to-end probe: a console program run beside the client in the same
// Wine prefix and display. Each command looks at (or types into) the running
// client from outside and prints one JSON object on its standard output:
//
//   probe state          code page, the desktop window's rectangle, visible
//                        top-level windows, the frame's children
//   probe texts          the static texts of every system dialog ("#32770")
//   probe font [DLL]     whether the face named by string 150 of the resource
//                        library has a glyph for U+AC00
//   probe shot FILE      the whole screen, through the screen DC, as a 32-bit BMP
//   probe click X Y      a left click at (X, Y) of the frame's client area
//   probe key VK         one key press (down and up)
//
// Text is printed as ASCII JSON (\u escapes), so the driver never depends on
// the console's code page.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const wchar_t kFrameClass[] = L"Marivel Game MainFrame";
const wchar_t kDialogClass[] = L"#32770";
const wchar_t kResourceLibrary[] = L"MrvNetRs.dll";
const UINT kFontFaceStringId = 150;
const wchar_t kHangulSyllableGa = 0xAC00;

std::string Json(const std::wstring& text)
{
    std::string out = "\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\u%04x", static_cast<unsigned>(c) & 0xFFFFu);
            out += buf;
        }
    }
    return out + "\"";
}

std::string JsonRect(const RECT& r)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[256] = {};
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

// The stored window text, read without a message to the window: a client
// that hangs must not hang the probe.
std::wstring TextOf(HWND hwnd)
{
    wchar_t text[1024] = {};
    ::InternalGetWindowText(hwnd, text, 1024);
    return text;
}

RECT ClientRectOnScreen(HWND hwnd)
{
    RECT r = {};
    ::GetClientRect(hwnd, &r);
    POINT topLeft = {r.left, r.top};
    POINT bottomRight = {r.right, r.bottom};
    ::ClientToScreen(hwnd, &topLeft);
    ::ClientToScreen(hwnd, &bottomRight);
    RECT out = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return out;
}

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM param)
{
    if (::IsWindowVisible(hwnd))
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> VisibleTopLevelWindows()
{
    std::vector<HWND> windows;
    ::EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::vector<HWND> ChildrenOf(HWND hwnd)
{
    std::vector<HWND> children;
    ::EnumChildWindows(hwnd, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

HWND FindFrame()
{
    for (HWND hwnd : VisibleTopLevelWindows()) {
        if (ClassOf(hwnd) == kFrameClass)
            return hwnd;
    }
    return NULL;
}

std::string WindowJson(HWND hwnd)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    RECT window = {};
    ::GetWindowRect(hwnd, &window);
    std::string out = "{\"pid\": " + std::to_string(pid);
    out += ", \"class\": " + Json(ClassOf(hwnd));
    out += ", \"title\": " + Json(TextOf(hwnd));
    out += ", \"window\": " + JsonRect(window);
    out += ", \"client\": " + JsonRect(ClientRectOnScreen(hwnd));
    out += ", \"iconic\": " + std::string(::IsIconic(hwnd) ? "true" : "false");
    out += "}";
    return out;
}

int State()
{
    // The desktop window exists once Wine's desktop process has started.
    RECT desktop = {};
    HWND desktopWindow = ::GetDesktopWindow();
    if (desktopWindow != NULL)
        ::GetWindowRect(desktopWindow, &desktop);
    std::string out = "{\"code_page\": " + std::to_string(::GetACP());
    out += ", \"desktop\": " + JsonRect(desktop);
    out += ", \"windows\": [";
    HWND frame = NULL;
    bool first = true;
    for (HWND hwnd : VisibleTopLevelWindows()) {
        out += first ? "" : ", ";
        out += WindowJson(hwnd);
        first = false;
        if (frame == NULL && ClassOf(hwnd) == kFrameClass)
            frame = hwnd;
    }
    out += "], \"frame_children\": [";
    first = true;
    if (frame != NULL) {
        for (HWND child : ChildrenOf(frame)) {
            RECT r = {};
            ::GetWindowRect(child, &r);
            out += first ? "" : ", ";
            out += "{\"class\": " + Json(ClassOf(child));
            out += ", \"id\": " + std::to_string(::GetDlgCtrlID(child));
            out += ", \"visible\": " + std::string(::IsWindowVisible(child) ? "true" : "false");
            out += ", \"window\": " + JsonRect(r) + "}";
            first = false;
        }
    }
    out += "]}";
    std::printf("%s\n", out.c_str());
    return 0;
}

int Texts()
{
    std::string out = "{\"dialogs\": [";
    bool first = true;
    for (HWND hwnd : VisibleTopLevelWindows()) {
        if (ClassOf(hwnd) != kDialogClass)
            continue;
        out += first ? "" : ", ";
        first = false;
        RECT r = {};
        ::GetWindowRect(hwnd, &r);
        out += "{\"title\": " + Json(TextOf(hwnd)) + ", \"window\": " + JsonRect(r) + ", \"texts\": [";
        bool firstText = true;
        for (HWND child : ChildrenOf(hwnd)) {
            const std::wstring cls = ClassOf(child);
            if (_wcsicmp(cls.c_str(), L"Static") != 0)
                continue;
            const std::wstring text = TextOf(child);
            if (text.empty())
                continue;
            out += firstText ? "" : ", ";
            out += Json(text);
            firstText = false;
        }
        out += "]}";
    }
    out += "]}";
    std::printf("%s\n", out.c_str());
    return 0;
}

int Font(const wchar_t* library)
{
    HMODULE module = ::LoadLibraryExW(library, NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (module == NULL) {
        std::printf("{\"error\": \"cannot load %ls (%lu)\"}\n", library, ::GetLastError());
        return 1;
    }
    wchar_t face[LF_FACESIZE] = {};
    const int length = ::LoadStringW(module, kFontFaceStringId, face, LF_FACESIZE);
    ::FreeLibrary(module);
    if (length <= 0) {
        std::printf("{\"error\": \"string %u is missing\"}\n", kFontFaceStringId);
        return 1;
    }
    LOGFONTW lf = {};
    lf.lfHeight = -12;
    lf.lfCharSet = HANGEUL_CHARSET;
    wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = ::CreateFontIndirectW(&lf);
    HDC dc = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t selected[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, selected);
    // Without any font file to realise, Wine keeps the asked-for face name and
    // still answers glyph indexes: a real font has data.
    const DWORD fontBytes = ::GetFontData(dc, 0, 0, NULL, 0);
    WORD index = 0xFFFF;
    const DWORD result = ::GetGlyphIndicesW(dc, &kHangulSyllableGa, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    const bool realised = fontBytes != GDI_ERROR && fontBytes > 0;
    const bool has = realised && result == 1 && index != 0xFFFF;
    std::printf("{\"face\": %s, \"selected\": %s, \"font_bytes\": %ld, \"glyph\": %u, \"has_glyph\": %s}\n",
                Json(face).c_str(), Json(selected).c_str(), realised ? static_cast<long>(fontBytes) : -1L,
                static_cast<unsigned>(index), has ? "true" : "false");
    return 0;
}

bool WriteAll(HANDLE file, const void* data, DWORD size)
{
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, NULL) && written == size;
}

int Shot(const wchar_t* path)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    void* bits = NULL;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    if (bitmap == NULL || bits == NULL) {
        std::printf("{\"error\": \"no bitmap of %dx%d\"}\n", width, height);
        return 1;
    }
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const BOOL copied = ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    const DWORD pixelBytes = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4u;
    BITMAPFILEHEADER head = {};
    head.bfType = 0x4D42;
    head.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    head.bfSize = head.bfOffBits + pixelBytes;
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    bool ok = file != INVALID_HANDLE_VALUE && copied;
    if (file != INVALID_HANDLE_VALUE) {
        ok = ok && WriteAll(file, &head, sizeof(head)) && WriteAll(file, &info.bmiHeader, sizeof(BITMAPINFOHEADER)) &&
             WriteAll(file, bits, pixelBytes);
        ::CloseHandle(file);
    }
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    if (!ok) {
        std::printf("{\"error\": \"the screen could not be written (%lu)\"}\n", ::GetLastError());
        return 1;
    }
    std::printf("{\"shot\": %s, \"width\": %d, \"height\": %d}\n", Json(path).c_str(), width, height);
    return 0;
}

int Send(std::vector<INPUT>& inputs)
{
    const UINT sent = ::SendInput(static_cast<UINT>(inputs.size()), &inputs[0], sizeof(INPUT));
    return sent == inputs.size() ? 0 : 1;
}

int Click(int x, int y)
{
    HWND frame = FindFrame();
    if (frame == NULL) {
        std::printf("{\"error\": \"no frame window\"}\n");
        return 1;
    }
    POINT p = {x, y};
    ::ClientToScreen(frame, &p);
    ::SetCursorPos(p.x, p.y);
    // Under Wine a bare button press may still carry the pointer's old
    // place: every input names the place itself, in absolute units.
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    const LONG dx = width > 1 ? static_cast<LONG>((p.x * 65535LL) / (width - 1)) : 0;
    const LONG dy = height > 1 ? static_cast<LONG>((p.y * 65535LL) / (height - 1)) : 0;
    const DWORD place = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    const DWORD flags[] = {place, place | MOUSEEVENTF_LEFTDOWN, place | MOUSEEVENTF_LEFTUP};
    std::vector<INPUT> inputs(3);
    for (size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dx = dx;
        inputs[i].mi.dy = dy;
        inputs[i].mi.dwFlags = flags[i];
    }
    const int result = Send(inputs);
    std::printf("{\"click\": [%ld, %ld], \"sent\": %s}\n", p.x, p.y, result == 0 ? "true" : "false");
    return result;
}

int Key(WORD vk)
{
    std::vector<INPUT> inputs(2);
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = vk;
    inputs[1].type = INPUT_KEYBOARD;
    inputs[1].ki.wVk = vk;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    const int result = Send(inputs);
    std::printf("{\"key\": %u, \"sent\": %s}\n", static_cast<unsigned>(vk), result == 0 ? "true" : "false");
    return result;
}

int Usage()
{
    std::fprintf(stderr, "usage: probe state | texts | font [DLL] | shot FILE | click X Y | key VK\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Usage();
    const std::wstring command = argv[1];
    int result = 2;
    if (command == L"state" && argc == 2)
        result = State();
    else if (command == L"texts" && argc == 2)
        result = Texts();
    else if (command == L"font" && argc <= 3)
        result = Font(argc == 3 ? argv[2] : kResourceLibrary);
    else if (command == L"shot" && argc == 3)
        result = Shot(argv[2]);
    else if (command == L"click" && argc == 4)
        result = Click(_wtoi(argv[2]), _wtoi(argv[3]));
    else if (command == L"key" && argc == 3)
        result = Key(static_cast<WORD>(_wtoi(argv[2])));
    else
        return Usage();
    std::fflush(stdout);
    return result;
}
