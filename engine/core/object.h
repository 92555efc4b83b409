#pragma once
// Identity of engine objects and the handles that refer to them.
//
// Every GameObject and Component has a slot in the running world's object table.
// A Handle is {index, generation}: it resolves to its object while that object
// lives and to null once it has been removed, even if the slot is reused.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

struct Handle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;

    uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    static Handle FromPacked(uint64_t v) { return {uint32_t(v), uint32_t(v >> 32)}; }
    explicit operator bool() const { return index != 0; }
    friend bool operator==(Handle, Handle) = default;
};

class Object;

// The world's table of live objects. Slot 0 is never used.
class ObjectTable {
public:
    ObjectTable();
    Handle Add(Object* obj);
    void Remove(Handle h);  // bumps the generation: every old handle now resolves to null
    Object* Resolve(Handle h) const {
        if (h.index == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    size_t LiveCount() const { return live_; }

    // The table of the running world; one world runs at a time in a process.
    static ObjectTable* current;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

// Base of GameObject and Component: what a handle points at.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    Handle handle() const { return handle_; }

private:
    friend class World;
    friend class GameObject;
    Handle handle_;
};

// A reference to an object that may be destroyed: null once its target is gone.
// Passed by value; resolves through the running world's object table.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : handle_(obj ? obj->handle() : Handle{}) {}
    Ref(T& obj) : handle_(obj.handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    static Ref FromHandle(Handle h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    // The object, or null once it has been destroyed (or when never set).
    T* get() const {
        Object* o = ObjectTable::current ? ObjectTable::current->Resolve(handle_) : nullptr;
        return static_cast<T*>(o);
    }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing a null Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) { return a.handle() == b.handle(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    Handle handle_;
};

}  // namespace eng
