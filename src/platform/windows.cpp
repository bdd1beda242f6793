// Windows' sleeps and waits, and its side of the display. There is no X connection to watch:
// waits for input are SDL's own, which sleep in the system's message wait. Windows sleeps in
// steps of its timer's resolution, 15.6 ms by default: the library raises it to 1 ms while it
// is loaded (windowless programs too), so that a frame's pace and a 1 ms rest stay what they
// are elsewhere. Also: the default font, the number reader, and the check, when the library is
// loaded, that the program was built for the same C runtime as the library.
#include "platform.h"

#include "internal.h"

#include <SDL2/SDL.h>
#include <windows.h>
#include <timeapi.h>

#include <algorithm>
#include <cstring>
#include <string>

// The default font, embedded in the library by the build (default_font.S).
extern "C" const unsigned char zarn_default_font_data[];
extern "C" const uint64_t zarn_default_font_size;

namespace zarn {
namespace platform {
namespace {

uint64_t counter_frequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return uint64_t(frequency.QuadPart);
}

// True when the program's own executable imports Windows' universal C runtime (or Visual
// C++'s): it then frees with another free() than the library's, whose strings it must free.
bool program_uses_another_c_runtime() {
    const auto* base = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    if (!base) return false;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return false;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return false;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name; ++entry) {
        const char* name = reinterpret_cast<const char*>(base + entry->Name);
        if (!_strnicmp(name, "api-ms-win-crt-", 15) || !_stricmp(name, "ucrtbase.dll") ||
            !_strnicmp(name, "ucrtbased", 9) || !_strnicmp(name, "vcruntime", 9) || !_strnicmp(name, "msvcp1", 6))
            return true;
    }
    return false;
}

// While the library is loaded: the timer's resolution at 1 ms, and the program's C runtime
// checked.
struct WindowsStart {
    WindowsStart() {
        timeBeginPeriod(1);
        if (program_uses_another_c_runtime())
            report(
                "ce programme est compilé pour un autre environnement C que la bibliothèque (UCRT ou "
                "Visual Studio) : compilez-le avec MinGW-w64 pour msvcrt (MSYS2 MINGW64 ou le MinGW de "
                "Code::Blocks), voir LISEZMOI.txt");
    }
    ~WindowsStart() { timeEndPeriod(1); }
};
const WindowsStart windows_start;

constexpr uint64_t kNanosecondsPerSecond = 1000000000u;

}  // namespace

uint64_t now_ns() {
    static const uint64_t frequency = counter_frequency();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    const uint64_t ticks = uint64_t(count.QuadPart);
    return ticks / frequency * kNanosecondsPerSecond + ticks % frequency * kNanosecondsPerSecond / frequency;
}

void sleep_until_ns(uint64_t deadline_ns) {
    for (;;) {
        const uint64_t now = now_ns();
        if (now >= deadline_ns) return;
        // Rounded up, so that a sleep never ends before its deadline.
        Sleep(DWORD(std::min<uint64_t>((deadline_ns - now + 999999u) / 1000000u, 1u << 30)));
    }
}

void sleep_ms(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    sleep_until_ns(now_ns() + uint64_t(milliseconds) * 1000000u);
}

bool wait_for_sdl_event(int64_t timeout_ms, bool) {
    if (timeout_ms < 0) return SDL_WaitEvent(nullptr) == 1;
    return SDL_WaitEventTimeout(nullptr, int(std::min<int64_t>(timeout_ms, 1 << 30))) == 1;
}

void yield() {}

void choose_video_driver() {
    // Display scaling: the window is left to Windows, which enlarges a window that is not
    // DPI-aware by the screen's scale (125 %, 150 %...): the window keeps its size in the
    // user's eyes, a little blurred, and the mouse positions stay those of the window's pixels.
    SDL_SetHintWithPriority(SDL_HINT_WINDOWS_DPI_AWARENESS, "unaware", SDL_HINT_OVERRIDE);
}

std::string video_failure_cause() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked)
        return std::string("le pilote vidéo « ") + asked + " » demandé par la variable SDL_VIDEODRIVER n'a pas pu démarrer";
    return "l'affichage de Windows n'a pas pu démarrer (session sans bureau ?)";
}

void keep_display_connection() {}

void quiet_backends() {}  // Windows' audio and video libraries write nothing of their own

TTF_Font* open_default_font(int size) {
    SDL_RWops* data = SDL_RWFromConstMem(zarn_default_font_data, int(zarn_default_font_size));
    return data ? TTF_OpenFontRW(data, 1, size) : nullptr;
}

std::from_chars_result read_double(const char* first, const char* last, double& value) {
    // MinGW's C++ library reads them itself (not through the C runtime's locale).
    return std::from_chars(first, last, value, std::chars_format::general);
}

}  // namespace platform
}  // namespace zarn
