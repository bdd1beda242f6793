// The registry of handles: every handle object's address with its type, whether it is live,
// and how many lives its memory has had; the quarantines of freed objects; the mistakes
// already written.
//
// Why freed memory is kept: a table of live addresses alone cannot tell a freed handle from a
// new one that the allocator put at the same address, so a freed handle's memory is never
// given back to the allocator. It waits in its type's quarantine, and only once
// kHandleQuarantine more handles of that type were freed after it is it given again, to a new
// handle of the same type. A handle used after its free is thus told apart until that many
// frees of its type followed, and the memory that a program which creates and frees handles
// without end makes the registry hold stays bounded: its live handles plus kHandleQuarantine
// freed ones per type (an image's object is some tens of bytes; its pixels are released at its
// free).
// Checking a handle is one look-up in an open-addressing table keyed by address, which never
// reads through the pointer itself. The library runs on its program's thread only: the
// registry has no lock.
#include "handles.h"

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "internal.h"

namespace zarn {

HandleTable handle_table;

namespace {

// Distinct mistakes written at most; past that, one line says the others are no longer.
constexpr size_t kMaxReported = 4096;

using Entry = HandleEntry;

// How the messages name each type: "cette image", "une image", "libérée".
struct Noun {
    const char* this_one;
    const char* one;
    const char* name;
    const char* freed;
};
const Noun kNouns[kHandleKinds] = {
    {"cette", "une", "image", "libérée"},
    {"cette", "une", "police", "libérée"},
    {"ce", "un", "son", "libéré"},
    {"cette", "une", "musique", "libérée"},
    {"ce", "un", "document XML", "libéré"},
    {"cette", "une", "animation", "libérée"},
    {"cette", "une", "séquence d'animation", "libérée"},
    {"ce", "un", "livre d'animations", "libéré"},
    {"cette", "une", "zone de saisie", "libérée"},
};
const Noun& noun(Handle kind) { return kNouns[size_t(kind)]; }

struct Freed {
    void* memory;
    size_t size;
};

class Registry {
  public:
    Entry* find(const void* handle) {
        const uintptr_t key = handle_key(handle);
        if (table_.empty() || key == 0) return nullptr;
        const size_t mask = table_.size() - 1;
        for (size_t i = slot_of(key);; i = (i + 1) & mask) {
            Entry& e = table_[i];
            if (e.key == key) return &e;
            if (e.key == 0) return nullptr;
        }
    }

    // The entry of `handle`, made if it is new (entries are never removed).
    Entry& insert(const void* handle) {
        if (Entry* e = find(handle)) return *e;
        if ((used_ + 1) * 2 > table_.size()) grow();
        const size_t mask = table_.size() - 1;
        const uintptr_t key = handle_key(handle);
        size_t i = slot_of(key);
        while (table_[i].key != 0) i = (i + 1) & mask;
        table_[i].key = key;
        ++used_;
        return table_[i];
    }

    void* allocate(Handle kind, size_t size) {
        std::deque<Freed>& waiting = quarantine_[size_t(kind)];
        if (waiting.size() > kHandleQuarantine && waiting.front().size >= size) {
            void* memory = waiting.front().memory;
            waiting.pop_front();
            Entry* e = find(memory);  // known: it was freed here
            e->live = true;
            ++e->life;
            return memory;
        }
        void* memory = ::operator new(size);
        try {
            Entry& e = insert(memory);
            e.kind = kind;
            e.live = true;
            ++e.life;
        } catch (...) {
            ::operator delete(memory);
            throw;
        }
        held_ += size;
        size_[size_t(kind)] = size;
        return memory;
    }

    void release(Handle kind, void* memory) {
        Entry* e = find(memory);
        if (!e) {  // not made here: cannot happen, but never lose it silently
            ::operator delete(memory);
            return;
        }
        e->live = false;
        try {
            quarantine_[size_t(kind)].push_back({memory, size_[size_t(kind)]});
        } catch (...) {
            // no room to keep it: it stays freed in the table, its memory is lost
        }
    }

    // Writes "<call> : <mistake>, l'appel ne fait rien" unless written already for this call
    // and this life of the address.
    void report_once(const char* call, uintptr_t address, uint32_t life, const std::string& mistake,
                     bool does_nothing) {
        if (silenced_) return;
        std::string key = std::string(call ? call : "") + '\0' + std::to_string(address) + '\0' +
                          std::to_string(life);
        if (reported_.count(key)) return;
        if (reported_.size() >= kMaxReported) {
            silenced_ = true;
            report("%zu mauvais usages d'objets de la bibliothèque déjà signalés : les suivants ne le sont plus",
                   reported_.size());
            return;
        }
        reported_.insert(std::move(key));
        if (does_nothing)
            report("%s : %s, l'appel ne fait rien", call, mistake.c_str());
        else
            report("%s : %s", call, mistake.c_str());
    }

    size_t held() const { return held_ + table_.size() * sizeof(Entry); }
    size_t known() const { return used_; }

  private:
    size_t slot_of(uintptr_t key) const { return handle_slot(key, 64 - bits_); }

    void grow() {
        std::vector<Entry> old(size_t(1) << (bits_ + 1));
        old.swap(table_);
        ++bits_;
        const size_t mask = table_.size() - 1;
        for (const Entry& e : old) {
            if (e.key == 0) continue;
            size_t i = slot_of(e.key);
            while (table_[i].key != 0) i = (i + 1) & mask;
            table_[i] = e;
        }
        handle_table.entries = table_.data();
        handle_table.mask = mask;
        handle_table.shift = 64 - bits_;
    }

    std::vector<Entry> table_;  // a power of two long, at most half full
    unsigned bits_ = 5;         // log2 of the table's length once it exists
    size_t used_ = 0;
    std::deque<Freed> quarantine_[kHandleKinds];
    size_t held_ = 0;
    size_t size_[kHandleKinds] = {};  // the size of each type's objects
    std::unordered_set<std::string> reported_;
    bool silenced_ = false;
};

Registry& registry() {
    static Registry* registry = new Registry();  // never destroyed: handles outlive exit()
    return *registry;
}

}  // namespace

void* handle_allocate(Handle kind, size_t size) { return registry().allocate(kind, size); }

void* handle_allocate(Handle kind, size_t size, const std::nothrow_t&) noexcept {
    try {
        return registry().allocate(kind, size);
    } catch (...) {
        return nullptr;
    }
}

void handle_release(Handle kind, void* memory) noexcept {
    if (memory) registry().release(kind, memory);
}

bool refuse_handle(Handle kind, const void* handle, const char* call) {
    if (!handle) return false;
    Registry& r = registry();
    const uintptr_t address = reinterpret_cast<uintptr_t>(handle);
    const Entry* e = r.find(handle);
    if (e && e->kind == kind && e->live) return true;
    guarded([&] {
        const Noun& want = noun(kind);
        std::string mistake;
        if (!e) {
            mistake = std::string("ce n'est pas ") + want.one + " " + want.name + " de la bibliothèque";
        } else if (e->kind != kind) {
            const Noun& is = noun(e->kind);
            mistake = std::string("ce n'est pas ") + want.one + " " + want.name + " mais " + is.one +
                      " " + is.name + (e->live ? "" : std::string(" déjà ") + is.freed);
        } else {
            mistake = std::string(want.this_one) + " " + want.name + " a déjà été " + want.freed;
        }
        r.report_once(call, address, e ? e->life : 0, mistake, true);
    });
    return false;
}

bool is_live(Handle kind, const void* handle) {
    const Entry* e = handle ? registry().find(handle) : nullptr;
    return e && e->kind == kind && e->live;
}

void report_misuse(const char* call, const void* handle, const char* mistake) {
    guarded([&] {
        Registry& r = registry();
        const Entry* e = r.find(handle);
        r.report_once(call, reinterpret_cast<uintptr_t>(handle), e ? e->life : 0, mistake, false);
    });
}

size_t handle_memory_held() { return registry().held(); }
size_t handle_addresses_known() { return registry().known(); }

}  // namespace zarn
