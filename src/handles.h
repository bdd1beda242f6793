// The handles that the library gives out (images, fonts, sounds, musics, XML documents,
// animations, sequences, books and input boxes), and the registry that tells at each call a
// live handle from one already freed, from one of another type and from a pointer the library
// never gave, without ever reading through the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace zarn {

enum class Handle : uint8_t { image, font, sound, music, xml, animation, sequence, book, prompt };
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

// True when `handle` is a live handle of `kind`. A null handle is false and says nothing;
// any other writes one line naming `call` and the mistake (freed already, another type, not
// the library's), once per call and handle, and is false: the call then does nothing.
bool usable(Handle kind, const void* handle, const char* call);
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
#define ZARN_HANDLE_STORAGE(kind)                                                           \
    static void* operator new(std::size_t size) { return zarn::handle_allocate(kind, size); } \
    static void* operator new(std::size_t size, const std::nothrow_t& n) noexcept {         \
        return zarn::handle_allocate(kind, size, n);                                        \
    }                                                                                       \
    static void operator delete(void* memory) noexcept { zarn::handle_release(kind, memory); } \
    static void operator delete(void* memory, const std::nothrow_t&) noexcept {             \
        zarn::handle_release(kind, memory);                                                 \
    }
