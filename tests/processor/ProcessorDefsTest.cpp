// The processor's tables of domains, functions, parameters and blend modes.
#include "ProcessorDefs.h"
#include "AuxiliaryPlugins.h"
#include "Terminology.h"

#include <cstring>

namespace {

using namespace aux_test;
using namespace Norvane;

class ProcessorDefsTest : public AuxiliaryPluginsTest {
protected:
    // InitFuncs runs before every test so the function and domain tables exist; the last test
    // shows a second call changes nothing.
    ProcessorDefsTest() { InitFuncs(); }
};

TEST_F(ProcessorDefsTest, DomainsAreTheThreeMeasurements)
{
    struct Expected {
        const char* name;
        uint32_t key;
        double minimum, maximum;
    };
    // Each domain has a name, a key, a minimum and a maximum, in this order in the table.
    const Expected expected[] = {{"Width", C("Wdth"), 1, 30000}, {"Resolution", C("Rslt"), 10, 1000},
        {"Edge Width", C("EdgW"), 0, 255}};
    ASSERT_EQ(GetDomainDefCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const domainDef* domain = GetDomainDef(i);
        ASSERT_NE(domain, nullptr);
        EXPECT_STREQ(domain->name, expected[i].name);
        EXPECT_EQ(domain->key, expected[i].key);
        EXPECT_EQ(domain->minimum, expected[i].minimum);
        EXPECT_EQ(domain->maximum, expected[i].maximum);
        // Lookup by name returns the same entry as lookup by index.
        EXPECT_EQ(GetDomainDef(expected[i].name), domain);
    }
}

TEST_F(ProcessorDefsTest, FunctionsListTheirParametersInOrder)
{
    struct Parameter {
        const char* name;
        paramType type;
        uint32_t key;
        uint32_t unitOrType; // the unit of a unit float, the enumeration type of an enumerated one
        double minimum, maximum;
    };
    struct Expected {
        const char* name;
        uint32_t event;
        std::vector<Parameter> parameters;
    };
    // Gaussian Blur, High Pass and Unsharp Mask all list this same radius.
    const Parameter radius {"Radius", paramTypeUnitFloat, C("Rds "), C("#Pxl"), 0.1, 250};
    const std::vector<Expected> expected = {
        {"Gaussian Blur", C("GsnB"), {radius}},
        {"High Pass", C("HghP"), {radius}},
        {"Unsharp Mask", C("UnsM"),
            {{"Amount", paramTypeUnitFloat, C("Amnt"), C("#Prc"), 1, 500}, radius,
                {"Threshold", paramTypeInteger, C("Thsh"), 0, 0, 255}}},
        {"Fade", C("Fade"),
            {{"Opacity", paramTypeUnitFloat, C("Opct"), C("#Prc"), 0, 100},
                {"Mode", paramTypeEnum, C("Md  "), C("BlnM"), 0, 0}}},
    };
    ASSERT_EQ(GetFuncDefCount(), 4);
    for (int f = 0; f < 4; ++f) {
        const funcDef* function = GetFuncDef(f);
        ASSERT_NE(function, nullptr);
        EXPECT_STREQ(function->name, expected[f].name);
        EXPECT_EQ(function->eventID, expected[f].event);
        EXPECT_EQ(GetFuncDef(expected[f].name), function);
        const int count = static_cast<int>(expected[f].parameters.size());
        // Both flags give the same count and, below, the same definitions for these four
        // functions.
        ASSERT_EQ(function->GetParamDefCount(false), count);
        EXPECT_EQ(function->GetParamDefCount(true), count) << "every definition stands for itself";
        for (int p = 0; p < count; ++p) {
            const Parameter& want = expected[f].parameters[p];
            paramDef* definition = function->GetParamDef(p, false);
            ASSERT_NE(definition, nullptr);
            EXPECT_EQ(function->GetParamDef(p, true), definition);
            EXPECT_STREQ(definition->name, want.name);
            EXPECT_EQ(definition->type, want.type);
            EXPECT_EQ(definition->key, want.key);
            // The concrete class is found by dynamic_cast; a definition that is neither unit
            // float, integer nor enum makes the reference cast throw std::bad_cast, which fails
            // the test.
            if (const auto* unitFloat = dynamic_cast<paramDefUnitFloat*>(definition)) {
                EXPECT_EQ(unitFloat->unit, want.unitOrType);
                EXPECT_EQ(unitFloat->minimum, want.minimum);
                EXPECT_EQ(unitFloat->maximum, want.maximum);
            } else if (const auto* integer = dynamic_cast<paramDefInteger*>(definition)) {
                EXPECT_EQ(integer->minimum, want.minimum);
                EXPECT_EQ(integer->maximum, want.maximum);
            } else {
                EXPECT_EQ(dynamic_cast<paramDefEnum&>(*definition).enumType, want.unitOrType);
            }
        }
        // An index equal to the count is one past the end and gives nullptr.
        EXPECT_EQ(function->GetParamDef(count, false), nullptr);
        EXPECT_EQ(function->GetParamDef(count, true), nullptr);
    }
}

TEST_F(ProcessorDefsTest, TheFadeModesAreTheBlendModesInMenuOrder)
{
    // Codes, or the host's identifiers for the modes that have only a string identifier.
    const std::pair<const char*, std::string> modes[]
        = {{"Normal", "Nrml"}, {"Dissolve", "Dslv"}, {"Darken", "Drkn"}, {"Multiply", "Mltp"},
            {"Color Burn", "CBrn"}, {"Linear Burn", "linearBurn"}, {"Darker Color", "darkerColor"},
            {"Lighten", "Lghn"}, {"Screen", "Scrn"}, {"Color Dodge", "CDdg"}, {"Linear Dodge", "linearDodge"},
            {"Lighter Color", "lighterColor"}, {"Overlay", "Ovrl"}, {"Soft Light", "SftL"},
            {"Hard Light", "HrdL"}, {"Vivid Light", "vividLight"}, {"Linear Light", "linearLight"},
            {"Pin Light", "pinLight"}, {"Hard Mix", "hardMix"}, {"Difference", "Dfrn"}, {"Exclusion", "Xclu"},
            {"Hue", "H   "}, {"Saturation", "Strt"}, {"Color", "Clr "}, {"Luminosity", "Lmns"}};
    // Mode is Fade's second parameter, the enumeration listing the blend modes.
    auto& mode = dynamic_cast<paramDefEnum&>(*GetFuncDef("Fade")->GetParamDef(1, false));
    ASSERT_EQ(mode.items.Count(), 25);
    for (int i = 0; i < 25; ++i) {
        // Entries of four characters, including "H   " with its spaces, are codes; longer ones are
        // string identifiers turned into run-time identifiers.
        const uint32_t value = modes[i].second.size() == 4 ? platform::FourCharCode(modes[i].second)
                                                           : platform::StringIDToTypeID(modes[i].second);
        EXPECT_EQ(mode.items[i]->name, modes[i].first);
        EXPECT_EQ(mode.items[i]->value, value) << modes[i].first;
        EXPECT_EQ(mode.GetEnum(modes[i].first), value);
        EXPECT_STREQ(mode.GetName(value), modes[i].first);
    }
    // An unknown name gives 0 and an unknown value the empty string.
    EXPECT_EQ(mode.GetEnum("normal"), 0u) << "names compare exactly";
    EXPECT_STREQ(mode.GetName(C("Xxxx")), "");
}

TEST_F(ProcessorDefsTest, LookupsAnswerNothingOutsideTheTables)
{
    // Indexes outside 0 to 3 for functions and beyond 2 for domains give nullptr, as do a name in
    // the wrong case, a null name and an unknown domain.
    EXPECT_EQ(GetFuncDef(-1), nullptr);
    EXPECT_EQ(GetFuncDef(4), nullptr);
    EXPECT_EQ(GetDomainDef(3), nullptr);
    EXPECT_EQ(GetFuncDef("gaussian blur"), nullptr);
    EXPECT_EQ(GetFuncDef(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(GetDomainDef("Height"), nullptr);
}

TEST_F(ProcessorDefsTest, TheTablesAreBuiltOnce)
{
    funcDef* first = GetFuncDef(0);
    InitFuncs();
    EXPECT_EQ(GetFuncDefCount(), 4);
    EXPECT_EQ(GetDomainDefCount(), 3);
    // The same pointer after InitFuncs shows the tables were not rebuilt.
    EXPECT_EQ(GetFuncDef(0), first);
}

} // namespace
