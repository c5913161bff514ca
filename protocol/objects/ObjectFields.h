// Building blocks of the accessor-style message objects: one private member
// per field with its default, a getter named after the field and the setter
// the decoder fills it through. Declaration order is field order.
#pragma once

#include <cstdint>

#include <d3dx9math.h>

// A plain numeric field.
#define MSG_FIELD(type, name, init)                         \
public:                                                     \
    type Get##name() const { return m_##name; }             \
    void Set##name(type value) { m_##name = value; }        \
private:                                                    \
    type m_##name = init;

// A four-float vector; the getter copies it out into the caller's vector.
#define MSG_VECTOR(name, init)                                                   \
public:                                                                          \
    void Get##name(D3DXVECTOR4& out) const { out = m_##name; }                   \
    const D3DXVECTOR4& Get##name() const { return m_##name; }                    \
    void Set##name(const D3DXVECTOR4& value) { m_##name = value; }               \
private:                                                                         \
    D3DXVECTOR4 m_##name = init;

// A wide text; a null pointer stores empty text.
#define MSG_TEXT(name)                                                           \
public:                                                                          \
    const CStringW& Get##name() const { return m_##name; }                       \
    void Set##name(const wchar_t* text) { m_##name = text ? text : L""; }        \
private:                                                                         \
    CStringW m_##name;

// A fixed run of values of one width: an indexed getter (0 outside the run),
// an indexed setter (ignores an index outside it) and the run by address.
#define MSG_ARRAY(type, name, count)                                                         \
public:                                                                                      \
    type Get##name(int index) const { return ElementOrZero(m_##name, index); }               \
    void Set##name(int index, type value) { SetElement(m_##name, index, value); }            \
    const type* Get##name##Array() const { return m_##name; }                                \
private:                                                                                     \
    type m_##name[count] = {};

// Positions start at the origin with w 1.0, directions at zero.
inline D3DXVECTOR4 DefaultPosition() { return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f); }
inline D3DXVECTOR4 DefaultDirection() { return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f); }

// Ship and item ids carry their class: class x 100000 + (id mod 100000); an
// id of 0 stays 0.
inline uint32_t SetIdClass(uint32_t idClass, uint32_t id)
{
    return id == 0 ? 0 : idClass * 100000u + id % 100000u;
}

// Indexed read of a fixed array: 0 outside it.
template <typename T, int N>
inline T ElementOrZero(const T (&values)[N], int index)
{
    return index >= 0 && index < N ? values[index] : T();
}

// Indexed write of a fixed array: an index outside it changes nothing.
template <typename T, int N>
inline void SetElement(T (&values)[N], int index, T value)
{
    if (index >= 0 && index < N)
        values[index] = value;
}

// Copies element i out; false (out untouched) outside the array.
template <typename T, int N>
inline bool CopyElement(const T (&values)[N], int index, T& out)
{
    if (index < 0 || index >= N)
        return false;
    out = values[index];
    return true;
}
