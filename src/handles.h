// The handles that the library gives out (images, fonts, sounds, musics, XML documents,
// animations, sequences, books and input boxes), and the registry that tells at each call a
// live handle from one already freed, from one of another type and from a pointer the library
// never gave, without ever reading through the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace zarn {

enum class Handle : uint8_t { image,
                              font,
                              sound,
                              music,
                              xml,
                              animation,
                              sequence,
                              book,
                              prompt };
constexpr int kHandleKinds = 9;
// Frees of one type after which a freed handle's memory may be given to a new one.
constexpr size_t kHandleQuarantine = size_t(1) << 16;

// Storage of the handle objects, through their class's operator new and delete (see
// ZARN_HANDLE_STORAGE). An object is registered live when it is made and freed when it is
// deleted; its memory then stays the registry's, in quarantine, and is given again only to an
// object of the same type once many of that type were freed after it.
void* handle_allocate(Handle kind, size_t size);                                  // or bad_alloc
void* handle_allocate(Handle kind, size_t size, const std::nothrow_t&) noexcept;  // or null
void handle_release(Handle kind, void* memory) noexcept;

// One address of the registry's table: open addressing, linear probing, a power of two long.
// The table keeps each address in a disguise (handle_key), so that a leak checker does not
// take the table for a pointer to the handle: a live handle that a program never frees is
// still reported as lost.
struct HandleEntry {
    uintptr_t key = 0;  // the address, disguised; 0: empty slot of the table
    uint32_t life = 0;  // grows each time the memory is given to a new handle
    Handle kind = Handle::image;
    bool live = false;
};
struct HandleTable {
    const HandleEntry* entries = nullptr;  // null until the first handle is made
    size_t mask = 0;                       // length - 1
    unsigned shift = 64;                   // 64 - log2(length)
};
extern HandleTable handle_table __attribute__((visibility("hidden")));
inline uintptr_t handle_key(const void* handle) {
    return reinterpret_cast<uintptr_t>(handle) ^ uintptr_t(0x5A5A5A5A5A5A5A5Bull);
}
inline size_t handle_slot(uintptr_t key, unsigned shift) {
    return size_t((uint64_t(key) >> 4) * 0x9E3779B97F4A7C15ull >> shift);
}

// The answer for a handle that is not a live one of `kind` (see usable).
bool refuse_handle(Handle kind, const void* handle, const char* call);

// True when `handle` is a live handle of `kind`. A null handle is false and says nothing;
// any other writes one line naming `call` and the mistake (freed already, another type, not
// the library's), once per call and handle, and is false: the call then does nothing.
// Inline, since every call that takes a handle asks it first.
inline bool usable(Handle kind, const void* handle, const char* call) {
    if (!handle) return false;
    const HandleTable& t = handle_table;
    const uintptr_t key = handle_key(handle);
    if (t.entries) {
        for (size_t i = handle_slot(key, t.shift);; i = (i + 1) & t.mask) {
            const HandleEntry& e = t.entries[i];
            if (e.key == key) {
                if (e.kind == kind && e.live) return true;  // never so for an empty slot
                break;
            }
            if (e.key == 0) break;
        }
    }
    return refuse_handle(kind, handle, call);
}
// True when `handle` is not null and not usable (the line is written): for the calls where
// a null handle has a meaning of its own.
inline bool rejected(Handle kind, const void* handle, const char* call) {
    return handle && !usable(kind, handle, call);
}
// True when `handle` is a live handle of `kind`, saying nothing.
bool is_live(Handle kind, const void* handle);
// Writes "<call> : <mistake>" once for this call and handle (its present life), for the
// misuses of a live handle that only its facility can see.
void report_misuse(const char* call, const void* handle, const char* mistake);

// Figures of the registry, for tests: handle memory held now (live and quarantined objects)
// and the addresses known.
size_t handle_memory_held();
size_t handle_addresses_known();

}  // namespace zarn

// Gives a handle type its storage in the registry; put inside the type's definition.
#define ZARN_HANDLE_STORAGE(kind)                                                              \
    static void* operator new(std::size_t size) { return zarn::handle_allocate(kind, size); }  \
    static void* operator new(std::size_t size, const std::nothrow_t& n) noexcept {            \
        return zarn::handle_allocate(kind, size, n);                                           \
    }                                                                                          \
    static void operator delete(void* memory) noexcept { zarn::handle_release(kind, memory); } \
    static void operator delete(void* memory, const std::nothrow_t&) noexcept {                \
        zarn::handle_release(kind, memory);                                                    \
    }
