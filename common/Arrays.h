// Growable arrays and a stack: the containers every list in the system is kept in.
//
// Array grows in steps of three slots and answers an out-of-range index with a null
// element; PtrArray may own (and then delete) the objects its slots point to; Stack is
// a linked last-in-first-out list that never owns its values.
#pragma once

#include <cassert>

template <typename T> class Array {
public:
    Array() = default;
    virtual ~Array() { delete[] data; }

    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    // Appends, growing by three slots when full.
    void Add(T item)
    {
        if (lastIndex + 1 >= capacity)
            Grow(capacity + 3);
        data[++lastIndex] = item;
    }

    // Inserts at index, moving the elements from there up by one. An index past the
    // end leaves null slots between the last element and the new one.
    void InsertItemAt(T item, int index)
    {
        assert(index >= 0);
        if (lastIndex + 1 >= capacity)
            Grow(capacity + 3);
        for (int i = lastIndex; i >= index; --i)
            data[i + 1] = data[i];
        ++lastIndex;
        if (index >= capacity)
            Grow(index + 3);
        data[index] = item;
        if (index > lastIndex)
            lastIndex = index;
    }

    // The element at index, or a null (zero) element when index is out of range.
    T operator[](int index) const
    {
        return data != nullptr && index >= 0 && index <= lastIndex ? data[index] : T();
    }

    int Count() const { return lastIndex + 1; }
    int LastIndex() const { return lastIndex; }
    int Capacity() const { return capacity; }

    // Iteration over the used slots; a slot may hold a null element.
    T* begin() const { return data; }
    T* end() const { return data == nullptr ? data : data + lastIndex + 1; }

protected:
    // Reallocates to newCapacity slots (always larger), keeping the elements and
    // zeroing the new slots.
    virtual void Grow(int newCapacity)
    {
        T* slots = new T[newCapacity]();
        for (int i = 0; i < capacity; ++i)
            slots[i] = data[i];
        delete[] data;
        data = slots;
        capacity = newCapacity;
    }

    int capacity = 0;
    int lastIndex = -1;
    T* data = nullptr;
};

template <typename T> class PtrArray : public Array<T*> {
public:
    ~PtrArray() override
    {
        if (this->data != nullptr && owns)
            DeleteElements();
    }

    // Empties the array; deleteElements decides whether the elements are deleted
    // (whatever owns says), freeStorage whether the slots are released too.
    void Clear(bool freeStorage, bool deleteElements)
    {
        if (deleteElements)
            DeleteElements();
        this->lastIndex = -1;
        if (freeStorage) {
            delete[] this->data;
            this->data = nullptr;
            this->capacity = 0;
        }
    }

    // Whether destruction deletes the elements; cleared when they move to another owner.
    bool owns = true;

private:
    void DeleteElements()
    {
        for (int i = 0; i <= this->lastIndex; ++i)
            delete this->data[i];
    }
};

template <typename T> class Stack {
public:
    Stack() = default;
    // Frees the remaining nodes; the values belong to whoever pushed them.
    virtual ~Stack()
    {
        while (top != nullptr)
            Pop();
    }

    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;

    void Push(T value) { top = new Node {value, top}; }

    // Removes and returns the top value; a null (zero) value when the stack is empty.
    T Pop()
    {
        if (top == nullptr)
            return T();
        Node* node = top;
        T value = node->value;
        top = node->below;
        delete node;
        return value;
    }

    bool IsEmpty() const { return top == nullptr; }

private:
    struct Node {
        T value;
        Node* below;
    };
    Node* top = nullptr;
};
