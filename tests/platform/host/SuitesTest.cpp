// The suites as a plug-in sees them: acquired through the basic suite, called through
// the C interface.
#include "Host.h"
#include "PISDK.h"
#include "Terminology.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

// Same four-character helper: the array size rejects any literal that is not exactly four
// characters.
constexpr uint32_t C(const char (&code)[5])
{
    return FourCharCode(code);
}

class SuitesTest : public ::testing::Test {
protected:
    // A failed acquire is recorded by EXPECT_EQ, and the pointer returned is whatever the call
    // left in suite, which starts as nullptr.
    template <typename Procs> const Procs* Acquire(const char* name, int32_t version)
    {
        const void* suite = nullptr;
        EXPECT_EQ(host.BasicSuite()->AcquireSuite(name, version, &suite), piNoErr) << name;
        return static_cast<const Procs*>(suite);
    }

    // host must stay declared before the suite pointers: members are initialized in declaration
    // order, and each pointer below is acquired from it.
    Host host;
    // Each suite is asked for at a fixed version; the first test shows the same name at another
    // version is not found.
    const PSActionDescriptorProcs* d = Acquire<PSActionDescriptorProcs>(kPSActionDescriptorSuite, 3);
    const PSActionListProcs* l = Acquire<PSActionListProcs>(kPSActionListSuite, 2);
    const PSActionReferenceProcs* r = Acquire<PSActionReferenceProcs>(kPSActionReferenceSuite, 3);
    const PSActionControlProcs* control = Acquire<PSActionControlProcs>(kPSActionControlSuite, 3);
    const PSDescriptorRegistryProcs* registry
        = Acquire<PSDescriptorRegistryProcs>(kPSDescriptorRegistrySuite, 1);
    const ASZStringSuite* z = Acquire<ASZStringSuite>(kASZStringSuite, 1);
    const PIPathProcs* paths = Acquire<PIPathProcs>(kPIPathSuite, 1);
};

TEST_F(SuitesTest, SuitesAreFoundByNameAndVersion)
{
    const void* suite = nullptr;
    EXPECT_EQ(host.BasicSuite()->AcquireSuite(kPSActionDescriptorSuite, 2, &suite), piSuiteNotFoundErr);
    EXPECT_EQ(host.BasicSuite()->AcquireSuite("No Such Suite", 1, &suite), piSuiteNotFoundErr);
    EXPECT_EQ(host.BasicSuite()->AcquireSuite(kPSUIHooksSuite, 1, &suite), piNoErr);
    // IsEqual compares names with case counting.
    EXPECT_TRUE(host.BasicSuite()->IsEqual("Do It", "Do It"));
    EXPECT_FALSE(host.BasicSuite()->IsEqual("Do It", "do it"));
}

TEST_F(SuitesTest, DescriptorsKeepEveryValueKindInOrder)
{
    PIActionDescriptor desc = nullptr, object = nullptr;
    PIActionList list = nullptr;
    PIActionReference ref = nullptr;
    PIPath path = nullptr;
    ASSERT_EQ(d->Make(&desc), piNoErr);
    d->Make(&object);
    d->PutInteger(object, C("Rd  "), 12);
    l->Make(&list);
    l->PutInteger(list, 5);
    r->Make(&ref);
    r->PutEnumerated(ref, C("Lyr "), C("Ordn"), C("Trgt"));
    paths->FromPOSIX("/tmp/a file.psd", &path);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};

    // Every value is put under a key equal to the code of its own type, which the loop below
    // relies on.
    d->PutInteger(desc, C("long"), -7);
    d->PutFloat(desc, C("doub"), 2.5);
    d->PutUnitFloat(desc, C("UntF"), C("#Pxl"), 3.5);
    d->PutString(desc, C("TEXT"), "hello");
    d->PutBoolean(desc, C("bool"), true);
    d->PutList(desc, C("VlLs"), list);
    d->PutObject(desc, C("Objc"), C("RGBC"), object);
    d->PutEnumerated(desc, C("enum"), C("BlnM"), C("Mltp"));
    d->PutReference(desc, C("obj "), ref);
    d->PutClass(desc, C("type"), C("RGBM"));
    d->PutAlias(desc, C("alis"), path);
    d->PutData(desc, C("tdta"), sizeof bytes, bytes);
    // The objects put are copies: changing or freeing the originals changes nothing.
    d->PutInteger(object, C("Rd  "), 99);
    d->Free(object);
    l->Free(list);
    r->Free(ref);
    paths->Free(path);

    uint32_t count = 0;
    ASSERT_EQ(d->GetCount(desc, &count), piNoErr);
    // Twelve puts under twelve distinct keys give twelve entries.
    ASSERT_EQ(count, 12u);
    for (uint32_t i = 0; i < count; ++i) {
        DescriptorKeyID key = 0;
        DescriptorTypeID type = 0;
        ASSERT_EQ(d->GetKey(desc, i, &key), piNoErr);
        ASSERT_EQ(d->GetType(desc, key, &type), piNoErr);
        EXPECT_EQ(type, key) << "each value was put under its own type's code, " << CodeText(key);
    }

    int32_t integer = 0;
    double real = 0;
    DescriptorUnitID unit = 0;
    PIBoolean flag = 0;
    EXPECT_EQ(d->GetInteger(desc, C("long"), &integer), piNoErr);
    EXPECT_EQ(integer, -7);
    EXPECT_EQ(d->GetFloat(desc, C("doub"), &real), piNoErr);
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(d->GetUnitFloat(desc, C("UntF"), &unit, &real), piNoErr);
    EXPECT_EQ(unit, C("#Pxl"));
    EXPECT_EQ(real, 3.5);
    EXPECT_EQ(d->GetBoolean(desc, C("bool"), &flag), piNoErr);
    EXPECT_TRUE(flag);

    char small[4];
    uint32_t length = 0;
    // The length counts the five characters without a terminator; a 4-byte buffer takes three of
    // them and the terminator.
    EXPECT_EQ(d->GetStringLength(desc, C("TEXT"), &length), piNoErr);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(d->GetString(desc, C("TEXT"), small, sizeof small), piNoErr);
    EXPECT_STREQ(small, "hel") << "cut to the buffer, terminated";

    PIActionDescriptor fetched = nullptr;
    DescriptorClassID objectClass = 0;
    // GetObject hands back a separate descriptor the caller frees; it still holds 12, the value at
    // the time of the put.
    ASSERT_EQ(d->GetObject(desc, C("Objc"), &objectClass, &fetched), piNoErr);
    EXPECT_EQ(objectClass, C("RGBC"));
    d->GetInteger(fetched, C("Rd  "), &integer);
    EXPECT_EQ(integer, 12);
    d->Free(fetched);

    DescriptorEnumTypeID enumType = 0;
    DescriptorEnumID enumValue = 0;
    EXPECT_EQ(d->GetEnumerated(desc, C("enum"), &enumType, &enumValue), piNoErr);
    EXPECT_EQ(enumValue, C("Mltp"));
    DescriptorClassID classValue = 0;
    EXPECT_EQ(d->GetClass(desc, C("type"), &classValue), piNoErr);
    EXPECT_EQ(classValue, C("RGBM"));

    PIPath alias = nullptr;
    char pathText[64];
    // GetAlias returns a new path, freed below after ToPOSIX writes its text into the 64-byte
    // buffer.
    ASSERT_EQ(d->GetAlias(desc, C("alis"), &alias), piNoErr);
    paths->ToPOSIX(alias, pathText, sizeof pathText);
    EXPECT_STREQ(pathText, "/tmp/a file.psd");
    paths->Free(alias);

    int32_t dataLength = 0;
    uint8_t data[8] = {};
    EXPECT_EQ(d->GetDataLength(desc, C("tdta"), &dataLength), piNoErr);
    EXPECT_EQ(dataLength, 8);
    EXPECT_EQ(d->GetData(desc, C("tdta"), data), piNoErr);
    EXPECT_EQ(std::memcmp(data, bytes, 8), 0);

    // Missing keys and other types are errors; putting again replaces in place.
    EXPECT_EQ(d->GetInteger(desc, C("none"), &integer), piKeyNotFoundErr);
    // doub holds a float, so reading it as an integer is a type error rather than a conversion.
    EXPECT_EQ(d->GetInteger(desc, C("doub"), &integer), piWrongTypeErr);
    // Replacing long with a string keeps it at index 0 instead of moving it to the end.
    d->PutString(desc, C("long"), "now text");
    DescriptorKeyID first = 0;
    d->GetKey(desc, 0, &first);
    EXPECT_EQ(first, C("long"));
    PIBoolean has = 0;
    d->Erase(desc, C("long"));
    d->HasKey(desc, C("long"), &has);
    EXPECT_FALSE(has);
    d->Free(desc);
}

TEST_F(SuitesTest, ListsAppendAndReadByIndex)
{
    PIActionList list = nullptr;
    l->Make(&list);
    // Indexes start at 0: the string is at 1, and 3 is past the three values.
    l->PutInteger(list, 1);
    l->PutString(list, "two");
    l->PutUnitFloat(list, C("#Prc"), 50);
    uint32_t count = 0;
    DescriptorTypeID type = 0;
    l->GetCount(list, &count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(l->GetType(list, 1, &type), piNoErr);
    // A string is stored with the type typeChar.
    EXPECT_EQ(type, static_cast<DescriptorTypeID>(typeChar));
    char text[8];
    EXPECT_EQ(l->GetString(list, 1, text, sizeof text), piNoErr);
    EXPECT_STREQ(text, "two");
    int32_t value = 0;
    EXPECT_EQ(l->GetInteger(list, 3, &value), piKeyNotFoundErr);
    EXPECT_EQ(l->GetInteger(list, 1, &value), piWrongTypeErr);
    l->Free(list);
}

TEST_F(SuitesTest, ReferencesWalkOutwardsThroughTheirContainers)
{
    PIActionReference ref = nullptr;
    // Each put adds an element; the property put first is the element GetForm reports, and
    // GetContainer yields the rest, so the forms come back in put order.
    r->Make(&ref);
    r->PutProperty(ref, C("Prpr"), C("Nm  "));
    r->PutName(ref, C("Lyr "), "Sharpen");
    r->PutIndex(ref, C("Chnl"), 2);
    r->PutOffset(ref, C("Lyr "), -1);
    r->PutIdentifier(ref, C("Dcmn"), 42);
    r->PutEnumerated(ref, C("capp"), C("Ordn"), C("Trgt"));
    r->PutClass(ref, C("SnpS"));

    const DescriptorFormID forms[]
        = {formProperty, formName, formIndex, formOffset, formIdentifier, formEnumerated, formClass};
    PIActionReference current = ref;
    for (std::size_t i = 0; i < std::size(forms); ++i) {
        DescriptorFormID form = 0;
        ASSERT_EQ(r->GetForm(current, &form), piNoErr);
        EXPECT_EQ(form, forms[i]) << "element " << i;
        PIActionReference container = nullptr;
        // GetContainer makes a new reference to the remaining elements; each is freed once read,
        // but ref itself is kept for the checks below.
        const PIErr error = r->GetContainer(current, &container);
        // After seven elements nothing remains, so the last GetContainer fails.
        if (i + 1 == std::size(forms))
            EXPECT_NE(error, piNoErr) << "the outermost element has no container";
        else
            ASSERT_EQ(error, piNoErr);
        if (current != ref)
            r->Free(current);
        current = container;
    }

    char name[16];
    DescriptorKeyID key = 0;
    uint32_t number = 0;
    EXPECT_EQ(r->GetProperty(ref, &key), piNoErr);
    EXPECT_EQ(key, C("Nm  "));
    EXPECT_EQ(r->GetIndex(ref, &number), piWrongTypeErr) << "the first element is a property";
    PIActionReference named = nullptr;
    // The container of ref starts with the second element put, the name.
    r->GetContainer(ref, &named);
    EXPECT_EQ(r->GetName(named, name, sizeof name), piNoErr);
    EXPECT_STREQ(name, "Sharpen");
    r->Free(named);
    r->Free(ref);
}

TEST_F(SuitesTest, TheRegistryKeepsCopies)
{
    PIActionDescriptor entry = nullptr, fetched = nullptr;
    d->Make(&entry);
    d->PutInteger(entry, C("EdgW"), 3);
    // Register stores a copy: the later change to 9 and the free leave what Get returns at 3.
    ASSERT_EQ(registry->Register("NV-Processor", entry, false), piNoErr);
    d->PutInteger(entry, C("EdgW"), 9);
    d->Free(entry);

    int32_t width = 0;
    ASSERT_EQ(registry->Get("NV-Processor", &fetched), piNoErr);
    d->GetInteger(fetched, C("EdgW"), &width);
    EXPECT_EQ(width, 3);
    d->Free(fetched);

    EXPECT_EQ(registry->Erase("NV-Processor"), piNoErr);
    EXPECT_EQ(registry->Get("NV-Processor", &fetched), piKeyNotFoundErr);
    // Erasing the same key twice fails the second time.
    EXPECT_EQ(registry->Erase("NV-Processor"), piKeyNotFoundErr);
}

TEST_F(SuitesTest, DescriptorHandlesRoundTripInsideTheProcess)
{
    PIActionDescriptor desc = nullptr, back = nullptr;
    d->Make(&desc);
    const uint64_t address = 0x1122334455667788;
    d->PutData(desc, C("VRDt"), sizeof address, &address);
    d->PutString(desc, C("VRMd"), "Vireo Palette 2");
    PIDescriptorHandle handle = nullptr;
    // AsHandle makes a handle from the descriptor and HandleToDescriptor a new descriptor from
    // that handle; the two descriptors and the handle are each released below.
    ASSERT_EQ(d->AsHandle(desc, &handle), piNoErr);
    ASSERT_EQ(d->HandleToDescriptor(handle, &back), piNoErr);
    uint64_t read = 0;
    EXPECT_EQ(d->GetData(back, C("VRDt"), &read), piNoErr) << "addresses survive inside the process";
    EXPECT_EQ(read, address);
    const void* suite = nullptr;
    host.BasicSuite()->AcquireSuite(kPIHandleSuite, 1, &suite);
    // The handle suite is acquired here because the fixture does not hold it.
    static_cast<const PIHandleProcs*>(suite)->Dispose(handle);
    d->Free(desc);
    d->Free(back);
}

TEST_F(SuitesTest, IdentifiersAndHostStrings)
{
    DescriptorTypeID id = 0;
    char text[32];
    // A string that is not a known term's identifier gets a run-time identifier no greater than
    // kHighestRuntimeID.
    EXPECT_EQ(control->StringIDToTypeID("colorSettings", &id), piNoErr);
    EXPECT_LE(id, kHighestRuntimeID);
    EXPECT_EQ(control->TypeIDToStringID(id, text, sizeof text), piNoErr);
    EXPECT_STREQ(text, "colorSettings");
    // With a 6-byte buffer the code's string identifier comes back cut to five characters and the
    // terminator.
    EXPECT_EQ(control->TypeIDToStringID(C("GsnB"), text, 6), piNoErr);
    EXPECT_STREQ(text, "gauss");

    ASZString name = nullptr;
    // The length argument 9 takes only the first nine characters, "Histogram".
    ASSERT_EQ(z->MakeFromCString("Histogram Curves", 9, &name), piNoErr);
    size_t length = 0;
    z->GetLength(name, &length);
    EXPECT_EQ(length, 9u);
    EXPECT_EQ(z->AsCString(name, text, sizeof text), piNoErr);
    EXPECT_STREQ(text, "Histogram");
    // One AddRef then two Releases balance the reference from creation and the one added.
    z->AddRef(name);
    z->Release(name);
    z->Release(name);
}

} // namespace
} // namespace platform
