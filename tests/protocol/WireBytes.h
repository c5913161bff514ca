// Hand-built game messages for the decoder tables: big-endian fields
// appended one after the other.
#pragma once

#include <cstdint>
#include <string>

class CWire {
public:
    CWire& U8(int v) { m_bytes.push_back(static_cast<char>(v & 0xFF)); return *this; }
    CWire& U16(int v) { return U8(v >> 8).U8(v); }
    CWire& U32(uint32_t v) { return U8(static_cast<int>(v >> 24)).U8(static_cast<int>(v >> 16)).U8(static_cast<int>(v >> 8)).U8(static_cast<int>(v)); }
    // The bytes and one zero byte.
    CWire& Text(const std::string& utf8) { m_bytes += utf8; return U8(0); }
    CWire& Raw(const std::string& bytes) { m_bytes += bytes; return *this; }
    CWire& Fill(int count, int value) { m_bytes.append(static_cast<size_t>(count), static_cast<char>(value)); return *this; }

    const std::string& Str() const { return m_bytes; }
    int Length() const { return static_cast<int>(m_bytes.size()); }
    const char* Data() const { return m_bytes.data(); }
    // The first n bytes.
    std::string Cut(int n) const { return m_bytes.substr(0, static_cast<size_t>(n)); }

private:
    std::string m_bytes;
};
