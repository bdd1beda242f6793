// What recording and replaying a session needs of Windows: the C runtime's environment and
// descriptors, and file mappings for what must survive a crash.
#include "platform.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace zarn {
namespace platform {

bool sessions_available() { return true; }

void unset_environment(const char* name) { _putenv_s(name, ""); }

void set_environment_default(const char* name, const char* value) {
    // A variable that is already set keeps its value, so the user's own setting wins over the
    // default.
    if (!std::getenv(name)) _putenv_s(name, value);
}

long process_id() { return long(_getpid()); }

std::string library_file() {
    HMODULE module = nullptr;
    // The address of this very function picks the module: built into a DLL, it gives the DLL's
    // path and not the program's. The reference count is left alone, so no FreeLibrary is owed. On
    // failure the null module stands for the executable.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&library_file), &module))
        module = nullptr;
    wchar_t wide[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(module, wide, DWORD(sizeof wide / sizeof wide[0]));
    // A path too long for the buffer is cut and reported as the full buffer size, so a length
    // equal to the capacity counts as a failure too.
    if (length == 0 || length >= sizeof wide / sizeof wide[0]) return "";
    // The first call only measures. As `length` leaves out the terminator, so does `bytes`, and
    // the string gets no stray null at its end.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, int(length), nullptr, 0, nullptr, nullptr);
    std::string path(size_t(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide, int(length), &path[0], bytes, nullptr, nullptr);
    // Replacing byte by byte cannot split a character: in UTF-8 every byte of a multi-byte
    // sequence is 0x80 or above.
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

namespace {

// Opens the UTF-8 `path` with the C runtime's `flags`, not inherited: the descriptor, or -1.
int open_wide(const char* path, int flags) {
    // With -1 the count includes the terminating null, so even an empty path gives 1; 0 means
    // invalid UTF-8.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
        errno = EINVAL;
        return -1;
    }
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], length);
    int fd = -1;
    if (_wsopen_s(&fd, wide.c_str(), flags | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0)
        return -1;
    return fd;
}

}  // namespace

int open_for_writing(const char* path, bool append) {
    return open_wide(path, _O_WRONLY | (append ? _O_APPEND : 0));
}

// Read and write access are both needed, as map_shared asks for a PAGE_READWRITE section.
int open_for_mapping(const char* path) { return open_wide(path, _O_RDWR); }

bool write_file(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // _write takes an unsigned count but returns an int, so a chunk stops at 1 GiB: 2.5 GiB
        // goes out as 1, 1 and 0.5.
        const unsigned chunk = unsigned(size > (1u << 30) ? (1u << 30) : size);
        const int n = _write(fd, bytes, chunk);
        if (n <= 0) {
            // A write of nothing sets no errno, and retrying it could loop forever.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

int64_t read_file_at(int fd, void* buffer, size_t size, uint64_t offset) {
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    OVERLAPPED at{};
    // The offset travels in two halves: 0x100000010 becomes Offset 0x10 and OffsetHigh 1.
    at.Offset = DWORD(offset & 0xFFFFFFFFu);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD got = 0;
    // One call reads at most 1 GiB, so the result may be shorter than `size` before the file's
    // end.
    const DWORD wanted = DWORD(size > (1u << 30) ? (1u << 30) : size);
    // ReadFile with an offset moves the handle's own position: it is put back afterwards.
    LARGE_INTEGER zero{}, before{};
    SetFilePointerEx(handle, zero, &before, FILE_CURRENT);
    const BOOL done = ReadFile(handle, buffer, wanted, &got, &at);
    SetFilePointerEx(handle, before, nullptr, FILE_BEGIN);
    if (!done) {
        // With an offset given, a read starting at or past the end fails; it becomes 0 bytes,
        // which keeps -1 for errors.
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        errno = EIO;
        return -1;
    }
    return int64_t(got);
}

bool map_shared(int fd, size_t size, SharedMapping& mapping) {
    // The file takes its final length before it is mapped. A `size` of 0 ends in false, since
    // Windows refuses to map an empty file.
    if (_chsize_s(fd, static_cast<long long>(size)) != 0) return false;
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE) return false;
    HANDLE section = CreateFileMappingW(file, nullptr, PAGE_READWRITE, DWORD(uint64_t(size) >> 32),
                                        DWORD(uint64_t(size) & 0xFFFFFFFFu), nullptr);
    if (!section) return false;
    void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, size);
    if (!view) {
        CloseHandle(section);
        return false;
    }
    // `mapping` is filled only once everything has succeeded; until then the caller's value is
    // untouched. The descriptor stays the caller's to close.
    mapping.data = view;
    mapping.size = size;
    mapping.system = section;
    return true;
}

void unmap_shared(SharedMapping& mapping) {
    // View and section are tested separately, and the reset leaves no stale pointer to release
    // again.
    if (mapping.data) UnmapViewOfFile(mapping.data);
    if (mapping.system) CloseHandle(static_cast<HANDLE>(mapping.system));
    mapping = SharedMapping{};
}

}  // namespace platform
}  // namespace zarn
