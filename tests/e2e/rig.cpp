// End-to-end test rig: private Xvfb + openbox, example programs run in it, their windows
// found by title and driven with XTest, their pixels read back with XGetImage.
// State: each Display owns its two server processes and its X connection; each Program owns
// its process and its temporary directory.
#include "rig.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>

#ifndef ZARN_E2E_SOURCE_DIR
#error "ZARN_E2E_SOURCE_DIR must name the repository root"
#endif
#ifndef ZARN_E2E_BIN_DIR
#error "ZARN_E2E_BIN_DIR must name the directory of the built programs"
#endif

namespace fs = std::filesystem;

namespace e2e {

// ================================================================== small helpers
double seconds_since(Clock::time_point since) {
    // Fractional seconds, so that callers can compare the result directly with their `double`
    // timeouts.
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void sleep_seconds(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string repository_root() { return ZARN_E2E_SOURCE_DIR; }
std::string bin_directory() { return ZARN_E2E_BIN_DIR; }

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a missing log
// shortens a failure message instead of replacing it with another failure.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The caller owns the new directory and must delete it. `stem` becomes part of a single path
// component, so it must hold no slash. With TMPDIR unset or empty, the stem "display" gives the
// pattern /tmp/zarn-e2e-display-XXXXXX.
std::string make_temp_directory(const std::string& stem) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/zarn-e2e-" + stem + "-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable, zero-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw Failure("cannot create a temporary directory " + pattern + ": " + std::strerror(errno));
    return buffer.data();
}

std::string format_seconds(double s) {
    std::ostringstream out;
    // In the default notation the precision counts significant digits, not decimals: 12.3456
    // prints as "12.3 s" and 0.05 as "0.05 s".
    out.precision(3);
    out << s << " s";
    return out.str();
}

// Xlib's default error handler ends the process; the rig asks about windows that may have
// gone at any moment, so errors are only counted (the calls then report failure).
int x_error_count = 0;
// The handler must be a plain function, and Xlib ignores what it returns. The call that went wrong
// still reports its own failure, by a zero status or a null pointer, and that is what the rig
// tests.
int ignore_x_error(XDisplay*, XErrorEvent*) {
    ++x_error_count;
    return 0;
}

// Stops a child process: SIGTERM, then SIGKILL if it has not ended after `grace` seconds.
void stop_process(pid_t pid, double grace) {
    // kill() gives 0 and -1 a special meaning (the caller's process group, and all processes it
    // may signal), so neither may reach it. -1 is also what the pid fields hold after a stop,
    // which makes a second stop do nothing.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    Clock::time_point start = Clock::now();
    while (seconds_since(start) < grace) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // waitpid both notices the end and collects the child, so no zombie stays behind. ECHILD
        // means that the child was already collected elsewhere, for example by process_alive().
        if (r == pid || (r < 0 && errno == ECHILD)) return;
        sleep_seconds(0.01);
    }
    ::kill(pid, SIGKILL);
    int status;
    // SIGKILL cannot be caught or ignored, so this wait may block: it is there to collect the
    // child.
    waitpid(pid, &status, 0);
}

// Works for children of this process alone. It has a side effect: a child that has ended is
// collected here and its exit status is lost, after which waitpid returns -1 and the answer stays
// false. Where the status matters, use waitpid directly, as set_keyboard_layout() and
// Program::reap() do.
bool process_alive(pid_t pid) {
    int status;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

// The environment of the calling process, with `changes` ("NAME=value" replaces or adds,
// "NAME" alone removes).
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    // Maps each name to its whole "NAME=value" entry, so that a name occurs once in the result
    // however often it was changed.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        size_t eq = entry.find('=');
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry;
    }
    // Changes apply in order and the last one for a name wins. The constructor of Program relies
    // on this to let the caller's variables override its own.
    for (const std::string& change : changes) {
        size_t eq = change.find('=');
        if (eq == std::string::npos)
            vars.erase(change);
        else
            vars[change.substr(0, eq)] = change;
    }
    std::vector<std::string> out;
    for (auto& [name, entry] : vars) out.push_back(entry);
    return out;
}

// Forks and executes `argv` with `env`, stdin from /dev/null and stdout/stderr into the two
// files (a path of "" keeps the parent's). The child dies with the test process. Throws if
// the program cannot be executed (reported through a close-on-exec pipe).
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& cwd, const std::string& out_path, const std::string& err_path,
            int keep_fd = -1) {
    // The pipe tells a successful start from a failed one. A successful execve closes the child's
    // write end through O_CLOEXEC and the parent reads end of file; a failed chdir or execve
    // writes its errno there first.
    int status_pipe[2];
    if (pipe2(status_pipe, O_CLOEXEC) != 0) throw Failure("pipe2 failed");
    // Both arrays borrow the characters of the strings in `argv` and `env`, which outlive the
    // call. They are built before the fork so that the child allocates no memory between fork and
    // execve; in a process with several threads, another thread could have held the allocator's
    // lock at the fork.
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) throw Failure("fork failed");
    if (pid == 0) {
        // The kernel sends this signal when the thread that forked ends, not just when the whole
        // process does. A rig object must therefore be created on a thread that lives as long as
        // its processes are needed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, the death signal would never come. The
        // child notices by its changed parent and leaves.
        if (getppid() != parent) _exit(127);
        int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, 0);
        if (!out_path.empty()) {
            int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 1);
        }
        if (!err_path.empty() && err_path == out_path) {
            // With one path for both streams, stderr shares stdout's open file and thus its write
            // position. Opening the path twice would give two positions, and the streams would
            // overwrite each other.
            dup2(1, 2);
        } else if (!err_path.empty()) {
            int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, 2);
        }
        // Only the standard streams, the status pipe and `keep_fd` cross into the program.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != status_pipe[1] && fd != keep_fd) close(fd);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) {
            int e = errno;
            (void)!write(status_pipe[1], &e, sizeof e);
            // _exit rather than exit: the child holds a copy of the parent's stdio buffers and
            // exit handlers, which must not run a second time here.
            _exit(127);
        }
        // execve does not search PATH, so argv[0] must be a path. As chdir has already happened, a
        // relative one is resolved from `cwd`.
        execve(args[0], args.data(), envp.data());
        int e = errno;
        (void)!write(status_pipe[1], &e, sizeof e);
        _exit(127);
    }
    // The parent has to give up its own copy of the write end, or the read below would never see
    // end of file after a successful start.
    close(status_pipe[1]);
    int child_errno = 0;
    ssize_t n;
    // Blocks until the child has either become the new program or failed to, so a returned pid no
    // longer stands for a child about to report an error.
    do n = read(status_pipe[0], &child_errno, sizeof child_errno);
    while (n < 0 && errno == EINTR);
    close(status_pipe[0]);
    // A whole int means that the start failed, and 0 bytes that the pipe closed without a report.
    // The failed child is collected before the throw, since the caller never learns its pid.
    if (n == sizeof child_errno) {
        int status;
        waitpid(pid, &status, 0);
        throw Failure("cannot start " + argv[0] + ": " + std::strerror(child_errno));
    }
    return pid;
}

// Decodes one UTF-8 character of `s` at `i` (advancing it); U+FFFD on a bad sequence.
uint32_t next_code_point(const std::string& s, size_t& i) {
    // `i` must be below s.size(). The high bits of the first byte give the number of bytes that
    // follow. For "é", the bytes C3 A9: C3 >> 5 is 6, so one byte follows; C3 & 1F leaves 3, and
    // (3 << 6) | 29 gives E9, all in hexadecimal.
    unsigned char c = s[i++];
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1
                           : (c >> 4) == 14  ? 2
                           : (c >> 3) == 30  ? 3
                                             : -1;
    if (extra < 0) return 0xFFFD;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // `i` stays on the byte that broke the sequence, and decoding resumes there. The first
        // byte is already consumed, so a loop over the string moves on even through bad input.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The reverse of next_code_point(). U+20AC falls in the three-byte range: 20AC >> 12 is 2, giving
// E2, then the next two groups of six bits give 82 and AC.
std::string utf8_of(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// The X key symbol of a Unicode character (Latin-1 ones are their own symbol).
KeySym keysym_of(uint32_t cp) {
    // Control characters stand for keys, so a "\n" in typed text presses Return and a "\t" presses
    // Tab.
    if (cp == '\n') return XK_Return;
    if (cp == '\t') return XK_Tab;
    if (cp == 0x08) return XK_BackSpace;
    if ((cp >= 0x20 && cp <= 0x7E) || (cp >= 0xA0 && cp <= 0xFF)) return cp;
    // The euro sign has a key symbol of its own that differs from the general Unicode form below.
    // find_key() compares symbols exactly, so it must be given this one.
    if (cp == 0x20AC) return XK_EuroSign;
    // X's general form for a Unicode character: U+0416 becomes 0x01000416.
    return 0x01000000 | cp;
}

// Accented letters and the dead key + base letter that compose them.
struct DeadKeyCompose {
    // The symbol of the dead key itself, typed before the base letter.
    KeySym dead;
    // Runs parallel to `base`: the n-th UTF-8 character here is composed from the n-th byte there.
    // In the circumflex row "ê" is character 1, and so is "e".
    const char* accented;
    // One ASCII byte for each accented character, in the same order, because type_text() indexes
    // it by character number.
    const char* base;
};
// type_text() walks the rows in order and takes the first match. A new letter must be added to
// both strings of its row at the same position.
const DeadKeyCompose kDeadKeys[] = {
    {XK_dead_circumflex, "âêîôûÂÊÎÔÛ", "aeiouAEIOU"},
    {XK_dead_diaeresis, "äëïöüÿÄËÏÖÜ", "aeiouyAEIOU"},
    {XK_dead_grave, "àèìòùÀÈÌÒÙ", "aeiouAEIOU"},
    {XK_dead_acute, "áéíóúýÁÉÍÓÚÝ", "aeiouyAEIOUY"},
    {XK_dead_tilde, "ãñõÃÑÕ", "anoANO"},
    {XK_dead_cedilla, "çÇ", "cC"},
};

// ------------------------------------------------------------------ PNG
void put_be32(std::string& out, uint32_t v) {
    // PNG stores its integers with the most significant byte first, and each cast keeps the low 8
    // bits of the shifted value. A width of 1280, 0x500, is written as 00 00 05 00.
    out += char(v >> 24);
    out += char(v >> 16);
    out += char(v >> 8);
    out += char(v);
}

// A chunk is length, type, data, checksum. The length counts the data alone, while the checksum
// covers type and data, hence the joined `body`. An empty `data` is valid and gives a length of 0,
// as for IEND.
void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

// ================================================================== pixels
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    out << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height;
    if (!r.empty()) out << " (to " << r.right() << ',' << r.bottom() << ')';
    return out;
}

Rgb Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw Failure("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") outside the image of " + std::to_string(width) + "x" +
                      std::to_string(height));
    // Pixels lie row by row from the top left: in an image 320 wide, (5, 2) is element 2 * 320 + 5
    // = 645. The cast makes the product a size_t, so that it does not overflow an int.
    return pixels[size_t(y) * width + x];
}

namespace {
// Cuts `area` down to the part inside a surface of width x height that starts at 0,0. An area at
// -5,0 of 20x10 keeps 0,0 15x10: x1 is -5 + 20 = 15 and x0 is raised to 0. With no overlap the
// result is Rect{}.
Rect clip(const Rect& area, int width, int height) {
    int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    int x1 = std::min(area.x + area.width, width), y1 = std::min(area.y + area.height, height);
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// An area that reaches outside the image gives a smaller image, not an error. Coordinates in the
// result count from the corner of the clipped area, which differs from area.x, area.y when those
// are negative.
Image Image::crop(const Rect& area) const {
    Rect a = clip(area, width, height);
    Image out;
    out.width = a.width;
    out.height = a.height;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) out.pixels.push_back(pixels[size_t(y) * width + x]);
    return out;
}

long Image::count(Rgb c) const { return count(c, Rect{0, 0, width, height}); }
long Image::count(Rgb c, const Rect& area) const {
    return count_where([c](Rgb p) { return p == c; }, area);
}
long Image::count_where(const std::function<bool(Rgb)>& test) const {
    return count_where(test, Rect{0, 0, width, height});
}
// The other counting overloads end up here. Unlike at(), parts of `area` outside the image are
// passed over without a failure, so an area wholly outside counts 0.
long Image::count_where(const std::function<bool(Rgb)>& test, const Rect& area) const {
    Rect a = clip(area, width, height);
    long n = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            if (test(pixels[size_t(y) * width + x])) ++n;
    return n;
}

Rect Image::bounds_of(Rgb c) const { return bounds_of(c, Rect{0, 0, width, height}); }
Rect Image::bounds_of(Rgb c, const Rect& area) const {
    return bounds_where([c](Rgb p) { return p == c; }, area);
}
Rect Image::bounds_where(const std::function<bool(Rgb)>& test) const {
    return bounds_where(test, Rect{0, 0, width, height});
}
// The smallest rectangle around the matching pixels, in coordinates of the image rather than of
// `area`, or Rect{} when none matches.
Rect Image::bounds_where(const std::function<bool(Rgb)>& test, const Rect& area) const {
    Rect a = clip(area, width, height);
    // The starting values are chosen so that the first match replaces all four. As real
    // coordinates are never negative, x1 still being -1 at the end means that nothing matched.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            if (test(pixels[size_t(y) * width + x])) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Rect{};
    // x1 and y1 are the last matching column and row, so the sizes need the + 1: matches at (3, 4)
    // and (7, 4) give 3,4 5x1.
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<Rect> Image::lines_where(const std::function<bool(Rgb)>& test, int min_gap) const {
    return lines_where(test, Rect{0, 0, width, height}, min_gap);
}

// Splits the area into horizontal bands of rows with at least one matching pixel, such as lines of
// text, from top to bottom. Bands are parted by at least `min_gap` empty rows. With min_gap 2 and
// matches in rows 3-5, 7-9 and 14, the single empty row 6 does not split (7 - 5 - 1 = 1), while
// rows 10-13 do (14 - 9 - 1 = 4): the result is rows 3-9 and row 14.
std::vector<Rect> Image::lines_where(const std::function<bool(Rgb)>& test, const Rect& area,
                                     int min_gap) const {
    Rect a = clip(area, width, height);
    std::vector<Rect> lines;
    int first = -1, last = -1;  // rows of the band being gathered
    // Ends the band being gathered, if there is one, and stores it narrowed to its matching
    // columns. Resetting `first` to -1 is what lets the next inked row open a new band.
    auto close_band = [&]() {
        if (first < 0) return;
        lines.push_back(bounds_where(test, Rect{a.x, first, a.width, last - first + 1}));
        first = last = -1;
    };
    for (int y = a.y; y < a.y + a.height; ++y) {
        bool inked = false;
        // The row is left at its first match: here it matters only whether there is one, as
        // close_band() measures the columns later.
        for (int x = a.x; x < a.x + a.width && !inked; ++x) inked = test(pixels[size_t(y) * width + x]);
        if (!inked) continue;
        // The gap is judged when the next inked row appears, not while passing the empty ones, so
        // empty rows at the end never become part of a band.
        if (first >= 0 && y - last - 1 >= min_gap) close_band();
        if (first < 0) first = y;
        last = y;
    }
    // The last band has no later row to close it.
    close_band();
    return lines;
}

void Image::save_png(const std::string& path) const {
    if (width <= 0 || height <= 0) throw Failure("cannot save an empty image as " + path);
    std::string raw;
    // Each row takes one filter byte and three bytes per pixel.
    raw.reserve(size_t(height) * (1 + size_t(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter type None
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[size_t(y) * width + x];
            raw += char(p.r);
            raw += char(p.g);
            raw += char(p.b);
        }
    }
    // compress2 needs room for the worst case, where the data grows. It then writes the true size
    // back into `packed_size`, and the resize below cuts off the rest.
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9) != Z_OK)
        throw Failure("cannot compress the image for " + path);
    packed.resize(packed_size);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put_be32(header, uint32_t(width));
    put_be32(header, uint32_t(height));
    // The explicit length is needed because the bytes include zeros, at which the plain string
    // constructor would stop.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", packed);
    put_chunk(png, "IEND", "");

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    // Buffered bytes may reach the disk only at the close, so the stream is tested after it; a
    // full disk would otherwise go unnoticed.
    out.close();
    if (!out) throw Failure("cannot write " + path);
}

bool not_black(Rgb c) { return c != kBlack; }

// Tells whether `p` is `c` dimmed towards black, as at the soft edge of text drawn on black. For c
// = (200, 100, 0), the pixel (100, 50, 0) gives k = 0.5 and fits in all components; (100, 60, 0)
// misses the expected 50 by 10 and does not. Black itself counts as no shade.
bool shade_of(Rgb c, Rgb p) {
    if (p == kBlack) return false;
    // strength k in 0..255 estimated from the strongest component of c
    int comps_c[3] = {c.r, c.g, c.b}, comps_p[3] = {p.r, p.g, p.b};
    // The strongest component gives the finest measure of the strength, as rounding weighs least
    // there. On a tie the first one is kept.
    int strongest = 0;
    for (int i = 1; i < 3; ++i)
        if (comps_c[i] > comps_c[strongest]) strongest = i;
    // Avoids a division by zero when `c` is black, and rejects a pixel that lacks the main
    // component of `c`.
    if (comps_c[strongest] == 0 || comps_p[strongest] == 0) return false;
    // k is a ratio here: 1 means full strength.
    double k = double(comps_p[strongest]) / comps_c[strongest];
    // A pixel brighter than `c` is no shade of it. The small margin absorbs the error of the
    // division.
    if (k > 1.0 + 1e-9) return false;
    // k comes from a rounded component and is compared with rounded ones, so up to 1.5 of
    // deviation is accepted in each.
    for (int i = 0; i < 3; ++i)
        if (std::abs(comps_p[i] - k * comps_c[i]) > 1.5) return false;
    return true;
}

namespace {
// One colour component of an X pixel, scaled to 0..255.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    // Without a set bit the shift loop below would have nothing to stop at.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // Moves the component down to bit 0 and stretches it to 8 bits. With the mask 0xF800 the shift
    // is 11 and the maximum 31, so a value of 16 becomes 16 * 255 / 31 = 131. Components of 8 bits
    // are passed on as they are.
    unsigned long v = (pixel & mask) >> shift, max = mask >> shift;
    return uint8_t(max == 255 ? v : v * 255 / max);
}
}  // namespace

// ================================================================== Display
Display::Display(double timeout, const DisplayOptions& options) : options_(options) {
    // The handler is global to the process, not tied to one connection, so it is set before the
    // first connection opens. It covers protocol errors; losing the server goes to Xlib's separate
    // I/O error handler, which ends the process.
    XSetErrorHandler(ignore_x_error);
    // Holds the logs of both servers and serves as HOME of the window manager. stop() deletes it.
    home_ = make_temp_directory("display");

    // Xvfb writes the display number it took on the pipe given to -displayfd.
    int number_pipe[2];
    // Made without O_CLOEXEC, because Xvfb must inherit the write end: spawn() gets it as
    // `keep_fd`. The read end does not reach the server, as spawn() closes other descriptors in
    // the child.
    if (pipe(number_pipe) != 0) throw Failure("pipe failed");
    try {
        std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(number_pipe[1]),
                                         "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        // By default an X server starts afresh when its last client leaves, dropping windows,
        // properties and keyboard layout. -noreset keeps them.
        if (!options_.reset_when_last_client_leaves) argv.push_back("-noreset");
        xvfb_ = spawn(argv, environment_with({}), "/", home_ + "/xvfb.log", home_ + "/xvfb.log",
                      number_pipe[1]);
    } catch (...) {
        close(number_pipe[0]);
        close(number_pipe[1]);
        // A constructor that throws runs no destructor, so what has been set up so far is taken
        // down by hand here and before the later throws.
        stop();
        throw;
    }
    // With this copy closed, the death of Xvfb shows as end of file, and the loop below fails at
    // once instead of using up the timeout.
    close(number_pipe[1]);
    std::string number;
    Clock::time_point start = Clock::now();
    // The number may arrive in pieces, and its newline tells that it is complete.
    while (number.empty() || number.back() != '\n') {
        double left = timeout - seconds_since(start);
        pollfd p{number_pipe[0], POLLIN, 0};
        // The + 1 makes up for the cut to whole milliseconds, so that a rest below 1 ms still
        // waits. Once the time is used up, `ready` is 0, which leads to n = 0 and the failure
        // below.
        int ready = left > 0 ? poll(&p, 1, int(left * 1000) + 1) : 0;
        char buffer[32];
        ssize_t n = ready > 0 ? read(number_pipe[0], buffer, sizeof buffer) : 0;
        if (n <= 0) {
            close(number_pipe[0]);
            // The log must be read before stop(), which deletes the directory it lies in.
            std::string log = read_file(home_ + "/xvfb.log");
            stop();
            throw Failure(std::string("Xvfb gave no display number within ") +
                          format_seconds(timeout) + "; its log:\n" + log);
        }
        number.append(buffer, size_t(n));
    }
    close(number_pipe[0]);
    // Drops the newline: "99\n" becomes the display name ":99".
    number.pop_back();
    name_ = ":" + number;

    x_ = XOpenDisplay(name_.c_str());
    if (!x_) {
        stop();
        throw Failure("cannot connect to Xvfb on " + name_);
    }
    int event_base, error_base, major, minor;
    // All key, button and pointer input is faked through this extension, so its absence is
    // reported here rather than at the first key.
    if (!XTestQueryExtension(x_, &event_base, &error_base, &major, &minor)) {
        stop();
        throw Failure("Xvfb on " + name_ + " lacks the XTEST extension");
    }
    // Without a manager the rig starts nothing that maintains _NET_CLIENT_LIST, the list on which
    // managed_windows(), and with it find_window() and Window::exists(), depend.
    if (!options_.window_manager) return;

    // openbox with a private HOME, so that parallel tests share no configuration or cache.
    fs::create_directories(home_ + "/.config");
    fs::create_directories(home_ + "/.cache");
    wm_ = spawn({"/usr/bin/openbox", "--sm-disable"},
                environment_with({"DISPLAY=" + name_, "HOME=" + home_,
                                  "XDG_CONFIG_HOME=" + home_ + "/.config",
                                  "XDG_CACHE_HOME=" + home_ + "/.cache"}),
                home_, home_ + "/openbox.log", home_ + "/openbox.log");

    // The manager is in charge once the root's _NET_SUPPORTING_WM_CHECK names a window that
    // carries the same property pointing at itself.
    wm_started_ = Clock::now();
    // Read by check_wm_alive(). The waits below share this one time budget, counted from the start
    // of the manager.
    wm_timeout_ = timeout;
    Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    for (;;) {
        // Reads one window id from the property, or 0 if it is missing, of another type, or on a
        // window that has gone. Xlib hands out items of format 32 as unsigned long, even where
        // that has 64 bits, hence the cast.
        auto read_window_property = [&](::Window w) -> XWindowId {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            XWindowId value = 0;
            if (XGetWindowProperty(x_, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                   &after, &data) == Success &&
                data && count == 1 && format == 32)
                value = *reinterpret_cast<unsigned long*>(data);
            if (data) XFree(data);
            return value;
        };
        XWindowId child = read_window_property(root());
        // The second lookup guards against a property left on the root by a manager that has
        // ended: the window it names would no longer exist or carry the property.
        if (child && read_window_property(child) == child) break;
        check_wm_alive();
        sleep_seconds(0.02);
    }

    // openbox sets the property a moment before its event loop runs, and drops the map
    // requests that arrive in between: such a window would never be framed nor shown (its
    // program waiting for it forever). So a probe window is mapped, again and again until the
    // manager takes it into its client list; from then on it handles every new window.
    ::Window probe = XCreateSimpleWindow(x_, root(), 0, 0, 16, 16, 0, 0, 0);
    XStoreName(x_, probe, "zarn e2e probe");
    auto managed = [&]() {
        for (XWindowId w : managed_windows())
            if (w == probe) return true;
        return false;
    };
    for (;;) {
        XMapWindow(x_, probe);
        XSync(x_, False);
        Clock::time_point mapped = Clock::now();
        // Each mapping gets 0.2 s to show up in the client list before it is tried again.
        // check_wm_alive() ends the endless outer loop by throwing when the time is up or the
        // manager has died.
        while (!managed() && seconds_since(mapped) < 0.2) {
            check_wm_alive();
            sleep_seconds(0.01);
        }
        if (managed()) break;
        // Mapping a window that is already mapped has no effect, so it is unmapped first to make
        // the next XMapWindow a new request.
        XUnmapWindow(x_, probe);
    }
    XDestroyWindow(x_, probe);
    XSync(x_, False);
    // The probe must also have left the client list, or it could turn up among the windows of the
    // first test.
    while (managed()) {
        check_wm_alive();
        sleep_seconds(0.01);
    }
}

// Called from the constructor's wait loops. It returns while there is still hope and otherwise
// takes the display down and throws with the manager's log, which is read before stop() deletes
// it.
void Display::check_wm_alive() {
    if (!process_alive(wm_)) {
        // process_alive() has already collected the process, so its number may be given to another
        // one. Clearing it keeps stop() from signalling that.
        wm_ = -1;
        std::string log = read_file(home_ + "/openbox.log");
        stop();
        throw Failure("openbox ended before it managed " + name_ + "; its log:\n" + log);
    }
    if (seconds_since(wm_started_) > wm_timeout_) {
        std::string log = read_file(home_ + "/openbox.log");
        stop();
        throw Failure("openbox did not take " + name_ + " within " + format_seconds(wm_timeout_) +
                      "; its log:\n" + log);
    }
}

Display::~Display() { stop(); }

// The order matters. The connection closes first, because Xlib ends the test process when it finds
// the server gone under an open connection. The manager follows while its server still runs, then
// the server, and the directory last, as both write logs into it. Each field is reset, so the
// destructor can call this again after a failure path already did.
void Display::stop() {
    if (x_) {
        XCloseDisplay(x_);
        x_ = nullptr;
    }
    stop_process(wm_, 2);
    wm_ = -1;
    stop_process(xvfb_, 3);
    xvfb_ = -1;
    if (!home_.empty()) {
        // The overload with an error code does not throw for file system errors; an exception
        // leaving the destructor would end the program.
        std::error_code ignored;
        fs::remove_all(home_, ignored);
        home_.clear();
    }
}

// If this was the last client and the server may reset, it does so now. Most other methods hand x_
// to Xlib unchecked, so reconnect() has to come before their next use.
void Display::disconnect() {
    if (!x_) return;
    XCloseDisplay(x_);
    x_ = nullptr;
}

void Display::reconnect(double timeout) {
    if (x_) return;
    // A server that is resetting refuses connections for a moment.
    Clock::time_point start = Clock::now();
    while (!(x_ = XOpenDisplay(name_.c_str()))) {
        // Tells a server that has ended, for which waiting is pointless, from one that merely
        // refuses for now.
        if (!process_alive(xvfb_)) throw Failure("Xvfb on " + name_ + " has ended");
        if (seconds_since(start) > timeout)
            throw Failure("cannot connect again to " + name_ + " within " + format_seconds(timeout));
        sleep_seconds(0.02);
    }
}

// Takes the server away while programs may still be using it. The rig's own connection must close
// first, or Xlib would end the test process too. Unlike stop(), this ends the server before the
// manager and keeps the directory and the name, so the logs can still be read until the object
// goes.
void Display::end_server() {
    disconnect();
    stop_process(xvfb_, 3);
    xvfb_ = -1;
    stop_process(wm_, 2);
    wm_ = -1;
}

int Display::screen_width() const { return DisplayWidth(x_, DefaultScreen(x_)); }
int Display::screen_height() const { return DisplayHeight(x_, DefaultScreen(x_)); }

XWindowId Display::root() const { return DefaultRootWindow(x_); }

// False creates the atom if no client has named it yet, so a property can be asked for before the
// manager has set it.
unsigned long Display::atom(const char* name) const { return XInternAtom(x_, name, False); }

// Returns once the server has handled all requests sent so far on this connection. False keeps the
// events that are queued.
void Display::sync() const { XSync(x_, False); }

void Display::set_keyboard_layout(const std::string& layout, const std::string& variant) {
    std::vector<std::string> argv = {"/usr/bin/setxkbmap", "-display", name_, layout};
    if (!variant.empty()) {
        argv.push_back("-variant");
        argv.push_back(variant);
    }
    pid_t pid = spawn(argv, environment_with({}), "/", home_ + "/setxkbmap.log",
                      home_ + "/setxkbmap.log");
    Clock::time_point start = Clock::now();
    int status = 0;
    // Polls with waitpid rather than process_alive(), because the exit status is needed
    // afterwards.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (seconds_since(start) > 10) {
            stop_process(pid, 0.5);
            throw Failure("setxkbmap " + layout + " did not finish within 10 s");
        }
        sleep_seconds(0.01);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Failure("setxkbmap " + layout + " failed: " + read_file(home_ + "/setxkbmap.log"));
    // Xlib keeps the keyboard map it read first: a new connection sees the new layout.
    XCloseDisplay(x_);
    // Window objects fetch x_ from their Display at each call, so the ones already handed out go
    // on working through the new connection.
    x_ = XOpenDisplay(name_.c_str());
    if (!x_) throw Failure("cannot reconnect to " + name_);
}

std::vector<XWindowId> Display::managed_windows() const {
    std::vector<XWindowId> out;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so up to 4096 windows are read. If the property is
    // missing or cannot be read, the list stays empty.
    if (XGetWindowProperty(x_, root(), atom("_NET_CLIENT_LIST"), 0, 4096, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* ids = reinterpret_cast<unsigned long*>(data);
        out.assign(ids, ids + count);
    }
    if (data) XFree(data);
    return out;
}

// Prefers the UTF-8 title of the newer convention and falls back on the older WM_NAME, whose bytes
// are taken as they are. A window that has gone gives an empty string, which callers treat as an
// ordinary mismatch.
std::string Display::title_of(XWindowId w) const {
    std::string title;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_, w, atom("_NET_WM_NAME"), 0, 4096, False, atom("UTF8_STRING"), &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    // A reply of an unexpected format can still carry memory that has to be released.
    if (data) XFree(data);
    XTextProperty text;
    if (XGetWMName(x_, w, &text) && text.value) {
        title.assign(reinterpret_cast<char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return title;
}

// The window that the manager declares active, or 0 if it names none.
XWindowId Display::active_window() const {
    XWindowId value = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x_, root(), atom("_NET_ACTIVE_WINDOW"), 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
}

// Detail for failure messages. It asks the server for the root's children instead of the manager's
// list, so it also shows frames and override-redirect windows, which the manager does not manage.
std::string Display::describe_screen() const {
    std::ostringstream out;
    out << "window manager " << (process_alive(wm_) ? "running" : "not running")
        << "; top-level windows:";
    ::Window root_return, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x_, root(), &root_return, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            // A window may vanish between the query and this call; it is left out, like the
            // unmapped ones.
            if (!XGetWindowAttributes(x_, children[i], &a) || a.map_state == IsUnmapped) continue;
            out << " 0x" << std::hex << children[i] << std::dec << " " << a.width << "x"
                << a.height << (a.override_redirect ? " override" : "") << " \""
                << title_of(children[i]) << "\"";
        }
        if (children) XFree(children);
    }
    return out.str();
}

std::vector<std::string> Display::window_titles() const {
    std::vector<std::string> out;
    for (XWindowId w : managed_windows()) out.push_back(title_of(w));
    return out;
}

bool Display::has_window(const std::string& title) const {
    for (XWindowId w : managed_windows())
        if (title_of(w) == title) return true;
    return false;
}

namespace {
bool same_pixels(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
}  // namespace

Window Display::find_window(const std::string& title, double timeout, double settle_seconds) {
    return find(title, nullptr, timeout, settle_seconds);
}

Window Display::find_window(const std::string& title, Program& program, double timeout,
                            double settle_seconds) {
    return find(title, &program, timeout, settle_seconds);
}

// Polls through stages until the window is listed by the manager, viewable, active and unchanged
// in its pixels for `settle_seconds`. `waiting_for` names the stage reached, so a timeout says
// what was missing. With a program given, its end fails the search at once instead of after the
// whole timeout.
Window Display::find(const std::string& title, Program* program, double timeout,
                     double settle_seconds) {
    Clock::time_point start = Clock::now();
    XWindowId found = 0;
    Clock::time_point viewable_since = start;
    bool asked_focus = false;
    Image last;
    Clock::time_point stable_since;
    std::string waiting_for = "a window titled \"" + title + "\"";
    while (seconds_since(start) <= timeout) {
        if (program && !program->running())
            throw Failure(program->describe() + ", while waiting for " + waiting_for);
        if (!found) {
            // The search does not stop at the first match, so of several windows with this title
            // the last in the list is taken. The list is in mapping order, which makes it the
            // newest.
            for (XWindowId w : managed_windows())
                if (title_of(w) == title) found = w;
        }
        if (found) {
            Window window(*this, found, title);
            if (!window.exists()) {
                found = 0;  // a window of that title that went away: look again
                // Forgets the old window's pixels, so that they cannot count as the first still
                // picture of its successor.
                last = Image();
            } else if (!window.viewable()) {
                waiting_for = "the window \"" + title + "\" to be mapped";
                // Moves along while the window is not viewable, so the second granted to the
                // manager for focusing starts when the window appears.
                viewable_since = Clock::now();
            } else if (!window.active()) {
                waiting_for = "the window \"" + title + "\" to become active";
                // openbox focuses new windows itself; ask once if it has not after a while
                if (!asked_focus && seconds_since(viewable_since) > 1.0) {
                    // activate() throws if it fails within the time left. The small addition keeps
                    // that time above zero.
                    window.activate(timeout - seconds_since(start) + 0.001);
                    asked_focus = true;
                }
            } else {
                waiting_for = "the window \"" + title + "\" to be drawn (its pixels to settle)";
                Image now;
                try {
                    // The window may be resized or unmapped between the checks and the capture.
                    // The failure is swallowed, `now` stays empty, and the next round tries again.
                    now = window.capture();
                } catch (const Failure&) {
                }
                if (!now.empty()) {
                    // Each change restarts the clock, so a window that keeps animating faster than
                    // `settle_seconds` never settles and runs into the timeout. The first capture
                    // differs from the empty `last`, which sets `stable_since` before it is first
                    // read.
                    if (!same_pixels(now, last)) {
                        last = std::move(now);
                        stable_since = Clock::now();
                    }
                    if (seconds_since(stable_since) >= settle_seconds) return window;
                }
            }
        }
        sleep_seconds(0.02);
    }
    std::string message = "no " + waiting_for.substr(waiting_for.find(' ') + 1) + " within " +
                          format_seconds(timeout);
    // No window at all is a different case from one stuck in a stage: here the titles that do
    // exist help most, as the expected one may just be misspelt.
    if (found == 0) {
        message = "no window titled \"" + title + "\" within " + format_seconds(timeout) +
                  "; windows managed:";
        std::vector<std::string> titles = window_titles();
        if (titles.empty()) message += " none";
        for (const std::string& t : titles) message += " \"" + t + "\"";
        message += "; " + describe_screen();
    } else {
        message = "timed out after " + format_seconds(timeout) + " waiting for " + waiting_for;
    }
    if (program) message += "; " + program->describe();
    throw Failure(message);
}

// ------------------------------------------------------------------ input
namespace {
KeySym keysym_named(const std::string& name) {
    // Takes symbol names without the XK_ prefix, such as "Return", "Escape" or "a".
    KeySym sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol) throw Failure("\"" + name + "\" is not an X key symbol name");
    return sym;
}
}  // namespace

// The sync makes sure that the server has taken the event before the next one is sent, and the
// pause spreads the events out for the receiving program. A plain key stroke thus takes at least
// 20 ms.
void Display::key_code(unsigned keycode, bool press) {
    XTestFakeKeyEvent(x_, keycode, press ? True : False, CurrentTime);
    XSync(x_, False);
    sleep_seconds(0.01);
}

namespace {
// Finds the key of `sym` in group 1 of the current layout, and its shift level (0 plain,
// 1 Shift, 2 AltGr, 3 Shift+AltGr), preferring the lowest level; false if absent.
bool find_key(XDisplay* x, KeySym sym, KeyCode* code, int* level) {
    // Levels are searched in the outer loop, so a symbol on a plain key is preferred to the same
    // symbol under Shift. On a US layout "a" is found at level 0 and "A" at level 1 of the same
    // key. `code` and `level` are written only on success.
    int min_code, max_code;
    XDisplayKeycodes(x, &min_code, &max_code);
    for (int l = 0; l < 4; ++l)
        for (int k = min_code; k <= max_code; ++k)
            if (XkbKeycodeToKeysym(x, KeyCode(k), 0, l) == sym) {
                *code = KeyCode(k);
                *level = l;
                return true;
            }
    return false;
}

KeyCode modifier_key(XDisplay* x, KeySym sym, const char* what) {
    KeyCode code;
    int level;
    // A modifier that is itself reached through another modifier cannot simply be held down, so
    // only level 0 is accepted.
    if (!find_key(x, sym, &code, &level) || level != 0)
        throw Failure(std::string("the keyboard layout has no ") + what + " key");
    return code;
}
}  // namespace

// Types one symbol as a person would, holding the modifiers that its level requires. The keys are
// all looked up before the first press, so a missing one throws without leaving a modifier held
// down.
void Display::type_keysym(XKeySym sym, const std::string& what) {
    KeyCode code;
    int level;
    if (!find_key(x_, sym, &code, &level))
        throw Failure("the keyboard layout has no key for " + what);
    // 0 stands for "not needed": X keycodes start at 8.
    KeyCode shift = 0, altgr = 0;
    // The level is read as two bits: bit 0 asks for Shift, bit 1 for AltGr. Level 3 sets both.
    if (level & 1) shift = modifier_key(x_, XK_Shift_L, "Shift");
    if (level & 2) altgr = modifier_key(x_, XK_ISO_Level3_Shift, "AltGr (ISO_Level3_Shift)");
    if (shift) key_code(shift, true);
    if (altgr) key_code(altgr, true);
    key_code(code, true);
    key_code(code, false);
    if (altgr) key_code(altgr, false);
    if (shift) key_code(shift, false);
}

void Display::key(const std::string& keysym) { type_keysym(keysym_named(keysym), "\"" + keysym + "\""); }

// Presses the physical key and adds no modifiers: on a layout with "A" at level 1, "A" and "a"
// press the same key. The key stays down until release_key(), so the two belong in pairs.
void Display::press_key(const std::string& keysym) {
    KeyCode code;
    int level;
    if (!find_key(x_, keysym_named(keysym), &code, &level))
        throw Failure("the keyboard layout has no key for \"" + keysym + "\"");
    key_code(code, true);
}

// Looks the key up again, so the layout must not change between press and release, or another key
// may be released.
void Display::release_key(const std::string& keysym) {
    KeyCode code;
    int level;
    if (!find_key(x_, keysym_named(keysym), &code, &level))
        throw Failure("the keyboard layout has no key for \"" + keysym + "\"");
    key_code(code, false);
}

// Types character by character, each by its own key if the layout has one and otherwise by a dead
// key and a base letter. A character that cannot be typed throws, with the ones before it already
// sent.
void Display::type_text(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = next_code_point(utf8, i);
        std::string what = "\"" + utf8_of(cp) + "\"";
        KeyCode code;
        int level;
        KeySym sym = keysym_of(cp);
        if (find_key(x_, sym, &code, &level)) {
            type_keysym(sym, what);
            continue;
        }
        // Not on a key of its own: through a dead key, as a user of this layout would.
        bool typed = false;
        std::string character = utf8_of(cp);
        for (const DeadKeyCompose& d : kDeadKeys) {
            std::string accented = d.accented;
            // `j` counts bytes and `n` characters. They drift apart, as the accented letters take
            // two bytes each, while `base` is indexed by character.
            for (size_t j = 0, n = 0; j < accented.size(); ++n) {
                size_t begin = j;
                next_code_point(accented, j);
                if (accented.compare(begin, j - begin, character) == 0) {
                    // Sends two strokes, for "ê" dead_circumflex and then "e". Joining them is
                    // left to the input handling of the receiving program.
                    type_keysym(d.dead, what + " (dead key)");
                    // The base letters are ASCII, whose codes are their own key symbols.
                    type_keysym(KeySym(static_cast<unsigned char>(d.base[n])), what);
                    typed = true;
                    break;
                }
            }
            if (typed) break;
        }
        if (!typed) throw Failure("the keyboard layout has no key for " + what);
    }
}

// For characters that the layout lacks: each is put on an unused key for a moment, typed and
// removed. The mapping belongs to the server, so all clients are told of the change.
void Display::type_on_spare_key(const std::string& utf8) {
    int min_code, max_code, per_code = 0;
    XDisplayKeycodes(x_, &min_code, &max_code);
    // Returns a table of `per_code` symbols for each keycode, starting at min_code; symbol l of
    // key k is at (k - min_code) * per_code + l.
    KeySym* map = XGetKeyboardMapping(x_, KeyCode(min_code), max_code - min_code + 1, &per_code);
    int spare = 0;
    // Searches downwards for a key without any symbol. 0 is no valid keycode, so it can mean "none
    // found"; it also stays 0 when the table could not be read.
    for (int k = max_code; map && k >= min_code && !spare; --k) {
        bool empty = true;
        for (int l = 0; l < per_code; ++l) empty = empty && map[(k - min_code) * per_code + l] == NoSymbol;
        if (empty) spare = k;
    }
    if (map) XFree(map);
    if (!spare) throw Failure("no keycode is free to type \"" + utf8 + "\" on");
    for (size_t i = 0; i < utf8.size();) {
        KeySym syms[2] = {keysym_of(next_code_point(utf8, i)), NoSymbol};
        // The same symbol at both levels, so that the state of Shift does not change what is
        // typed.
        syms[1] = syms[0];
        XChangeKeyboardMapping(x_, spare, 2, syms, 1);
        XSync(x_, False);
        sleep_seconds(0.05);  // the program reads the new mapping before the key
        key_code(unsigned(spare), true);
        key_code(unsigned(spare), false);
        sleep_seconds(0.1);  // and looks the key up before the mapping goes away
        // Empties the key again, so that it counts as free in the next call.
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(x_, spare, 2, none, 1);
        XSync(x_, False);
    }
}

// Coordinates are those of the whole screen; Window::move_pointer() converts from those of a
// window.
void Display::move_pointer_root(int x, int y) {
    XTestFakeMotionEvent(x_, DefaultScreen(x_), x, y, CurrentTime);
    XSync(x_, False);
    sleep_seconds(0.02);
}

// Buttons have X's numbers: 1 left, 2 middle, 3 right, with 4 and 5 for the wheel, where one press
// and release is one step.
void Display::press_button(int button) {
    XTestFakeButtonEvent(x_, unsigned(button), True, CurrentTime);
    XSync(x_, False);
    sleep_seconds(0.01);
}

void Display::release_button(int button) {
    XTestFakeButtonEvent(x_, unsigned(button), False, CurrentTime);
    XSync(x_, False);
    sleep_seconds(0.01);
}

// ================================================================== Window
std::string Window::title() const { return display_->title_of(id_); }

// Uses the current title and falls back on the one the window was found by, so that messages can
// still name a window that has gone.
std::string Window::label() const {
    std::string now = title();
    return "the window \"" + (now.empty() ? title_ : now) + "\"";
}

// Existing means mapped and in the manager's list. An unmapped window counts as gone even while
// its id is still valid, which is what wait_gone() waits for.
bool Window::exists() const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_->x_, id_, &attributes)) return false;
    if (attributes.map_state == IsUnmapped) return false;
    for (XWindowId w : display_->managed_windows())
        if (w == id_) return true;
    return false;
}

// Stricter than mapped: a mapped window inside an unmapped frame is not viewable, and its pixels
// cannot be read.
bool Window::viewable() const {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_->x_, id_, &attributes) && attributes.map_state == IsViewable;
}

bool Window::active() const { return display_->active_window() == id_; }

// Position on the screen and size of the window's own area, without the frame. The position in the
// attributes is relative to the parent, which may be the manager's frame, so the corner 0,0 is
// translated to the root instead.
Rect Window::geometry() const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_->x_, id_, &attributes))
        throw Failure(label() + " is gone (geometry)");
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(display_->x_, id_, display_->root(), 0, 0, &x, &y, &child);
    return Rect{x, y, attributes.width, attributes.height};
}

// Names of the states the manager has set, such as _NET_WM_STATE_FULLSCREEN. None set, or a window
// that has gone, gives an empty list.
std::vector<std::string> Window::states() const {
    std::vector<std::string> out;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_->x_, id_, display_->atom("_NET_WM_STATE"), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* atoms = reinterpret_cast<unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(display_->x_, atoms[i]);
            if (name) {
                out.push_back(name);
                XFree(name);
            }
        }
    }
    if (data) XFree(data);
    return out;
}

bool Window::has_state(const std::string& state) const {
    for (const std::string& s : states())
        if (s == state) return true;
    return false;
}

// The image has the size of the window, so its coordinates are those of the window even when part
// of it lies off the screen.
Image Window::capture() const {
    XDisplay* x = display_->x_;
    Rect g = geometry();
    // Only the part of the window on the screen can be read; the rest stays black.
    Rect on_screen = clip(Rect{g.x, g.y, g.width, g.height}, display_->screen_width(),
                          display_->screen_height());
    Image image;
    image.width = g.width;
    image.height = g.height;
    image.pixels.assign(size_t(g.width) * g.height, kBlack);
    // X rejects a request for an image of size zero, so a window wholly off the screen is answered
    // without one.
    if (on_screen.empty()) return image;
    // Where the visible part starts within the window. A window 100 wide at x = -10 has
    // on_screen.x = 0, so ox = 10, and the 90 visible columns land in columns 10 to 99.
    int ox = on_screen.x - g.x, oy = on_screen.y - g.y;
    XImage* shot = XGetImage(x, id_, ox, oy, unsigned(on_screen.width), unsigned(on_screen.height),
                             AllPlanes, ZPixmap);
    // Null if the window was unmapped or moved since its geometry was read. That surfaces here as
    // a Failure, which wait_until() and find() take as a reason to try again.
    if (!shot) throw Failure("cannot read the pixels of " + label());
    for (int row = 0; row < on_screen.height; ++row)
        for (int col = 0; col < on_screen.width; ++col) {
            unsigned long p = XGetPixel(shot, col, row);
            image.pixels[size_t(oy + row) * g.width + ox + col] =
                Rgb(channel(p, shot->red_mask), channel(p, shot->green_mask),
                    channel(p, shot->blue_mask));
        }
    XDestroyImage(shot);
    return image;
}

// Reads a single pixel from the server, far cheaper than capture(). A point inside the window but
// off the screen fails here, where capture() would show black.
Rgb Window::pixel(int x, int y) const {
    Rect g = geometry();
    if (x < 0 || y < 0 || x >= g.width || y >= g.height)
        throw Failure("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") outside the window of " + std::to_string(g.width) + "x" +
                      std::to_string(g.height));
    XImage* shot = XGetImage(display_->x_, id_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!shot) throw Failure("cannot read a pixel of " + label());
    unsigned long p = XGetPixel(shot, 0, 0);
    Rgb c(channel(p, shot->red_mask), channel(p, shot->green_mask), channel(p, shot->blue_mask));
    XDestroyImage(shot);
    return c;
}

// Returns the very image that passed the test, so that further checks look at the same frame. The
// test comes before the clock, so a capture that succeeds is tested even with a timeout of 0.
Image Window::wait_until(const std::function<bool(const Image&)>& test, const std::string& what,
                         double timeout) const {
    Clock::time_point start = Clock::now();
    for (;;) {
        // A window that the manager is still mapping or moving may not be readable for a
        // moment: that is one more wait, until the time runs out.
        Image now;
        try {
            now = capture();
        } catch (const Failure&) {
            // When the time is up, the capture's own failure goes on, as it says more than a
            // timeout would.
            if (seconds_since(start) > timeout) throw;
            sleep_seconds(0.03);
            continue;
        }
        if (test(now)) return now;
        if (seconds_since(start) > timeout)
            throw Failure("timed out after " + format_seconds(timeout) + " waiting for " + what +
                          " in " + label());
        sleep_seconds(0.03);
    }
}

// Throws at once if the window goes away meanwhile, because geometry() does.
void Window::wait_for_size(int width, int height, double timeout) const {
    Clock::time_point start = Clock::now();
    for (;;) {
        Rect g = geometry();
        if (g.width == width && g.height == height) return;
        if (seconds_since(start) > timeout) {
            std::ostringstream message;
            message << label() << " is " << g.width << "x" << g.height
                    << ", not " << width << "x" << height << ", after " << format_seconds(timeout);
            throw Failure(message.str());
        }
        sleep_seconds(0.02);
    }
}

namespace {

// Reads a PNG file as an image (empty if it cannot be read).
Image load_png(const std::string& path) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return image;
    // Converts to one fixed pixel layout, so that the loop below does not depend on how the file
    // stores its colours.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return image;
    image.width = argb->w;
    image.height = argb->h;
    image.pixels.reserve(size_t(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            // Rows are `pitch` bytes apart, which may be more than 4 * w, so each row is located
            // in bytes before it is indexed by pixel.
            const uint32_t p = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x];
            // ARGB holds red in bits 16-23, green in 8-15 and blue in 0-7; the casts cut off the
            // rest, and alpha is dropped.
            image.pixels.emplace_back(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
        }
    SDL_FreeSurface(argb);
    return image;
}

// Writes `image` as the gallery picture `name`, or compares it with the gallery's.
void keep_or_compare(const std::string& name, const Image& image, Picture picture) {
    // With this variable set the pictures are written and nothing is compared, which is how a new
    // gallery is made.
    const char* directory = std::getenv("ZARN_GALLERY_DIR");
    if (directory && *directory) {
        std::error_code error;
        fs::create_directories(directory, error);
        if (error) throw Failure(std::string("cannot create ") + directory + ": " + error.message());
        image.save_png(std::string(directory) + "/" + name + ".png");
        return;
    }
    const std::string path = repository_root() + "/docs/gallery/" + name + ".png";
    // A picture that is allowed to vary, or has no counterpart in the gallery yet, passes without
    // a comparison.
    if (picture == Picture::varies || !fs::exists(path)) return;
    const Image gallery = load_png(path);
    if (gallery.empty()) throw Failure("cannot read " + path);
    if (gallery.width != image.width || gallery.height != image.height)
        throw Failure(name + " is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                      ", its gallery picture " + std::to_string(gallery.width) + "x" +
                      std::to_string(gallery.height) + ": run tools/refresh_gallery.sh if the change is meant");
    long differ = 0;
    int largest = 0;
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb a = image.pixels[i], b = gallery.pixels[i];
        // The distance of two pixels is that of the component that differs most.
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        if (d) ++differ, largest = std::max(largest, d);
    }
    // No tolerance: a single pixel off by one fails. The count and the largest distance help to
    // tell a slight change in rendering from a real one.
    if (differ)
        throw Failure(name + " differs from its gallery picture in " + std::to_string(differ) +
                      " pixels (by up to " + std::to_string(largest) +
                      "/255): run tools/refresh_gallery.sh if the change is meant");
}

}  // namespace

void Window::save_screenshot(const std::string& name, Picture picture) const {
    keep_or_compare(name, capture(), picture);
}

// Draws the text output of a program as a picture of a terminal, for programs without a window,
// and treats it like a window's screenshot.
void save_output_screenshot(const std::string& name, const std::string& output, Picture picture) {
    // SDL_ttf is started at the first use and left running for later calls.
    if (!TTF_WasInit() && TTF_Init() != 0) throw Failure(std::string("SDL_ttf: ") + TTF_GetError());
    const char* font_file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    TTF_Font* font = TTF_OpenFont(font_file, 13);
    if (!font) throw Failure(std::string("cannot open ") + font_file + ": " + TTF_GetError());
    std::vector<std::string> lines;
    std::istringstream in(output);
    // SDL_ttf refuses to render text of zero width, so an empty line becomes one space and keeps
    // its height.
    for (std::string line; std::getline(in, line);) lines.push_back(line.empty() ? " " : line);
    if (lines.empty()) lines.push_back(" ");
    const int pad = 12, skip = TTF_FontLineSkip(font);
    // At least 320 wide; longer lines widen the picture to their measured width plus the margin on
    // both sides.
    int width = 320;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        width = std::max(width, w + 2 * pad);
    }
    const Rgb background(30, 30, 36), ink(220, 220, 220);
    Image image;
    image.width = width;
    image.height = int(lines.size()) * skip + 2 * pad;
    image.pixels.assign(size_t(image.width) * image.height, background);
    for (size_t i = 0; i < lines.size(); ++i) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        // A line that cannot be rendered stays blank, while the others keep their places.
        if (!text) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(text);
        if (!argb) continue;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                const int px = pad + x, py = pad + int(i) * skip + y;
                if (px >= image.width || py >= image.height) continue;
                // Only the alpha of the white text is used: it tells how far the letter covers the
                // pixel.
                const uint32_t a = reinterpret_cast<const uint32_t*>(
                                       static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >>
                                   24;
                Rgb& p = image.pixels[size_t(py) * image.width + px];
                // Blends ink over background by that coverage. For red with a = 128: (220 * 128 +
                // 30 * 127) / 255 = 125.
                p = Rgb(uint8_t((ink.r * a + p.r * (255 - a)) / 255), uint8_t((ink.g * a + p.g * (255 - a)) / 255),
                        uint8_t((ink.b * a + p.b * (255 - a)) / 255));
            }
        SDL_FreeSurface(argb);
    }
    TTF_CloseFont(font);
    keep_or_compare(name, image, picture);
}

namespace {
void send_to_manager(XDisplay* x, ::Window root, ::Window w, Atom message, long l0, long l1,
                     long l2) {
    XEvent event;
    // Zeroes the data fields that are not set below, which are sent along with the others.
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    // Requests to the manager go to the root window with these two masks, as the window manager
    // conventions demand; the manager listens there, not on the window concerned.
    XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(x, False);
}
}  // namespace

void Window::activate(double timeout) {
    // source 2: a pager, whose requests the manager obeys without its focus-stealing rules
    send_to_manager(display_->x_, display_->root(), id_, display_->atom("_NET_ACTIVE_WINDOW"), 2,
                    CurrentTime, 0);
    Clock::time_point start = Clock::now();
    // The message is only a request and has no answer, so success is seen by the active window
    // changing.
    while (!active()) {
        if (seconds_since(start) > timeout)
            throw Failure(label() + " did not become active within " +
                          format_seconds(timeout));
        sleep_seconds(0.02);
    }
}

// Faked keys go to whichever window has the focus, so each keyboard method calls this first;
// otherwise the keys could land in another program.
void Window::ensure_active() {
    if (!active()) activate();
}

void Window::key(const std::string& keysym) {
    ensure_active();
    display_->key(keysym);
}

void Window::press_key(const std::string& keysym) {
    ensure_active();
    display_->press_key(keysym);
}

void Window::release_key(const std::string& keysym) {
    ensure_active();
    display_->release_key(keysym);
}

void Window::type_text(const std::string& utf8) {
    ensure_active();
    display_->type_text(utf8);
}

void Window::type_on_spare_key(const std::string& utf8) {
    ensure_active();
    display_->type_on_spare_key(utf8);
}

// The position is asked anew each time, as the window may have moved. x and y count from the
// corner of the window's own area, without the frame.
void Window::move_pointer(int x, int y) {
    Rect g = geometry();
    display_->move_pointer_root(g.x + x, g.y + y);
}

// No activation is needed: the server gives button events to the window under the pointer. For the
// same reason, a window covering this point would get the click.
void Window::click(int x, int y, int button) {
    move_pointer(x, y);
    display_->press_button(button);
    display_->release_button(button);
}

// The button stays down, so a drag is this call, some move_pointer() calls and then
// release_button().
void Window::press_button(int x, int y, int button) {
    move_pointer(x, y);
    display_->press_button(button);
}

void Window::release_button(int x, int y, int button) {
    move_pointer(x, y);
    display_->release_button(button);
}

// This asks the manager to close the window and returns without waiting; the program may still
// refuse or take its time. Follow it with wait_gone() or Program::wait_exit(). The time stamp
// comes before the source here, the reverse of the activation message.
void Window::close_window() {
    // source 2, as the manager's own decorations and pagers send it
    send_to_manager(display_->x_, display_->root(), id_, display_->atom("_NET_CLOSE_WINDOW"),
                    CurrentTime, 2, 0);
}

void Window::wait_gone(double timeout) const {
    Clock::time_point start = Clock::now();
    while (exists()) {
        if (seconds_since(start) > timeout)
            throw Failure(label() + " is still there after " +
                          format_seconds(timeout));
        sleep_seconds(0.02);
    }
}

// ================================================================== Program
Program::Program(const Display& display, const std::string& name, Audio audio,
                 const std::vector<std::string>& environment, const std::vector<std::string>& arguments)
    : name_(name) {
    // A dead server or manager is reported here by name; otherwise it would show up later as a
    // puzzling failure of the program.
    if (!process_alive(display.xvfb_) || (display.options_.window_manager && !process_alive(display.wm_)))
        throw Failure("the X server or its window manager on " + display.name() +
                      " is no longer running");
    // Only the last component is used, as `name` may be a path with slashes.
    directory_ = make_temp_directory(fs::path(name).filename().string());
    // "WAYLAND_DISPLAY" without a value removes the variable, so that the program does not find
    // the desktop of the person running the tests. Later entries win over these.
    std::vector<std::string> changes = {
        "DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "WAYLAND_DISPLAY",
        audio == Audio::disk ? "SDL_AUDIODRIVER=disk" : "SDL_AUDIODRIVER=dummy"};
    if (audio == Audio::disk) changes.push_back("SDL_DISKAUDIOFILE=" + audio_file());
    // Each example that the tests drive records its session there, to be replayed later
    // without a display (replay_recordings.sh): the drive is done once.
    const char* recordings = std::getenv("ZARN_E2E_RECORDINGS");
    // (not the examples browser: what it shows comes from the examples it starts)
    if (recordings && *recordings && name.find('/') == std::string::npos && name != "zarn_examples_browser")
        changes.push_back("ZARN_RECORD=" + std::string(recordings) + "/" + name + ".%p.zrec");
    // Added last, so that the test's own variables override the ones set above.
    changes.insert(changes.end(), environment.begin(), environment.end());
    // Taken before the spawn, so run times include the start of the program.
    started_ = Clock::now();
    try {
        // A plain name is looked up among the built programs. One with a slash is used as a path,
        // and if relative it counts from the repository root, because spawn() changes there before
        // it executes.
        std::vector<std::string> argv = {name.find('/') == std::string::npos ? bin_directory() + "/" + name : name};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        pid_ = spawn(argv, environment_with(changes), repository_root(), directory_ + "/stdout",
                     directory_ + "/stderr");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the directory is
        // removed here.
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
        throw;
    }
}

Program::~Program() {
    // The process must be gone before its directory is removed, as it may still be writing there.
    kill();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

double Program::elapsed() const { return seconds_since(started_); }

// The one place that collects this process. Its status can be fetched only once, so it is kept in
// raw_status_, and `ended_` answers later calls. process_alive() must not be used on pid_, as it
// would swallow the status.
bool Program::reap(bool block) {
    if (ended_) return true;
    int status = 0;
    pid_t r;
    do r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == pid_) {
        // The moment the end was noticed, not when it happened: run times are as exact as the
        // caller's polling.
        ended_at_ = Clock::now();
        ended_ = true;
        raw_status_ = status;
    }
    return ended_;
}

bool Program::running() { return !reap(false); }

// Checks before looking at the clock, so a program that has already ended gives true even for 0
// seconds. `end` may be null and is filled only on success.
bool Program::ends_within(double seconds, Exit* end) {
    Clock::time_point start = Clock::now();
    while (!reap(false)) {
        if (seconds_since(start) >= seconds) return false;
        sleep_seconds(0.005);
    }
    if (end) {
        end->exited = WIFEXITED(raw_status_);
        // An exit status exists only after a normal exit; after a signal it is -1 and `signal`
        // holds the number.
        end->status = end->exited ? WEXITSTATUS(raw_status_) : -1;
        end->signal = WIFSIGNALED(raw_status_) ? WTERMSIG(raw_status_) : 0;
        // Counted from the start of the program, not from this call.
        end->seconds = std::chrono::duration<double>(ended_at_ - started_).count();
    }
    return true;
}

Exit Program::wait_exit(double timeout) {
    Exit end;
    if (!ends_within(timeout, &end))
        throw Failure(name_ + " still running " + format_seconds(timeout) + " later (" +
                      format_seconds(elapsed()) + " after its start)");
    return end;
}

void Program::kill() {
    // Once collected, the number may belong to another process, so no signal is sent after the
    // end.
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    // Blocks until the process is collected, so `ended_` is set and the output can be read
    // afterwards.
    reap(true);
}

std::string Program::standard_output() const {
    // Output read earlier could be cut off in the middle, so a test must first wait for the end.
    // wait_for_output_line() is the way to look at it while the program runs.
    if (!ended_) throw Failure(name_ + "'s standard output read before its end");
    return read_file(directory_ + "/stdout");
}

std::string Program::standard_error() const {
    if (!ended_) throw Failure(name_ + "'s standard error read before its end");
    return read_file(directory_ + "/stderr");
}

// Reads the whole file again in each round and looks for a line equal to `line`, not merely
// containing it. The program must flush its output for a line to be seen before its end.
void Program::wait_for_output_line(const std::string& line, double timeout) {
    Clock::time_point start = Clock::now();
    for (;;) {
        const bool ended = !running();  // before the read: a line written just before the end counts
        std::istringstream output(read_file(directory_ + "/stdout"));
        for (std::string got; std::getline(output, got);)
            if (got == line) return;
        if (ended) throw Failure(describe() + ", before it wrote \"" + line + "\"");
        if (seconds_since(start) > timeout)
            throw Failure(name_ + " did not write \"" + line + "\" within " + format_seconds(timeout));
        sleep_seconds(0.01);
    }
}

// One sentence for failure messages. running() has to come first: it collects an ended process and
// thereby fills in the status and the end time used below.
std::string Program::describe() {
    if (running()) return name_ + ": still running";
    std::ostringstream out;
    out << name_ << ": ";
    if (WIFEXITED(raw_status_))
        out << "ended with exit status " << WEXITSTATUS(raw_status_);
    else if (WIFSIGNALED(raw_status_))
        out << "killed by signal " << WTERMSIG(raw_status_) << " (" << strsignal(WTERMSIG(raw_status_))
            << ")";
    out << " after " << format_seconds(std::chrono::duration<double>(ended_at_ - started_).count());
    std::string err = read_file(directory_ + "/stderr");
    if (!err.empty()) out << ", standard error:\n"
                          << err;
    return out.str();
}

}  // namespace e2e
