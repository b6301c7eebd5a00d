// The reference suite: building references element by element and reading them back.
#include "ActionValues.h"
#include "Handles.h"
#include "Suites.h"

namespace platform {

namespace {

// Appends at the end, so elements keep the order the plug-in added them in; the getters below read
// from the front. A null reference gives piParamErr, and nothing is added.
PIErr Add(PIActionReference reference, ReferenceElement element)
{
    return Guarded([&] {
        if (reference == nullptr)
            return PIErr {piParamErr};
        FromHandle(reference)->elements.push_back(std::move(element));
        return PIErr {piNoErr};
    });
}

// Runs read on the first element when it has the given form (any form when 0).
template <typename Read> PIErr First(PIActionReference reference, uint32_t form, Read read)
{
    // An empty reference is reported as piParamErr rather than piWrongTypeErr, so every getter
    // fails that way on a freshly made reference.
    if (reference == nullptr || FromHandle(reference)->elements.empty())
        return piParamErr;
    const ReferenceElement& element = FromHandle(reference)->elements.front();
    // Form 0 accepts any element; the form and class getters use it. A specific form that does not
    // match returns piWrongTypeErr and leaves the output untouched. For example, the index getter
    // on a reference whose first element is a name gives piWrongTypeErr.
    if (form != 0 && element.form != form)
        return piWrongTypeErr;
    return Guarded([&] {
        read(element);
        return PIErr {piNoErr};
    });
}

// The lambdas are positional and must stay in the field order of PSActionReferenceProcs; moving
// one changes which call a plug-in reaches.
const PSActionReferenceProcs referenceProcs = {
    [](PIActionReference* reference) {
        return Guarded([&] {
            *reference = ToHandle(new ActionReference);
            return PIErr {piNoErr};
        });
    },
    [](PIActionReference reference) {
        delete FromHandle(reference);
        return PIErr {piNoErr};
    },
    [](PIActionReference r, DescriptorClassID c) { return Add(r, ClassElement(c)); },
    [](PIActionReference r, DescriptorClassID c, DescriptorEnumTypeID type, DescriptorEnumID value) {
        return Add(r, EnumeratedElement(c, type, value));
    },
    [](PIActionReference r, DescriptorClassID c, uint32_t identifier) {
        return Add(r, IdentifierElement(c, identifier));
    },
    [](PIActionReference r, DescriptorClassID c, uint32_t index) { return Add(r, IndexElement(c, index)); },
    [](PIActionReference r, DescriptorClassID c, const char* name) {
        // A null name is refused before any element is built, so the reference is left as it was.
        return name != nullptr ? Add(r, NameElement(c, name)) : PIErr {piParamErr};
    },
    [](PIActionReference r, DescriptorClassID c, int32_t offset) { return Add(r, OffsetElement(c, offset)); },
    [](PIActionReference r, DescriptorClassID c, DescriptorKeyID key) {
        return Add(r, PropertyElement(c, key));
    },
    [](PIActionReference r, DescriptorFormID* form) {
        return First(r, 0, [&](const ReferenceElement& e) { *form = e.form; });
    },
    [](PIActionReference r, DescriptorClassID* desiredClass) {
        return First(r, 0, [&](const ReferenceElement& e) { *desiredClass = e.desiredClass; });
    },
    [](PIActionReference r, DescriptorEnumTypeID* type, DescriptorEnumID* value) {
        return First(r, formEnumerated, [&](const ReferenceElement& e) {
            // The type output is optional and skipped when null; the value is always written.
            if (type != nullptr)
                *type = e.enumerated.type;
            *value = e.enumerated.value;
        });
    },
    [](PIActionReference r, uint32_t* identifier) {
        return First(r, formIdentifier, [&](const ReferenceElement& e) { *identifier = e.number; });
    },
    [](PIActionReference r, uint32_t* index) {
        return First(r, formIndex, [&](const ReferenceElement& e) { *index = e.number; });
    },
    [](PIActionReference r, uint32_t* length) {
        return First(
            r, formName, [&](const ReferenceElement& e) { *length = static_cast<uint32_t>(e.name.size()); });
    },
    [](PIActionReference r, char* buffer, uint32_t size) {
        // copied carries CopyText's result out of the lambda. A failure from First wins, and
        // otherwise the caller gets whatever CopyText returned.
        PIErr copied = piNoErr;
        const PIErr read
            = First(r, formName, [&](const ReferenceElement& e) { copied = CopyText(e.name, buffer, size); });
        return read != piNoErr ? read : copied;
    },
    [](PIActionReference r, int32_t* offset) {
        return First(r, formOffset, [&](const ReferenceElement& e) { *offset = e.offset; });
    },
    [](PIActionReference r, DescriptorKeyID* key) {
        return First(r, formProperty, [&](const ReferenceElement& e) { *key = e.property; });
    },
    [](PIActionReference r, PIActionReference* container) {
        return Guarded([&] {
            // Fewer than two elements means there is no container, reported as piNoSuchObjectErr.
            // Otherwise the container is a new reference made of the elements after the first:
            // [e0, e1, e2] gives [e1, e2]. The caller owns it and frees it through the free entry.
            if (r == nullptr || FromHandle(r)->elements.size() < 2)
                return PIErr {piNoSuchObjectErr};
            const auto& elements = FromHandle(r)->elements;
            *container = ToHandle(new ActionReference {{elements.begin() + 1, elements.end()}});
            return PIErr {piNoErr};
        });
    },
};

} // namespace

const PSActionReferenceProcs* ReferenceSuite()
{
    // Every caller gets the address of the same static table.
    return &referenceProcs;
}

} // namespace platform
