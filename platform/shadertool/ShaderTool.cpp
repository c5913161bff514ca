// Build step: assembles vertex- and pixel-shader assembly texts (vs_1_1,
// ps_1_1) into the byte code that the resource libraries carry as "SHADER"
// resources. It runs under Wine at build time, so no byte code is kept in
// the repository.
//
// Usage: shadertool <text> <byte code out> [<text> <byte code out> ...]
#include <windows.h>
#include <d3dx9shader.h>

#include <cstdio>
#include <vector>

namespace
{
bool ReadWholeFile(const char* path, std::vector<char>* out)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        out->insert(out->end(), buffer, buffer + n);
    const bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool Assemble(const char* textPath, const char* outPath)
{
    std::vector<char> text;
    if (!ReadWholeFile(textPath, &text) || text.empty())
    {
        fprintf(stderr, "shadertool: cannot read %s\n", textPath);
        return false;
    }
    ID3DXBuffer* code = NULL;
    ID3DXBuffer* errors = NULL;
    const HRESULT hr = D3DXAssembleShader(text.data(), (UINT)text.size(), NULL, NULL, 0, &code, &errors);
    if (FAILED(hr) || !code)
    {
        fprintf(stderr, "shadertool: %s does not assemble (0x%08lx)\n", textPath, (unsigned long)hr);
        if (errors)
            fprintf(stderr, "%.*s\n", (int)errors->GetBufferSize(), (const char*)errors->GetBufferPointer());
        if (errors)
            errors->Release();
        if (code)
            code->Release();
        return false;
    }
    if (errors)
        errors->Release();
    const size_t size = code->GetBufferSize();
    FILE* f = fopen(outPath, "wb");
    bool ok = f != NULL && fwrite(code->GetBufferPointer(), 1, size, f) == size;
    if (f != NULL && fclose(f) != 0)
        ok = false;
    code->Release();
    if (!ok)
        fprintf(stderr, "shadertool: cannot write %s\n", outPath);
    return ok;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (argc - 1) % 2 != 0)
    {
        fprintf(stderr, "usage: shadertool <text> <byte code out> [...]\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (!Assemble(argv[i], argv[i + 1]))
        {
            DeleteFileA(argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
