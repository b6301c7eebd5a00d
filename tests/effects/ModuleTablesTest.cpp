// The tables both module plug-ins hand the engine, as the engine receives them (the request
// road: a callback called with the plug-in's record), checked against the binding tables
// written out below: module types, record counts, module names, state words, blobs per
// record and the condition tokens of the example records.
#include "Commands.h"
#include "Host.h"
#include "ModuleData.h"
#include "Terminology.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform;

// One action as received, copied into owned strings and vectors so it can still be checked after
// the plug-in's callback has returned and its arrays are no longer read.
struct Record {
    std::string name;
    int32_t state;
    int32_t blobs;
    std::vector<std::string> conditions;
};

struct Module {
    uint32_t type = 0;
    std::vector<Record> records;
};

// Receive is passed on as a plain function pointer, which carries no capture, so it finds its
// target through this file-scope pointer; Ask sets it to its local Module only for the length of
// Play.
Module* received = nullptr;

// Copies the module type and every action, in order, into *received, taking actionCount and
// actionConditionCount as the array lengths; a count of zero leaves the records or conditions
// empty. It dereferences received unchecked, so it must run only while Ask has it set.
void Receive(PROCESSMODULEDATA* data)
{
    received->type = data->moduleType;
    for (int32_t i = 0; i < data->actionCount; ++i) {
        const MODULEACTION& action = data->actions[i];
        Record record {action.name, action.state, action.actionFileCount, {}};
        for (int32_t c = 0; c < action.actionConditionCount; ++c)
            record.conditions.emplace_back(action.actionConditions[c]);
        received->records.push_back(std::move(record));
    }
}

// What the plug-in answering event hands over when asked for its data.
Module Ask(Host& host, const char* event)
{
    Module module;
    received = &module;
    void (*callback)(PROCESSMODULEDATA*) = Receive;
    ActionDescriptor request;
    // The host reads the callback's address back from raw bytes, so the pointer's own sizeof
    // callback bytes are copied out with memcpy rather than cast to a byte buffer.
    std::vector<uint8_t> address(sizeof callback);
    std::memcpy(address.data(), &callback, sizeof callback);
    request.Put(StringIDToTypeID("GetModuleData"), RawData {address});
    request.Put(StringIDToTypeID("CallbackData"), RawData {std::vector<uint8_t>(8, 0)});
    std::unique_ptr<ActionDescriptor> result;
    // EXPECT rather than ASSERT, since an ASSERT cannot return from a function that returns a
    // value; after a failed Play the empty module still comes back, and the callers' size checks
    // fail on it.
    EXPECT_EQ(host.Play(StringIDToTypeID(event), &request, plugInDialogSilent, &result), piNoErr);
    // module is destroyed on return, so leaving received pointing at it would leave it dangling
    // for any later callback.
    received = nullptr;
    return module;
}

// Turns the literals into std::string so EXPECT_EQ compares token text rather than pointer values.
std::vector<std::string> Tokens(std::initializer_list<const char*> tokens)
{
    return {tokens.begin(), tokens.end()};
}

class ModuleTablesTest : public ::testing::Test {
protected:
    ModuleTablesTest()
    {
        // Commands are registered before the plug-ins are loaded, so each test's host has both in
        // place before Ask plays an event.
        AddAllCommands(host);
        host.LoadPlugins(PLUGINS_DIR);
    }

    Host host;
};

TEST_F(ModuleTablesTest, TheSharpeningModule)
{
    const Module module = Ask(host, "Vireo Intake Sharpener 2");
    EXPECT_EQ(module.type, 30u);
    // ASSERT stops the test here, because the loop below indexes records 0 through 37 without
    // bounds checks.
    ASSERT_EQ(module.records.size(), 38u);
    // Records by range: module name, state word, blobs per record.
    const struct {
        int first, last;
        const char* name;
        int32_t state;
        int32_t blobs;
    } ranges[] = {
        {0, 3, "Vireo Intake Sharpener 2", 0x100, 8},
        {4, 5, "Vireo Studio Sharpener 2", 0x100, 3},
        {6, 7, "Vireo Final Sharpener 2", 0x180, 1},
        {8, 13, "Vireo Final Sharpener 2", 0x180, 1},
        {14, 15, "Vireo Final Sharpener 2", 0x1C0, 1},
        {16, 37, "Vireo Final Sharpener 2", 0x140, 1},
    };
    // Summed over the ranges: 4 records × 8 + 2 × 3 + 32 × 1 = 70, the total checked after the
    // loop.
    int blobs = 0;
    for (const auto& range : ranges) {
        for (int r = range.first; r <= range.last; ++r) {
            const Record& record = module.records[r];
            SCOPED_TRACE("record " + std::to_string(r));
            EXPECT_EQ(record.name, range.name);
            EXPECT_EQ(record.state, range.state);
            EXPECT_EQ(record.blobs, range.blobs);
            // At least four tokens keeps the three-token prefix slice and back() in bounds and
            // apart from each other.
            ASSERT_GE(record.conditions.size(), 4u);
            EXPECT_EQ(std::vector<std::string>(record.conditions.begin(), record.conditions.begin() + 3),
                Tokens({"PSVersion", "10", ">="}));
            EXPECT_EQ(record.conditions.back(), "&&");
            blobs += record.blobs;
        }
    }
    EXPECT_EQ(blobs, 70);
    // Postfix tokens: each comparison's two operands come before its operator, and each "&&" joins
    // the test just before it to everything that precedes it.
    EXPECT_EQ(module.records[2].conditions,
        Tokens({"PSVersion", "10", ">=", "Mode", "Grayscale", "==", "&&", "EXIF", "!", "&&"}));
    EXPECT_EQ(module.records[9].conditions,
        Tokens({"PSVersion", "10", ">=", "Resolution", "210", ">", "&&", "Resolution", "270", "<=", "&&"}));
    EXPECT_EQ(module.records[17].conditions,
        Tokens({"PSVersion", "10", ">=", "Mode", "Grayscale", "==", "&&", "Width", "175", ">=", "&&", "Width", "325",
            "<", "&&"}));
}

TEST_F(ModuleTablesTest, ThePaletteModule)
{
    const Module module = Ask(host, "Vireo Palette 2");
    EXPECT_EQ(module.type, 20u);
    ASSERT_EQ(module.records.size(), 16u);
    const int32_t states[16] = {
        0x133, 0x130, 0x133, 0x130, 0x133, 0x130, 0x133, 0x130, 0x133, 0x133, 0x133, 0x133, 0x133, 0x133, 0x133, 0x133};
    const int32_t blobs[16] = {1, 1, 1, 1, 1, 1, 1, 1, 4, 3, 1, 2, 2, 2, 2, 1};
    int total = 0;
    for (int r = 0; r < 16; ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        EXPECT_EQ(module.records[r].name, "Vireo Palette 2");
        EXPECT_EQ(module.records[r].state, states[r]);
        EXPECT_EQ(module.records[r].blobs, blobs[r]);
        total += module.records[r].blobs;
    }
    // Eight records of 1, then 4 + 3 + 1 + 2 + 2 + 2 + 2 + 1 = 17, for 25 in all.
    EXPECT_EQ(total, 25);
    EXPECT_EQ(module.records[0].conditions, Tokens({"DocProfile", "ProPhoto RGB", "==", "PSVersion", "9", ">=", "&&"}));
    EXPECT_EQ(module.records[14].conditions,
        Tokens({"DocProfile", "ProPhoto RGB", "ColorMatch RGB", ",", "sRGB IEC61966-2.1", ",", "!=", "PSVersion", "9",
            ">=", "&&"}));
}

} // namespace
