// The elements of a reference item: each names a host object by class plus one form
// (enumerated value, index, name, property or relative offset).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ActionFileReader;

enum RefForm : int32_t {
    refClass = 0,
    refEnumerated = 1,
    refIndex = 2,
    refName = 3,
    refProperty = 4,
    refOffset = 5,
};

// The position of tag in a table of four-character tags, or -1.
template <std::size_t N> int32_t IndexOfTag(const char* const (&tags)[N], const std::string& tag)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (tag == tags[i])
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The four-character form tag of each RefForm, indexed by it.
inline constexpr const char* kRefFormTags[] = {"Clss", "Enmr", "indx", "name", "prop", "rele"};

// The form with the given tag, or -1.
int32_t RefFormForTag(const std::string& tag);

class RefItem {
public:
    explicit RefItem(int32_t form)
        : form(form)
    {
    }
    virtual ~RefItem() = default;
    // Reads what follows the form tag.
    virtual bool Parse(ActionFileReader* reader) = 0;

    int32_t form;
    std::string className; // display name: read, stored empty
    std::string classID;

protected:
    // The display name and class identifier that every form starts with.
    void ParseClass(ActionFileReader* reader);
};

// A new, unparsed element of the given form; null for an unknown form.
std::unique_ptr<RefItem> NewRefItem(int32_t form);

class RefClss : public RefItem {
public:
    RefClss()
        : RefItem(refClass)
    {
    }
    bool Parse(ActionFileReader* reader) override;
};

class RefEnmr : public RefItem {
public:
    RefEnmr()
        : RefItem(refEnumerated)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string enumType;
    std::string value;
};

class Refindx : public RefItem {
public:
    Refindx()
        : RefItem(refIndex)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    int32_t index = 0;
};

class Refname : public RefItem {
public:
    Refname()
        : RefItem(refName)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string name;
};

class Refprop : public RefItem {
public:
    Refprop()
        : RefItem(refProperty)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    std::string key;
};

class Refrele : public RefItem {
public:
    Refrele()
        : RefItem(refOffset)
    {
    }
    bool Parse(ActionFileReader* reader) override;
    int32_t offset = 0;
};
