// The record a module plug-in hands to the engine: its table of actions, messages and
// identity. Module plug-ins and the engine are built separately and meet only through
// this layout (64-bit, little-endian, natural alignment), so every offset is pinned below.
#pragma once

#include <cstddef>
#include <cstdint>

struct MODULEACTION {
    char name[128]; // module name the record feeds
    int32_t state; // state word applied to every effect of its files
    int32_t reserved; // zero
    const unsigned char* const* actionFiles; // scrambled, compressed action-file blobs
    int32_t actionFileCount;
    const char* const* actionConditions; // condition tokens, postfix order
    int32_t actionConditionCount;
};

struct PROCESSMODULEDATA {
    void* callbackData; // the engine's run parameters
    uint32_t moduleType; // 10, 20 or 30
    const unsigned char* moduleID; // scrambled identity block
    const MODULEACTION* actions; // actionCount contiguous records
    int32_t actionCount;
    const unsigned char* messages; // scrambled message block
};

static_assert(sizeof(void*) == 8, "module records are laid out for 64-bit processes");
static_assert(sizeof(MODULEACTION) == 168);
static_assert(offsetof(MODULEACTION, state) == 128);
static_assert(offsetof(MODULEACTION, reserved) == 132);
static_assert(offsetof(MODULEACTION, actionFiles) == 136);
static_assert(offsetof(MODULEACTION, actionFileCount) == 144);
static_assert(offsetof(MODULEACTION, actionConditions) == 152);
static_assert(offsetof(MODULEACTION, actionConditionCount) == 160);

static_assert(sizeof(PROCESSMODULEDATA) == 48);
static_assert(offsetof(PROCESSMODULEDATA, moduleType) == 8);
static_assert(offsetof(PROCESSMODULEDATA, moduleID) == 16);
static_assert(offsetof(PROCESSMODULEDATA, actions) == 24);
static_assert(offsetof(PROCESSMODULEDATA, actionCount) == 32);
static_assert(offsetof(PROCESSMODULEDATA, messages) == 40);
