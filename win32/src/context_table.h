// The rendering contexts' handles (HGLRC): a fixed table of slots, as the
// windows have. A handle carries its slot and the slot's generation, so the
// handle of a deleted context stays invalid when its slot is reused. Each
// window system's WGL file keeps its own contexts in one; Context has
// in_use and generation members.
#pragma once

#include <windows.h>

#include <cstdint>

template <typename Context> class ContextTable
{
  public:
    static constexpr int size = 32;

    HGLRC handle_of(const Context *c) const
    {
        uintptr_t bits =
            tag | (uintptr_t{c->generation} << 16) | static_cast<uintptr_t>(c - slots_ + 1);
        return reinterpret_cast<HGLRC>(bits);
    }

    // The live context a handle names, or nullptr.
    Context *from_handle(HGLRC hglrc)
    {
        uintptr_t bits = reinterpret_cast<uintptr_t>(hglrc);
        if ((bits & ~uintptr_t{0x0FFFFFFF}) != tag)
            return nullptr;
        uintptr_t index = (bits & 0xFFFF) - 1;
        if (index >= size)
            return nullptr;
        Context *c = &slots_[index];
        if (!c->in_use || c->generation != ((bits >> 16) & 0x0FFF))
            return nullptr;
        return c;
    }

    // A slot not in use; nullptr when all are taken, with the last error
    // ERROR_NOT_ENOUGH_MEMORY.
    Context *free_slot()
    {
        for (Context &c : slots_) {
            if (!c.in_use)
                return &c;
        }
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    // The generation the next context in a slot takes: never 0.
    static unsigned short next_generation(const Context &c)
    {
        unsigned short generation = static_cast<unsigned short>((c.generation + 1) & 0x0FFF);
        return generation == 0 ? static_cast<unsigned short>(1) : generation;
    }

  private:
    static constexpr uintptr_t tag = 0x20000000;
    Context slots_[size];
};
