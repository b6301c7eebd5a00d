// The condition language of module tables: tokens in postfix order over eight
// variables, number and string literals and ten operators, for example
//   "PSVersion" "10" ">=" "Mode" "RGB" "==" "&&".
// Any unsupported operation makes the whole condition false.
#pragma once

#include "Arrays.h"

#include <string>
#include <vector>

// The facts the variables stand for; each is asked afresh every time its token occurs.
class ConditionFacts {
public:
    virtual ~ConditionFacts() = default;
    virtual double HostVersion() const = 0; // "PSVersion"
    virtual std::string DocumentProfile() const = 0; // "DocProfile"
    virtual std::string HostName() const = 0; // "Host"
    virtual bool CameraData() const = 0; // "EXIF"
    virtual double Resolution() const = 0; // "Resolution", pixels per inch
    virtual double WidthPixels() const = 0; // "Width"
    virtual std::string ModeName() const = 0; // "Mode"
    virtual double EdgeWidth() const = 0; // "EdgeWidth"
};

// Raised by an operation on kinds it does not support.
class ConditionalException { };

class ConditionalItem {
public:
    enum Kind { kBoolean = 1, kNumber = 2, kString = 3, kList = 4 };

    explicit ConditionalItem(bool value);
    explicit ConditionalItem(double value);
    explicit ConditionalItem(const char* value);
    // A list of the elements of left (or left itself) followed by those of right.
    ConditionalItem(const ConditionalItem& left, const ConditionalItem& right);

    // Each returns a new boolean item (the caller owns it) or raises ConditionalException.
    ConditionalItem* operator==(const ConditionalItem& right) const;
    ConditionalItem* operator!=(const ConditionalItem& right) const;
    ConditionalItem* operator<(const ConditionalItem& right) const;
    ConditionalItem* operator>(const ConditionalItem& right) const;
    ConditionalItem* operator<=(const ConditionalItem& right) const;
    ConditionalItem* operator>=(const ConditionalItem& right) const;
    ConditionalItem* operator&&(const ConditionalItem& right) const;
    ConditionalItem* operator||(const ConditionalItem& right) const;
    ConditionalItem* operator!() const;
    // Booleans as they are, numbers when not 0; strings and lists raise.
    explicit operator bool() const;

    int kind;
    int count = 0; // elements of a list

private:
    bool Equal(const ConditionalItem& right) const;
    // The sign of left <=> right for two numbers or two strings; raises otherwise.
    int Compare(const ConditionalItem& right) const;

    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<ConditionalItem> elements;
};

// Evaluates the first count tokens against facts: the top of the stack after the last
// token, converted to bool; false for an empty or malformed list or any raised exception.
bool EvaluateConditions(const char* const* tokens, int count, const ConditionFacts& facts);

// The same against the current document and host.
bool EvaluateConditions(const char* const* tokens, int count);
