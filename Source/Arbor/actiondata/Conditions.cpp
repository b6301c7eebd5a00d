/*
 * Evaluates postfix condition tokens on a stack of heap-allocated ConditionalItems. Tokens
 * starting with a letter become values from ConditionFacts, or string literals; tokens starting
 * with a digit become numbers. Every other token is an operator applied to popped operands, and
 * its result is pushed. Type mismatches, unknown operators and a stack running empty raise
 * ConditionalException, which EvaluateConditions turns into false. EvaluationStack owns the pushed
 * items and deletes whatever is left when evaluation ends or unwinds.
 */
#include "Conditions.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

ConditionalItem::ConditionalItem(bool value)
    : kind(kBoolean)
    , boolean(value)
{
}

ConditionalItem::ConditionalItem(double value)
    : kind(kNumber)
    , number(value)
{
}

ConditionalItem::ConditionalItem(const char* value)
    : kind(kString)
    , text(value)
{
}

ConditionalItem::ConditionalItem(const ConditionalItem& left, const ConditionalItem& right)
    : kind(kList)
{
    // Lists never nest: the elements of a list operand are taken one by one.
    for (const ConditionalItem* side : {&left, &right}) {
        // For example, "1" "2" "," "3" "," gives one list of three elements, 1, 2 and 3.
        if (side->kind == kList)
            elements.insert(elements.end(), side->elements.begin(), side->elements.end());
        else
            elements.push_back(*side);
    }
    count = static_cast<int>(elements.size());
}

bool ConditionalItem::Equal(const ConditionalItem& right) const
{
    // Equality with a list means membership: "Mode" "RGB" "CMYK" "," "==" is true when the mode is
    // CMYK. Because != negates Equal, it means "none of".
    if (kind == kList) {
        for (const ConditionalItem& element : elements) {
            if (element.Equal(right))
                return true;
        }
        return false;
    }
    if (right.kind == kList) {
        for (const ConditionalItem& element : right.elements) {
            if (Equal(element))
                return true;
        }
        return false;
    }
    // Booleans, and operands of different kinds, raise instead of comparing unequal.
    if (kind == kNumber && right.kind == kNumber)
        return number == right.number;
    if (kind == kString && right.kind == kString)
        return text == right.text;
    throw ConditionalException();
}

int ConditionalItem::Compare(const ConditionalItem& right) const
{
    if (kind == kNumber && right.kind == kNumber)
        return number < right.number ? -1 : number > right.number ? 1 : 0;
    // Strings compare by byte values, so the ordering is case-sensitive.
    if (kind == kString && right.kind == kString)
        return std::strcmp(text.c_str(), right.text.c_str());
    throw ConditionalException();
}

ConditionalItem* ConditionalItem::operator==(const ConditionalItem& right) const
{
    // Each operator result is a new item that the caller must delete; Operate's callers push it
    // onto the stack, which then owns it.
    return new ConditionalItem(Equal(right));
}

ConditionalItem* ConditionalItem::operator!=(const ConditionalItem& right) const
{
    return new ConditionalItem(!Equal(right));
}

ConditionalItem* ConditionalItem::operator<(const ConditionalItem& right) const
{
    return new ConditionalItem(Compare(right) < 0);
}

ConditionalItem* ConditionalItem::operator>(const ConditionalItem& right) const
{
    return new ConditionalItem(Compare(right) > 0);
}

ConditionalItem* ConditionalItem::operator<=(const ConditionalItem& right) const
{
    return new ConditionalItem(Compare(right) <= 0);
}

ConditionalItem* ConditionalItem::operator>=(const ConditionalItem& right) const
{
    return new ConditionalItem(Compare(right) >= 0);
}

ConditionalItem* ConditionalItem::operator&&(const ConditionalItem& right) const
{
    // Neither operand is skipped, because both are already evaluated before the operator token is
    // reached.
    if (kind != kBoolean || right.kind != kBoolean)
        throw ConditionalException();
    return new ConditionalItem(boolean && right.boolean);
}

ConditionalItem* ConditionalItem::operator||(const ConditionalItem& right) const
{
    if (kind != kBoolean || right.kind != kBoolean)
        throw ConditionalException();
    return new ConditionalItem(boolean || right.boolean);
}

ConditionalItem* ConditionalItem::operator!() const
{
    if (kind != kBoolean)
        throw ConditionalException();
    return new ConditionalItem(!boolean);
}

ConditionalItem::operator bool() const
{
    if (kind == kBoolean)
        return boolean;
    if (kind == kNumber)
        return number != 0;
    throw ConditionalException();
}

namespace {

// Owns every item on the evaluation stack.
class EvaluationStack {
public:
    ~EvaluationStack()
    {
        // This frees the items left behind when evaluation stops early or an exception unwinds.
        while (!stack.IsEmpty())
            delete stack.Pop();
    }

    void Push(ConditionalItem* item) { stack.Push(item); }

    // The top item; raises when the stack is empty (an operator without its operands).
    std::unique_ptr<ConditionalItem> Pop()
    {
        if (stack.IsEmpty())
            throw ConditionalException();
        // Ownership passes to the caller, so operands are freed as soon as the operator finishes.
        return std::unique_ptr<ConditionalItem>(stack.Pop());
    }

private:
    Stack<ConditionalItem*> stack;
};

ConditionalItem* Variable(const char* name, const ConditionFacts& facts)
{
    // Variable names match exactly and case-sensitively; for example, "mode" is a string literal.
    if (std::strcmp(name, "PSVersion") == 0)
        return new ConditionalItem(facts.HostVersion());
    if (std::strcmp(name, "DocProfile") == 0)
        return new ConditionalItem(facts.DocumentProfile().c_str());
    if (std::strcmp(name, "Host") == 0)
        return new ConditionalItem(facts.HostName().c_str());
    if (std::strcmp(name, "EXIF") == 0)
        return new ConditionalItem(facts.CameraData());
    if (std::strcmp(name, "Resolution") == 0)
        return new ConditionalItem(facts.Resolution());
    if (std::strcmp(name, "Width") == 0)
        return new ConditionalItem(facts.WidthPixels());
    if (std::strcmp(name, "Mode") == 0)
        return new ConditionalItem(facts.ModeName().c_str());
    if (std::strcmp(name, "EdgeWidth") == 0)
        return new ConditionalItem(facts.EdgeWidth());
    return new ConditionalItem(name); // any other word is a string literal
}

ConditionalItem* Operate(const char* token, EvaluationStack& stack)
{
    // Only "!" is unary; every other operator pops two operands.
    if (std::strcmp(token, "!") == 0)
        return !*stack.Pop();
    // The right operand was pushed last, so it is popped first: "Width" "100" "<" tests Width <
    // 100.
    const std::unique_ptr<ConditionalItem> right = stack.Pop();
    const std::unique_ptr<ConditionalItem> left = stack.Pop();
    if (std::strcmp(token, "==") == 0)
        return *left == *right;
    if (std::strcmp(token, "!=") == 0)
        return *left != *right;
    if (std::strcmp(token, ">=") == 0)
        return *left >= *right;
    if (std::strcmp(token, "<=") == 0)
        return *left <= *right;
    if (std::strcmp(token, ">") == 0)
        return *left > *right;
    if (std::strcmp(token, "<") == 0)
        return *left < *right;
    if (std::strcmp(token, "&&") == 0)
        return *left && *right;
    if (std::strcmp(token, "||") == 0)
        return *left || *right;
    if (std::strcmp(token, ",") == 0)
        return new ConditionalItem(*left, *right);
    // For an unknown operator token, both popped operands are already freed when this raises.
    throw ConditionalException();
}

} // namespace

bool EvaluateConditions(const char* const* tokens, int count, const ConditionFacts& facts)
{
    try {
        EvaluationStack stack;
        for (int i = 0; i < count; ++i) {
            const char* token = tokens[i];
            // The first character alone decides the kind of token, so a token such as "-1" is
            // taken as an operator.
            const unsigned char first = static_cast<unsigned char>(token[0]);
            if (std::isalpha(first))
                stack.Push(Variable(token, facts));
            else if (std::isdigit(first))
                stack.Push(new ConditionalItem(std::strtod(token, nullptr)));
            else
                stack.Push(Operate(token, stack));
        }
        // Only the top item decides the result, and items below it are discarded. An empty token
        // list makes Pop raise, which gives false.
        return static_cast<bool>(*stack.Pop());
    } catch (const ConditionalException&) {
        return false;
    }
}
