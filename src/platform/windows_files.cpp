// Files, paths, the local time and the standard streams on Windows. The library's file names
// are UTF-8: each is converted to UTF-16 for the system's wide calls, so that a name such as
// « été.png » is found. Files are opened with CreateFileW (never waiting on a pipe or a
// device, not inherited by the programs the program starts) and wrapped in a descriptor of the
// library's own C runtime; the decoders read them through an SDL_RWops of the library's own,
// over the file's handle, since a FILE* could not cross from one C runtime to another.
#include "platform.h"

#include "internal.h"

#include <SDL2/SDL.h>
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace zarn {
namespace platform {

namespace {

// `text` in UTF-16, or false when it is not valid UTF-8.
bool to_wide(const char* text, std::wstring& wide) {
    wide.clear();
    if (!*text) return true;
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(size_t(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &wide[0], length);
    wide.pop_back();  // the terminating null
    return true;
}

std::string to_utf8(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string text(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
    text.pop_back();
    return text;
}

// The library writes '/' between folders, whatever the system gave.
std::string with_forward_slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// errno for the system's last error about a file.
int errno_from_last_error() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_PATHNAME: return ENOENT;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
        case ERROR_NOT_READY: return ENXIO;
        default: return EIO;
    }
}

// Opens `path` (UTF-8) for reading: INVALID_HANDLE_VALUE with errno set on failure. A folder
// opens too (FILE_FLAG_BACKUP_SEMANTICS), so that it is told as a folder, not as "not found".
HANDLE open_handle(const char* path) {
    std::wstring wide;
    if (!to_wide(path, wide)) {
        errno = ENOENT;  // no file can have a name that is not text
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr);
    if (handle == INVALID_HANDLE_VALUE) errno = errno_from_last_error();
    return handle;
}

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The descriptor of the library's C runtime over `handle`, which it then owns; -1 (and the
// handle closed) if none can be made.
int descriptor_of(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

}  // namespace

int open_for_reading(const char* path) {
    const HANDLE handle = open_handle(path);
    return handle == INVALID_HANDLE_VALUE ? -1 : descriptor_of(handle);
}

bool describe_file(int fd, FileKind& kind, uint64_t& size) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    size = 0;
    switch (GetFileType(handle)) {
        case FILE_TYPE_PIPE: kind = FileKind::fifo; return true;
        case FILE_TYPE_CHAR: kind = FileKind::device; return true;
        case FILE_TYPE_DISK: break;
        default: kind = FileKind::other; return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) {
        errno = errno_from_last_error();
        return false;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        kind = FileKind::directory;
        return true;
    }
    kind = info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE ? FileKind::device : FileKind::regular;
    size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

bool describe_path(const char* path, FileKind& kind) {
    std::wstring wide;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!to_wide(path, wide)) {
        errno = ENOENT;
        return false;
    }
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) {
        errno = errno_from_last_error();
        return false;
    }
    kind = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::directory
           : data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE  ? FileKind::device
                                                            : FileKind::regular;
    return true;
}

int64_t read_file(int fd, void* buffer, size_t size) {
    return _read(fd, buffer, unsigned(std::min<size_t>(size, INT_MAX)));
}

void close_file(int fd) { _close(fd); }

// ------------------------------------------------------------------ the decoders' reads

namespace {

HANDLE rwops_handle(SDL_RWops* rw) { return static_cast<HANDLE>(rw->hidden.windowsio.h); }

Sint64 SDLCALL handle_size(SDL_RWops* rw) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(rwops_handle(rw), &size)) return SDL_SetError("GetFileSizeEx");
    return size.QuadPart;
}

Sint64 SDLCALL handle_seek(SDL_RWops* rw, Sint64 offset, int whence) {
    DWORD method = whence == RW_SEEK_CUR ? FILE_CURRENT : whence == RW_SEEK_END ? FILE_END
                                                                                : FILE_BEGIN;
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    if (!SetFilePointerEx(rwops_handle(rw), distance, &position, method)) return SDL_SetError("SetFilePointerEx");
    return position.QuadPart;
}

size_t SDLCALL handle_read(SDL_RWops* rw, void* buffer, size_t size, size_t count) {
    if (size == 0 || count == 0) return 0;
    const uint64_t wanted = uint64_t(size) * count;
    uint64_t total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < wanted) {
        DWORD got = 0;
        const DWORD step = DWORD(std::min<uint64_t>(wanted - total, 1u << 30));
        if (!ReadFile(rwops_handle(rw), out + total, step, &got, nullptr) || got == 0) break;
        total += got;
    }
    return size_t(total / size);
}

size_t SDLCALL handle_write(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("lecture seule");
    return 0;
}

int SDLCALL handle_close(SDL_RWops* rw) {
    // The descriptor owns the handle: closing it closes both.
    const int fd = int(reinterpret_cast<intptr_t>(rw->hidden.windowsio.buffer.data));
    SDL_FreeRW(rw);
    return _close(fd) == 0 ? 0 : -1;
}

}  // namespace

SDL_RWops* rwops_from_descriptor(int fd) {
    if (fd < 0) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        _close(fd);
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = handle_size;
    rw->seek = handle_seek;
    rw->read = handle_read;
    rw->write = handle_write;
    rw->close = handle_close;
    rw->hidden.windowsio.h = handle_of(fd);
    rw->hidden.windowsio.buffer.data = reinterpret_cast<void*>(intptr_t(fd));
    return rw;
}

// ------------------------------------------------------------------ files inside a folder

namespace {

// The final path of an opened handle, links and junctions followed, or "".
std::wstring final_path(HANDLE handle) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (int tries = 0; tries < 2; ++tries) {
        const DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return std::wstring();
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(size_t(length) + 1);
    }
    return std::wstring();
}

}  // namespace

// The file is opened first, then its handle's final path is compared with the folder's: what
// is judged is the very file that was opened, wherever links or junctions led.
int open_beneath(const char* directory, const std::string& name, uint64_t limit, uint64_t* size,
                 std::string& reason) {
    if (is_absolute_path(name.c_str()) || (name.size() > 1 && name[1] == ':')) {
        reason = kOutsideDirectory;
        return -1;
    }
    const HANDLE folder = open_handle(directory);
    if (folder == INVALID_HANDLE_VALUE) {
        reason = std::string("répertoire « ") + directory + " » : " + file_error_text(errno);
        return -1;
    }
    std::wstring inside = final_path(folder);
    CloseHandle(folder);
    const int fd = open_for_reading((std::string(directory) + "/" + name).c_str());
    if (fd < 0) {
        reason = file_error_text(errno);
        return -1;
    }
    const std::wstring opened = final_path(handle_of(fd));
    if (!inside.empty() && inside.back() != L'\\') inside += L'\\';
    if (inside.size() <= 1 || opened.size() <= inside.size() ||
        CompareStringOrdinal(opened.c_str(), int(inside.size()), inside.c_str(), int(inside.size()), TRUE) !=
            CSTR_EQUAL) {
        _close(fd);
        reason = kOutsideDirectory;
        return -1;
    }
    if (!check_regular_file(fd, limit, size, reason)) {
        _close(fd);
        return -1;
    }
    return fd;
}

// ------------------------------------------------------------------ paths

std::string current_directory() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
        if (length == 0) {
            errno = errno_from_last_error();
            return "";
        }
        if (length < buffer.size()) return with_forward_slashes(to_utf8(buffer.data()));
        buffer.resize(size_t(length) + 1);
    }
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_absolute_path(const char* path) {
    if (!path || !*path) return false;
    // "\\server\share", "/folder" (from the current drive's root) and "C:\", "C:/"
    if (is_separator(path[0])) return true;
    const char letter = path[0];
    return ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) && path[1] == ':' &&
           is_separator(path[2]);
}

namespace {

// The environment variable `name` as UTF-8, or "".
std::string environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value ? to_utf8(value) : "";
}

bool is_directory(const std::string& path) {
    FileKind kind;
    return !path.empty() && describe_path(path.c_str(), kind) && kind == FileKind::directory;
}

}  // namespace

std::string temporary_directory() {
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
        const std::string value = environment(name);
        if (is_absolute_path(value.c_str()) && is_directory(value)) return with_forward_slashes(value);
    }
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length > 0 && length <= MAX_PATH + 1) return with_forward_slashes(to_utf8(buffer));
    return "C:/Windows/Temp";
}

std::string home_directory() {
    std::string home = environment(L"USERPROFILE");
    if (is_absolute_path(home.c_str())) return with_forward_slashes(home);
    home = environment(L"HOMEDRIVE") + environment(L"HOMEPATH");
    if (is_absolute_path(home.c_str())) return with_forward_slashes(home);
    return "";
}

bool local_time(std::time_t moment, std::tm& local) { return localtime_s(&local, &moment) == 0; }

// ------------------------------------------------------------------ standard streams

namespace {

UINT console_code_page = 0;  // the console's output code page before the library's, or 0

void restore_console_code_page() {
    if (console_code_page) SetConsoleOutputCP(console_code_page);
}

bool is_console(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode;
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_CHAR &&
           GetConsoleMode(handle, &mode);
}

}  // namespace

void prepare_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) >= 0) continue;
        const int opened = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (opened >= 0 && opened != fd) {
            _dup2(opened, fd);
            _close(opened);
        }
    }
    // Windows' C runtime has no line buffering (_IOLBF buffers whole blocks): standard output
    // goes out unbuffered, so that a pipe sees each line as it is printed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The library's lines are UTF-8: a console shows them so once its code page says so. The
    // console belongs to the shell too, which gets its code page back when the program ends.
    if ((is_console(STD_OUTPUT_HANDLE) || is_console(STD_ERROR_HANDLE)) && GetConsoleOutputCP() != CP_UTF8) {
        console_code_page = GetConsoleOutputCP();
        if (SetConsoleOutputCP(CP_UTF8))
            std::atexit(restore_console_code_page);
        else
            console_code_page = 0;
    }
}

}  // namespace platform
}  // namespace zarn
