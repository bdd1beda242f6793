// The browser's side of the system on Windows: its folder from its own executable, the
// examples started with CreateProcessW (without a console of their own), their output read
// through pipes, and an exception code told as a crash.
#include "process.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace browser {

// Starts an example with CreateProcessW and reads its output through two anonymous pipes, whose
// read ends are wrapped in C descriptors so that the interface stays the same as with POSIX. Paths
// are UTF-8 with '/' on the browser's side: wide() converts them on the way to the system and
// utf8() on the way back. start() fills the process handle, the id and the two descriptors;
// ended() looks at the handle and keeps the exit code, which describe_end() puts into words. The
// process handle stays open until the destructor, while the descriptors are for the caller to
// close with close_pipe().
const char* const kProgramSuffix = ".exe";
const int kStandardOutput = 1, kStandardError = 2;

namespace {

std::wstring wide(const std::string& text) {
    // The length -1 means "up to the final null", and the count returned includes that null: "abc"
    // gives 4. The string is made that long, then pop_back() drops the null.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return L"";
    std::wstring out(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], length);
    out.pop_back();
    return out;
}

std::string utf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return "";
    std::string out(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], length, nullptr, nullptr);
    out.pop_back();
    // "C:\bin\a.exe" becomes "C:/bin/a.exe", so own_directory() can look for '/' alone.
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// A failure gives INVALID_FILE_ATTRIBUTES, which has every bit set: compare with it before testing
// a flag, or a missing path would pass for a directory.
DWORD attributes(const std::string& path) { return GetFileAttributesW(wide(path).c_str()); }

// The French reason for the system's error `error` when starting a program.
std::string french_error(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return "le fichier n'existe pas";
        case ERROR_ACCESS_DENIED: return "le fichier n'est pas exécutable";
        case ERROR_BAD_EXE_FORMAT: return "le fichier n'est pas un programme";
        default: return "erreur " + std::to_string(error) + " de Windows";
    }
}

// Asks the windows of the process `id` to close, as their close button would.
BOOL CALLBACK ask_to_close(HWND window, LPARAM id) {
    // EnumWindows calls this for the top-level windows of all programs, so the owner has to be
    // compared. WM_CLOSE is posted, not sent, so a program that does not answer cannot block the
    // browser.
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == DWORD(id)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

std::string own_directory(const char*) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) return ".";
        // A path that does not fit is cut and the buffer's size returned, so only a smaller n
        // means a whole path. Otherwise the buffer doubles, from 261 characters to 522 and so on.
        if (n < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    const std::string self = utf8(buffer.data());
    const std::size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

bool is_directory(const std::string& path) {
    const DWORD a = attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string absolute(const std::string& path) {
    // GetFullPathNameW works on the text alone and does not look at the disk, so existence is
    // checked first.
    if (attributes(path) == INVALID_FILE_ATTRIBUTES) return "";
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetFullPathNameW(wide(path).c_str(), MAX_PATH + 1, buffer, nullptr);
    // When the buffer is too small, n is the size it would need and the buffer is not to be used.
    return n > 0 && n <= MAX_PATH ? utf8(buffer) : "";
}

bool is_readable_file(const std::string& path) {
    const DWORD a = attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

long long regular_file_size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296 bytes. The widening
    // must come before the shift.
    return (long long)((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

std::string monospace_font() {
    wchar_t windows[MAX_PATH + 1];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return "";
    const std::string font = utf8(windows) + "/Fonts/consola.ttf";  // Consolas
    return is_readable_file(font) ? font : "";
}

std::string program_problem(const std::string& path) {
    const DWORD a = attributes(path);
    if (a == INVALID_FILE_ATTRIBUTES) return "pas encore compilé";
    if (a & FILE_ATTRIBUTE_DIRECTORY) return "pas un programme exécutable";
    return "";
}

void sleep_ms(int milliseconds) { Sleep(DWORD(milliseconds)); }

long read_pipe(int fd, char* buffer, std::size_t size, int timeout_ms) {
    const HANDLE pipe = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    // An anonymous pipe offers no wait with a timeout, so it is looked at every 10 ms. With
    // timeout_ms at 25 the looks come at 0, 10, 20 and 30, then -1 is returned; with 0 there is a
    // single look and no sleep.
    for (int waited = 0;; waited += 10) {
        DWORD available = 0;
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return 0;  // closed: the end
        // ReadFile() is called only once bytes are there: on an empty pipe it would block past the
        // timeout.
        if (available > 0) {
            DWORD got = 0;
            if (!ReadFile(pipe, buffer, DWORD(std::min<std::size_t>(size, available)), &got, nullptr)) return 0;
            return long(got);
        }
        if (waited >= timeout_ms) return -1;
        Sleep(10);
    }
}

void write_all(int fd, const char* buffer, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const int w = _write(fd, buffer + written, unsigned(size - written));
        if (w <= 0) break;
        written += std::size_t(w);
    }
}

void close_pipe(int fd) {
    if (fd >= 0) _close(fd);
}

Child::~Child() {
    // stop() works through the handle, so it has to run before the handle is closed.
    if (handle_ && !ended_) stop(0, [] {});
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

std::string Child::start(const std::string& path, const std::string& name, const std::string& directory) {
    // TRUE makes the pipe handles inheritable, without which the example could not write to them.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_read, out_write, err_read, err_write;
    if (!CreatePipe(&out_read, &out_write, &inherited, 0)) return french_error(GetLastError());
    if (!CreatePipe(&err_read, &err_write, &inherited, 0)) {
        const DWORD error = GetLastError();
        CloseHandle(out_read);
        CloseHandle(out_write);
        return french_error(error);
    }
    // Only the write ends go to the example.
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    // CreateProcessW may write into the command line, so it gets a modifiable string. The quotes
    // keep a name with spaces as one argument.
    std::wstring command = L"\"" + wide(name) + L"\"";
    PROCESS_INFORMATION process{};
    // what the browser printed itself goes out before the example's lines
    std::fflush(stdout);
    // CREATE_NO_WINDOW: an example that writes in a terminal opens no console of its own.
    const BOOL started = CreateProcessW(wide(path).c_str(), &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, directory.empty() ? nullptr : wide(directory).c_str(), &startup,
                                        &process);
    // Read before the CloseHandle() calls, which may replace the last error.
    const DWORD error = GetLastError();
    // The example has its own copies of the write ends. If the browser kept these, PeekNamedPipe()
    // would not fail after the example's end and read_pipe() would never return 0.
    CloseHandle(out_write);
    CloseHandle(err_write);
    if (!started) {
        CloseHandle(out_read);
        CloseHandle(err_read);
        return french_error(error);
    }
    CloseHandle(process.hThread);
    handle_ = process.hProcess;
    id_ = long(process.dwProcessId);
    // From here the descriptor owns the handle: _close() closes both, so the handle must not be
    // closed separately.
    output_fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(out_read), _O_RDONLY | _O_BINARY);
    error_fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(err_read), _O_RDONLY | _O_BINARY);
    return "";
}

bool Child::ended() {
    if (ended_ || !handle_) return true;
    // A timeout of 0 only looks. The exit code is read after the process is known to have ended,
    // since a running one reports STILL_ACTIVE, which could be taken for a real code.
    if (WaitForSingleObject(static_cast<HANDLE>(handle_), 0) != WAIT_OBJECT_0) return false;
    DWORD code = 0;
    GetExitCodeProcess(static_cast<HANDLE>(handle_), &code);
    status_ = int(code);
    ended_ = true;
    return true;
}

void Child::stop(int looks, const std::function<void()>& between_looks) {
    if (ended()) return;
    // An example without a window receives nothing here; unless it ends by itself during the
    // looks, it goes on to TerminateProcess().
    EnumWindows(ask_to_close, LPARAM(id_));
    for (int i = 0; i < looks; ++i) {
        if (ended()) return;
        between_looks();
    }
    // The 1 becomes the exit code, so describe_end() then reports code 1 and a failure.
    TerminateProcess(static_cast<HANDLE>(handle_), 1);
    // TerminateProcess() returns before the process is gone, so its end is awaited, 5 seconds at
    // most, before ended() records the code.
    WaitForSingleObject(static_cast<HANDLE>(handle_), 5000);
    ended();
}

std::string Child::describe_end(const char* program, bool* failure) const {
    char line[200];
    // Exception codes have their top bit set and sit in status_ as negative numbers: 0xC0000005 is
    // kept as -1073741819, and the cast gives the code back for the comparisons below.
    const unsigned code = unsigned(status_);
    *failure = code != 0;
    if (code == 0) {
        std::snprintf(line, sizeof line, "%s s'est terminé normalement.", program);
    } else if (code >= 0xC0000000u) {
        // An exception that nothing caught: the program crashed.
        const char* what = code == 0xC0000005u   ? " : accès à une adresse mémoire interdite"
                           : code == 0xC00000FDu ? " : pile d'appels dépassée"
                           : code == 0xC0000094u ? " : division entière par zéro"
                           : code == 0xC000001Du ? " : instruction invalide"
                           : code == 0xC0000409u ? " : programme arrêté par lui-même (abort)"
                                                 : "";
        std::snprintf(line, sizeof line, "%s a planté (exception 0x%08X%s).", program, code, what);
    } else {
        std::snprintf(line, sizeof line, "%s s'est terminé avec le code %u.", program, code);
    }
    return line;
}

}  // namespace browser
