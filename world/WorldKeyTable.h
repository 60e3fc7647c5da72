// world/WorldKeyTable.h: the tables that say what each key of a world file does
#pragma once

#include <cstddef>
#include <string_view>

#include "world/Engine.h"
#include "world/WorldLine.h"

// A key that acts on an object through the engine's operations.
struct strObjectKey {
    std::string_view Name;
    void (*pfnRead)(const EWorldLine &line, HOBJECT hObject);
};

// A key that changes fields of one of an object's blocks. False refuses the line: the block is
// then neither stored nor created.
template <class Block>
struct strBlockKey {
    std::string_view Name;
    bool (*pfnRead)(const EWorldLine &line, Block &params);
};

template <class Key, size_t N>
const Key *FindKey(const Key (&keys)[N], const EWorldLine &line) {
    const std::string_view sName = line.GetKey();
    for (const Key &candidate : keys) {
        if (candidate.Name == sName) {
            return &candidate;
        }
    }
    return nullptr;
}

template <size_t N>
void ReadObjectKey(const strObjectKey (&keys)[N], const EWorldLine &line, HOBJECT hObject) {
    const strObjectKey *pKey = FindKey(keys, line);
    if (pKey) {
        pKey->pfnRead(line, hObject);
    }
}

// The block goes through the engine's setter for every line, because the setter is what decides
// whether the object keeps it: lines before a block's own switch are lost. These blocks live in a
// mesh's render object, where they are reached only through a getter and a setter.
template <auto pfnGet, auto pfnSet, class Block, size_t N>
void ReadBlockKey(const strBlockKey<Block> (&keys)[N], const EWorldLine &line, HOBJECT hObject) {
    const strBlockKey<Block> *pKey = FindKey(keys, line);
    if (!pKey) {
        return;
    }

    Block params;
    (g_Engine.*pfnGet)(hObject, &params);
    if (pKey->pfnRead(line, params)) {
        (g_Engine.*pfnSet)(hObject, &params);
    }
}

// The same for a block that the object holds: one it has already is read in place, for a block
// such as the actions' is large and a world has many lines of it. A read that refuses its line
// leaves the block as it was.
template <auto pBlock, auto pfnSet, class Block, size_t N>
void ReadOwnBlockKey(const strBlockKey<Block> (&keys)[N], const EWorldLine &line, HOBJECT hObject) {
    const strBlockKey<Block> *pKey = FindKey(keys, line);
    if (!pKey || !IsLive(hObject)) {
        return;
    }

    Block *pOwn = (hObject->*pBlock).Get();
    if (pOwn) {
        if (pKey->pfnRead(line, *pOwn)) {
            (g_Engine.*pfnSet)(hObject, pOwn);
        }
        return;
    }
    Block params;
    if (pKey->pfnRead(line, params)) {
        (g_Engine.*pfnSet)(hObject, &params);
    }
}

// Rows of a block's table for the keys that have the name of their field. The field's type says how
// a word is read.

// clang-format off
#define KEY_FIELD(member, ...)                                                                     \
    {#member, [](const EWorldLine &line, auto &params) {                                           \
        auto &field = params.member;                                                               \
        __VA_ARGS__;                                                                               \
        return true;                                                                               \
    }}
// clang-format on

// A flag, a number, or a vector or array of them with one word for each element.
#define KEY_VALUE(member) KEY_FIELD(member, line.ReadWords(field))

// The listed members of `field`, one word after the other.
#define KEY_GROUP(member, ...) KEY_FIELD(member, line.ReadWords(__VA_ARGS__))

// A text of at most `longest` characters: word 1, or the rest of the line. `label` is what the
// message about a longer text calls the field.
#define KEY_WORD_AS(member, longest, label)                                                        \
    KEY_FIELD(member, line.ReadWord<longest>(1, field, label))
#define KEY_REST_AS(member, longest, label) KEY_FIELD(member, line.ReadRest<longest>(field, label))
#define KEY_WORD(member, longest) KEY_WORD_AS(member, longest, #member)
#define KEY_REST(member, longest) KEY_REST_AS(member, longest, "")
