// The layer's one handle space. Every handle it gives out (HWND, HDC,
// HGLRC, HGDIOBJ, HICON, HCURSOR) carries the kind of object it names in its
// top bits, so that no handle of one kind is ever taken for another, as on
// Win32. Handles of objects that come and go also carry a slot of their
// table and the slot's generation, so that the handle of a destroyed object
// stays invalid when the slot is reused; the system's fixed objects carry
// their number instead.
//
//   bits 28-31  the kind (never 0, so no handle is NULL)
//   bits 16-27  the slot's generation (never 0), or 0 for a fixed object
//   bits  0-15  the slot + 1, or the fixed object's number
#pragma once

#include <windows.h>

#include <cstdint>

enum class HandleKind : std::uintptr_t {
    window = 1,
    device_context = 2,
    rendering_context = 3,
    stock_object = 4,
    icon = 5,
    cursor = 6,
};

constexpr int handle_kind_shift = 28;
constexpr std::uintptr_t handle_generation_mask = 0x0FFF;

constexpr std::uintptr_t handle_bits(HandleKind kind, unsigned int generation, unsigned int low)
{
    return (static_cast<std::uintptr_t>(kind) << handle_kind_shift) |
           ((generation & handle_generation_mask) << 16) | (low & 0xFFFF);
}

// The handle of one of the system's fixed objects (a stock object, a system
// icon or cursor), by its number.
template <typename Handle> Handle fixed_handle(HandleKind kind, unsigned int number)
{
    return reinterpret_cast<Handle>(handle_bits(kind, 0, number));
}

// The number of the fixed object a handle of that kind names; false for a
// handle of another kind or of no fixed object.
template <typename Handle>
bool fixed_number_of(Handle handle, HandleKind kind, unsigned int *number)
{
    const std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(handle);
    if (bits != handle_bits(kind, 0, static_cast<unsigned int>(bits & 0xFFFF)))
        return false;
    *number = static_cast<unsigned int>(bits & 0xFFFF);
    return true;
}

// A fixed table of slots for the objects of one or more kinds of handle.
// Entry has the members `bool in_use` and `unsigned short generation`, and
// is reset to Entry{} (keeping its generation) when allocated and released.
template <typename Entry, int Size> class HandleTable
{
  public:
    static constexpr int size = Size;
    static_assert(Size < 0xFFFF, "a slot number must fit a handle's low bits");

    // A free slot, marked in use with a new generation, or nullptr when all
    // are taken.
    Entry *allocate()
    {
        for (Entry &e : slots_) {
            if (e.in_use)
                continue;
            const unsigned short generation = next_generation(e.generation);
            e = Entry{};
            e.generation = generation;
            e.in_use = true;
            return &e;
        }
        return nullptr;
    }

    // Gives the slot back; every handle to it becomes invalid.
    void release(Entry *e)
    {
        const unsigned short generation = e->generation;
        *e = Entry{};
        e->generation = generation;
    }

    template <typename Handle> Handle handle_of(const Entry *e, HandleKind kind) const
    {
        return reinterpret_cast<Handle>(
            handle_bits(kind, e->generation, static_cast<unsigned int>(index_of(e) + 1)));
    }

    // The live entry a handle of that kind names, or nullptr.
    template <typename Handle> Entry *from_handle(Handle handle, HandleKind kind)
    {
        const std::uintptr_t bits = reinterpret_cast<std::uintptr_t>(handle);
        const std::uintptr_t index = (bits & 0xFFFF) - 1;
        if (index >= static_cast<std::uintptr_t>(Size))
            return nullptr;
        Entry *e = &slots_[index];
        if (!e->in_use ||
            bits != handle_bits(kind, e->generation, static_cast<unsigned int>(index + 1)))
            return nullptr;
        return e;
    }

    int index_of(const Entry *e) const { return static_cast<int>(e - slots_); }
    Entry *slots() { return slots_; }

  private:
    // Generations run from 1 to 0xFFF and round again.
    static unsigned short next_generation(unsigned short generation)
    {
        const unsigned short next =
            static_cast<unsigned short>((generation + 1) & handle_generation_mask);
        return next == 0 ? static_cast<unsigned short>(1) : next;
    }

    Entry slots_[Size];
};
