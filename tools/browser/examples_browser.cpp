// The examples browser, a ZARN program: its window lists the 32 examples by level. Pointing at
// one shows its picture from docs/gallery/ (when there is one); clicking it, or choosing it
// with the arrow keys and Return, runs it as a separate program, from the repository root, and
// the list comes back when it ends, with how it ended and what it wrote on standard output and
// standard error (for an example that opens no window, its standard output takes the place of
// its picture). S, or the panel's button, shows the example's source, coloured and paged with
// the keys, beside the commands that build and run it by hand. Escape or closing the window
// quits.
//
// The programs are looked for next to the browser's own executable; one that is not there is
// listed greyed, with the reason. The repository (data/, docs/gallery/, the sources) is found
// from the executable's place too (build/bin/ lies two folders below it), so the browser works
// from any working directory. It sleeps between passes of its loop (the library's frame-rate
// delay), so that it costs nothing while the user only looks at it.
#include <ZARN/ZARN_all.h>

// SDL itself, for what the library does not do: stepping aside (minimising the browser's
// window) when the user clicks it while an example runs, so that the example stays in front.
#define SDL_MAIN_HANDLED  // the browser's own main(), on Windows too
#include <SDL.h>
// SDL_ttf, to measure the pieces of a line of code in the code font, each drawn in its colour.
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "examples_table.h"
#include "keyboard_state.h"
#include "process.h"

namespace {

using browser::ExampleInfo;
using browser::kExampleCount;
using browser::kExamples;
using browser::Level;

// ------------------------------------------------------------------ layout and colours
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 680;
constexpr int kPassesPerSecond = 60;  // pace of the loop: the delay between two passes

constexpr int kListX = 16;       // left edge of the list's badges
constexpr int kListTop = 40;     // top of the first level's heading
constexpr int kListRight = 668;  // right edge of the rows
constexpr int kHeadingHeight = 24;
constexpr int kRowHeight = 17;   // one row: a 15-pixel text line and two pixels between rows
constexpr int kBadgeWidth = 26;  // the coloured box holding the example's number
constexpr int kTitleX = kListX + 34;
constexpr int kSummaryX = kListX + 202;

constexpr int kPanelX = 688;  // the preview panel, right of the list
constexpr int kPanelWidth = 296;
constexpr int kPictureTop = 40;
constexpr int kPictureHeight = 222;
constexpr int kStatusTop = 470;  // the last run's outcome and standard error, at least this low
constexpr int kButtonHeight = 20;

// The source view: a heading, the two commands in a box (each wrapped over as many lines as it
// needs, kCommandStep pixels apart), then the code, one line every kCodeStep pixels, numbered.
constexpr int kCommandTop = 34;
constexpr int kCommandStep = 20;
constexpr int kCommandX = kListX + 132;
constexpr int kCommandWidth = kWindowWidth - kListX - 140;
constexpr int kCodeStep = 16;
constexpr int kNumberRight = 50;  // the line numbers end there
constexpr int kCodeX = 60;

constexpr int kSettleMs = 1000;            // the wait for the keys' release when it cannot be asked
constexpr int kHeldKeysMs = 10000;         // the longest wait for keys held past an example's end
constexpr std::size_t kErrorKept = 16384;  // bytes of an example's standard error kept
constexpr int kErrorLinesShown = 8;
constexpr std::size_t kOutputKept = 16384;  // bytes of an example's standard output kept
constexpr int kOutputLinesShown = 6;        // under the outcome, for an example with a window
struct Palette {
    ZARN_Color background = ZARN_rgba(22, 26, 36, 255);
    ZARN_Color selection = ZARN_rgba(44, 62, 100, 255);
    ZARN_Color running = ZARN_rgba(92, 70, 30, 255);
    ZARN_Color title = ZARN_rgba(255, 255, 255, 255);
    ZARN_Color summary = ZARN_rgba(185, 192, 205, 255);
    ZARN_Color label = ZARN_rgba(150, 156, 168, 255);
    ZARN_Color missing_badge = ZARN_rgba(85, 85, 85, 255);
    ZARN_Color missing_text = ZARN_rgba(125, 125, 125, 255);
    ZARN_Color badge_text = ZARN_rgba(20, 20, 20, 255);
    ZARN_Color failure = ZARN_rgba(240, 130, 110, 255);
    ZARN_Color frame = ZARN_rgba(70, 78, 96, 255);
    ZARN_Color button = ZARN_rgba(52, 104, 168, 255);     // the panel's "source" button
    ZARN_Color command_box = ZARN_rgba(34, 40, 54, 255);  // behind the commands of the source view
    ZARN_Color command = ZARN_rgba(250, 220, 120, 255);
    ZARN_Color code = ZARN_rgba(225, 230, 238, 255);
    ZARN_Color line_number = ZARN_rgba(110, 118, 134, 255);
    ZARN_Color output = ZARN_rgba(225, 230, 238, 255);  // what an example printed
    // the colours of the code: comments, strings and characters, C's words (and the
    // preprocessor's), the library's names, numbers
    ZARN_Color comment = ZARN_rgba(110, 170, 90, 255);
    ZARN_Color string = ZARN_rgba(215, 150, 120, 255);
    ZARN_Color keyword = ZARN_rgba(200, 140, 230, 255);
    ZARN_Color library = ZARN_rgba(90, 190, 230, 255);
    ZARN_Color number = ZARN_rgba(180, 210, 160, 255);
};

ZARN_Color badge_color(Level level) {
    switch (level) {
        case Level::beginner: return ZARN_rgba(90, 200, 120, 255);
        case Level::medium: return ZARN_rgba(240, 170, 60, 255);
        case Level::advanced: return ZARN_rgba(225, 95, 95, 255);
    }
    return ZARN_rgba(255, 255, 255, 255);
}

ZARN_Color heading_color(Level level) {
    switch (level) {
        case Level::beginner: return ZARN_rgba(150, 225, 170, 255);
        case Level::medium: return ZARN_rgba(245, 205, 140, 255);
        case Level::advanced: return ZARN_rgba(240, 160, 160, 255);
    }
    return ZARN_rgba(255, 255, 255, 255);
}

// ------------------------------------------------------------------ state
// One example as the browser sees it: where its program is, whether it can be run, and its
// picture once loaded.
struct Entry {
    const ExampleInfo* info = nullptr;
    std::string path;  // the program, next to the browser
    bool available = false;
    std::string short_reason;  // why it cannot run, in a few words
    std::string reason;        // the same, in full, in the panel
    bool picture_tried = false;
    ZARN_Image* picture = nullptr;  // resized to the panel, owned here
    int picture_width = 0, picture_height = 0;
    bool ran = false;    // run since the browser started
    std::string output;  // what its last run wrote on standard output (its end, when long)
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
        return width > 0 && px >= x && py >= y && px < x + width && py < y + height;
    }
};

enum class View { list,
                  source };

struct Browser {
    std::vector<Entry> entries;
    std::vector<int> row_top;  // y of each entry's row
    std::string root;          // the repository: data/, docs/gallery/, the sources; "" if not found
    bool installed = false;    // root is the examples' installed folder (read-only as a rule)
    int selected = 0;          // the row pointed at or chosen with the keys
    int pressed = -1;          // row under the left button's last press, -1 if none
    bool source_button_pressed = false;
    Rect source_button;            // where the panel's button lies, once drawn
    int running = -1;              // entry whose program runs now, -1 if none
    bool close_requested = false;  // set by the library when the window is asked to close
    bool quit = false;
    std::string status_label;  // "Dernier lancement :", or "Attention :" before any run
    std::string status;        // what happened to the last program started
    bool status_is_failure = false;
    std::string error_output;  // what it wrote on standard error (its end, when long)
    int last_run = -1;         // the entry of that program, -1 if none

    // The pointer: a motion selects the row under it only once the pointer has really moved,
    // not for the position that the window learns when it appears under a still pointer.
    bool pointer_known = false;
    int pointer_x = 0, pointer_y = 0;

    // Keys held when an example ended (the one that ended it, say) reach the list as presses
    // once the example's window has gone, by their auto-repeat: after an example, presses do
    // nothing until the keyboard has been seen with no key down. Where the X server cannot be
    // asked, for a second after the example.
    bool wait_keys_up = false;
    int wait_keys_until = -1;  // ZARN_get_time() when the wait ends in any case

    View view = View::list;
    std::vector<std::string> source_lines;  // the source shown, tabs expanded
    std::vector<bool> source_in_comment;    // whether each line starts inside a /* comment
    std::string source_problem;             // why it cannot be shown, or ""
    int source_top = 0;                     // index of the first line shown
    ZARN_Font* code_font = nullptr;         // a monospace font, or null for the default one
    TTF_Font* code_measure = nullptr;       // the same font, to measure with, or null
    Palette colors;
};

// Called by the library, instead of ending the program, when the user closes the window: the
// loop then ends by itself (and first stops a program still running).
void request_close(void* data) { *static_cast<bool*>(data) = true; }

// ------------------------------------------------------------------ the repository, programs
using browser::absolute;
using browser::is_directory;
using browser::own_directory;

// The repository whose data the examples read: the first folder holding data/ among the
// executable's folder and the two above it (build/bin/ is two below the root), then, for an
// installed browser, the examples' installed folder (share/zarn/exemples/, given relative to
// the programs' folder so that the whole tree can be moved), then the working directory,
// then the source folder that the browser was built from.
std::string find_repository(const std::string& own) {
    std::vector<std::string> candidates = {own, own + "/..", own + "/../.."};
#ifdef ZARN_BROWSER_INSTALLED_DATA
    candidates.push_back(own + "/" + ZARN_BROWSER_INSTALLED_DATA);
#endif
    candidates.push_back(".");
#ifdef ZARN_BROWSER_SOURCE_DIR
    candidates.push_back(ZARN_BROWSER_SOURCE_DIR);
#endif
    for (const std::string& folder : candidates) {
        if (is_directory(folder + "/data")) {
            std::string root = absolute(folder);
            if (!root.empty()) return root;
        }
    }
    return "";
}

// Looks whether the entry's program is there and can be run, and says why not.
void check_program(Entry& entry) {
    entry.short_reason = browser::program_problem(entry.path);
    entry.available = entry.short_reason.empty();
    if (entry.available)
        entry.reason.clear();
    else if (entry.short_reason == "pas encore compilé")
        entry.reason = "Le programme " + entry.path +
                       " n'existe pas : cet exemple n'a pas "
                       "été compilé. Recompilez (tools/run.sh) pour l'ajouter.";
    else
        entry.reason = entry.path + " n'est pas un programme que l'on peut lancer.";
}

// ------------------------------------------------------------------ standard output and error
// Reads what a running example writes on standard output or standard error, on a thread of
// its own, as soon as it comes, so that the pipe never fills and the example never waits on
// it. What is read is passed on to the browser's own output of the same kind (`pass_to`: the
// terminal sees it as before) and kept, its last `kept` bytes, for the panel.
class OutputReader {
  public:
    OutputReader(int fd, int pass_to, std::size_t kept)
        : fd_(fd), pass_to_(pass_to), kept_(kept), thread_([this] { read_all(); }) {}
    ~OutputReader() { finish(0); }
    OutputReader(const OutputReader&) = delete;
    OutputReader& operator=(const OutputReader&) = delete;

    // Waits, at most `timeout_ms`, for the end of the output (the example and whatever it
    // started have closed it), stops reading, and returns what was kept.
    std::string finish(int timeout_ms) {
        for (int waited = 0; !ended_ && waited < timeout_ms; waited += 10) browser::sleep_ms(10);
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        browser::close_pipe(fd_);
        fd_ = -1;
        std::lock_guard<std::mutex> lock(mutex_);
        return truncated_ ? "…" + text_ : text_;
    }

  private:
    void read_all() {
        char buffer[4096];
        while (!stop_) {
            const long n = browser::read_pipe(fd_, buffer, sizeof buffer, 50);
            if (n < 0) continue;  // nothing yet
            if (n == 0) break;
            browser::write_all(pass_to_, buffer, std::size_t(n));
            std::lock_guard<std::mutex> lock(mutex_);
            text_.append(buffer, std::size_t(n));
            if (text_.size() > kept_) {
                // Keep the end, from the start of a line (or of a UTF-8 character).
                std::size_t cut = text_.size() - kept_;
                std::size_t line = text_.find('\n', cut);
                cut = line != std::string::npos && line + 1 < text_.size() ? line + 1 : cut;
                while (cut < text_.size() && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) ++cut;
                text_.erase(0, cut);
                truncated_ = true;
            }
        }
        ended_ = true;
    }

    int fd_;
    int pass_to_;
    std::size_t kept_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::mutex mutex_;
    std::string text_;
    bool truncated_ = false;
    std::thread thread_;
};

// ------------------------------------------------------------------ texts
int text_width(const std::string& text) {
    int w = 0;
    ZARN_get_size_of_text(text.c_str(), &w, nullptr);
    return w;
}

// Length of the first UTF-8 character of `text` at `at`.
std::size_t character_length(const std::string& text, std::size_t at) {
    std::size_t n = 1;
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The text cut, with "…" at its end, so that it is at most `width` pixels wide.
std::string fit(const std::string& text, int width) {
    if (text_width(text) <= width) return text;
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = character_length(text, at);
        if (text_width(kept + text.substr(at, n) + "…") > width) break;
        kept += text.substr(at, n);
        at += n;
    }
    return kept + "…";
}

// Splits a text into lines of at most `width` pixels, between words; a word wider than a
// line (a long path) is split between characters.
std::vector<std::string> wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (text_width(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        for (std::size_t i = 0; i < word.size();) {
            std::size_t n = character_length(word, i);
            if (!line.empty() && text_width(line + word.substr(i, n)) > width) {
                lines.push_back(line);
                line.clear();
            }
            line += word.substr(i, n);
            i += n;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Draws the wrapped text from (x, y) and returns the y below its last line.
int draw_paragraph(int x, int y, const std::string& text, int width, ZARN_Color color) {
    for (const std::string& line : wrap(text, width)) {
        ZARN_draw_text(x, y, line.c_str(), color);
        y += 15;
    }
    return y;
}

// ------------------------------------------------------------------ pictures
// The repository's file `relative`: under the root, or else in the folder above it, where the
// Windows zip keeps the sources and the gallery (its root being bin/, with data/ beside the
// examples).
std::string repository_file(const Browser& b, const std::string& relative) {
    const std::string path = b.root + "/" + relative;
    const std::string above = b.root + "/../" + relative;
    return browser::regular_file_size(path) < 0 && browser::regular_file_size(above) >= 0 ? above : path;
}

// Loads the entry's picture from the repository's docs/gallery/<program>.png, once, if that
// file exists, and fits it to the panel.
void load_picture(const Browser& b, Entry& entry) {
    if (entry.picture_tried) return;
    entry.picture_tried = true;
    if (b.root.empty()) return;
    std::string path = repository_file(b, std::string("docs/gallery/") + entry.info->program + ".png");
    if (browser::regular_file_size(path) < 0) return;
    entry.picture = ZARN_load_image(path.c_str());
    ZARN_resize_image_with_proportions(entry.picture, kPanelWidth - 2, kPictureHeight - 2);
    ZARN_get_image_size(entry.picture, &entry.picture_width, &entry.picture_height);
}

// ------------------------------------------------------------------ sources
// The commands that build and run the example by hand: in the repository, and against an
// installed ZARN (from the repository root too, where its data is).
std::string command_in_repository(const ExampleInfo& info) {
    return std::string("cmake --build build --target ") + info.program + " && build/bin/" + info.program;
}
std::string command_installed(const ExampleInfo& info) {
    return std::string("c++ ") + info.source + " $(pkg-config --cflags --libs zarn-0) -o " +
           info.program + " && ./" + info.program;
}

// Reads the entry's source file into lines, tabs made spaces; says why when it cannot.
void load_source(Browser& b, const Entry& e) {
    b.source_lines.clear();
    b.source_in_comment.clear();
    b.source_problem.clear();
    b.source_top = 0;
    std::string path = b.root.empty() ? std::string(e.info->source) : repository_file(b, e.info->source);
    if (b.root.empty()) {
        b.source_problem = "Le dépôt de ZARN est introuvable : la source " + std::string(e.info->source) +
                           " ne peut pas être montrée.";
        return;
    }
    const long long size = browser::regular_file_size(path);
    if (size < 0 || size > (1 << 20)) {
        b.source_problem = "Le fichier " + path + " est introuvable ou n'est pas un fichier source.";
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string expanded;
        for (char c : line) {
            if (c == '\t')
                expanded.append(4 - expanded.size() % 4, ' ');
            else
                expanded += c;
        }
        b.source_lines.push_back(expanded);
    }
    if (!in.eof()) b.source_problem = "Le fichier " + path + " n'a pas pu être lu en entier.";
}

// Where the source view puts things for the chosen example: its two commands cut into lines
// that fit the box (never cut short), and the code below them.
struct SourceLayout {
    std::vector<std::string> in_repository, installed;
    int code_top = 0;    // y of the first line of code
    int code_lines = 0;  // lines of one page
};

SourceLayout source_layout(const Browser& b) {
    SourceLayout l;
    const ExampleInfo& info = *b.entries[b.selected].info;
    // Installed, the examples lie in a folder of the system: the student copies them first.
    l.in_repository = wrap(b.installed ? "cp -r " + b.root + " ~/zarn-exemples && cd ~/zarn-exemples"
                                       : command_in_repository(info),
                           kCommandWidth);
    l.installed = wrap(command_installed(info), kCommandWidth);
    const int rows = int(l.in_repository.size() + l.installed.size());
    l.code_top = kCommandTop + 8 + rows * kCommandStep + 10;
    l.code_lines = std::max(1, (kWindowHeight - 36 - l.code_top) / kCodeStep);
    return l;
}

int last_source_top(const Browser& b) {
    return std::max(0, int(b.source_lines.size()) - source_layout(b).code_lines);
}

void open_source(Browser& b) {
    load_source(b, b.entries[b.selected]);
    b.view = View::source;
}

// ------------------------------------------------------------------ drawing
// The row of the list under (x, y), or -1.
int row_at(const Browser& b, int x, int y) {
    if (x < kListX - 6 || x >= kListRight + 6) return -1;
    for (std::size_t i = 0; i < b.row_top.size(); ++i)
        if (y >= b.row_top[i] && y < b.row_top[i] + kRowHeight) return int(i);
    return -1;
}

void lay_out_rows(Browser& b) {
    int y = kListTop;
    Level level = Level::beginner;
    for (std::size_t i = 0; i < b.entries.size(); ++i) {
        if (i == 0 || b.entries[i].info->level != level) {
            level = b.entries[i].info->level;
            y += kHeadingHeight;
        }
        b.row_top.push_back(y);
        y += kRowHeight;
    }
}

void draw_row(const Browser& b, int i) {
    const Entry& e = b.entries[i];
    int y = b.row_top[i];
    if (i == b.running)
        ZARN_draw_filled_rectangle(kListX - 6, y, kListRight - kListX + 12, kRowHeight, b.colors.running);
    else if (i == b.selected)
        ZARN_draw_filled_rectangle(kListX - 6, y, kListRight - kListX + 12, kRowHeight, b.colors.selection);

    ZARN_draw_filled_rectangle(kListX, y + 2, kBadgeWidth, 13,
                               e.available ? badge_color(e.info->level) : b.colors.missing_badge);
    char number[8];
    std::snprintf(number, sizeof number, "%d", e.info->number);
    ZARN_draw_text(kListX + (kBadgeWidth - text_width(number)) / 2, y + 1, number, b.colors.badge_text);

    ZARN_Color title = e.available ? b.colors.title : b.colors.missing_text;
    ZARN_Color summary = e.available ? b.colors.summary : b.colors.missing_text;
    ZARN_draw_text(kTitleX, y + 1, fit(e.info->title, kSummaryX - kTitleX - 8).c_str(), title);
    std::string line = e.available ? std::string(e.info->summary) : "absent : " + e.short_reason;
    ZARN_draw_text(kSummaryX, y + 1, fit(line, kListRight - kSummaryX).c_str(), summary);
}

// The last lines of `text`, wrapped to `width` (at most `count` of them), its empty end set
// aside.
std::vector<std::string> last_lines(const std::string& text, std::size_t count, int width) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos) lines.pop_back();
    if (lines.size() > count) lines.erase(lines.begin(), lines.end() - long(count));
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        std::string clean;
        for (char c : line) clean += (c == '\t' || c == '\r') ? ' ' : c;
        for (const std::string& part : wrap(clean, width)) wrapped.push_back(part);
    }
    if (wrapped.size() > count) wrapped.erase(wrapped.begin(), wrapped.end() - long(count));
    return wrapped;
}

void draw_panel(Browser& b) {
    const Palette& c = b.colors;
    Entry& e = b.entries[b.selected];
    load_picture(b, e);

    ZARN_draw_text(kPanelX, 14, "Aperçu", c.label);
    ZARN_draw_rectangle(kPanelX, kPictureTop, kPanelWidth, kPictureHeight, c.frame);
    if (e.info->no_window) {
        // No window to show: what it printed, once it has run (a picture would show the numbers
        // of another run).
        int top = kPictureTop + 6;
        const int left = kPanelX + 8, width = kPanelWidth - 16;
        if (!e.ran) {
            draw_paragraph(left, top, "Pas de fenêtre : lancez-le, ce qu'il écrit s'affichera ici.", width,
                           c.label);
        } else if (e.output.empty()) {
            draw_paragraph(left, top, "Il n'a rien écrit sur la sortie standard.", width, c.label);
        } else {
            ZARN_draw_text(left, top, "Sortie standard du dernier lancement :", c.label);
            top += 17;
            const int room = (kPictureTop + kPictureHeight - 4 - top) / 15;
            for (const std::string& line : last_lines(e.output, std::size_t(room), width)) {
                ZARN_draw_text(left, top, line.c_str(), c.output);
                top += 15;
            }
        }
    } else if (e.picture) {
        ZARN_draw_image(e.picture, kPanelX + (kPanelWidth - e.picture_width) / 2,
                        kPictureTop + (kPictureHeight - e.picture_height) / 2);
    } else {
        const char* note = e.info->no_window ? "Pas de fenêtre" : "Pas encore d'image";
        ZARN_draw_text(kPanelX + (kPanelWidth - text_width(note)) / 2,
                       kPictureTop + kPictureHeight / 2 - 7, note, c.label);
    }

    int y = kPictureTop + kPictureHeight + 12;
    char heading[160];
    std::snprintf(heading, sizeof heading, "%s %d : %s", browser::level_name(e.info->level),
                  e.info->number, e.info->title);
    y = draw_paragraph(kPanelX, y, heading, kPanelWidth, heading_color(e.info->level));
    y = draw_paragraph(kPanelX, y, e.info->summary, kPanelWidth, c.summary) + 8;
    y = draw_paragraph(kPanelX, y, std::string("Programme : ") + e.info->program, kPanelWidth, c.label);
    y = draw_paragraph(kPanelX, y, std::string("Source : ") + e.info->source, kPanelWidth, c.label) + 6;

    // The button that shows the source.
    const char* button = "Voir le code source (S)";
    b.source_button = {kPanelX, y, text_width(button) + 16, kButtonHeight};
    ZARN_draw_filled_rectangle(b.source_button.x, b.source_button.y, b.source_button.width,
                               b.source_button.height, c.button);
    ZARN_draw_text(b.source_button.x + 8, b.source_button.y + 3, button, c.title);
    y += kButtonHeight + 8;

    if (!e.available) {
        y = draw_paragraph(kPanelX, y, e.reason, kPanelWidth, c.failure) + 8;
    } else {
        if (e.info->no_window) y = draw_paragraph(kPanelX, y, e.info->no_window, kPanelWidth, c.summary) + 8;
        if (b.running < 0)
            y = draw_paragraph(kPanelX, y, "Entrée ou clic : lancer cet exemple.", kPanelWidth, c.title) + 8;
    }

    if (b.running >= 0) {
        std::string line = std::string("En cours : ") + b.entries[b.running].info->program +
                           ". La liste revient quand il se termine.";
        draw_paragraph(kPanelX, std::max(y, kStatusTop), line, kPanelWidth, c.title);
    } else if (!b.status.empty()) {
        int top = std::max(y, kStatusTop);
        top = draw_paragraph(kPanelX, top, b.status_label, kPanelWidth, c.label);
        top = draw_paragraph(kPanelX, top, b.status, kPanelWidth, b.status_is_failure ? c.failure : c.summary);
        // What an example with a window printed (one without shows it above, in place of its
        // picture), then its standard error, each in the room left.
        const Entry* last = b.last_run >= 0 ? &b.entries[b.last_run] : nullptr;
        const bool printed = last && !last->info->no_window && !last->output.empty();
        if (printed) {
            top += 4;
            ZARN_draw_text(kPanelX, top, "Sortie standard :", c.label);
            top += 15;
            int room = std::max(1, (kWindowHeight - 26 - top) / 15);
            if (!b.error_output.empty()) room = std::max(1, room / 2 - 1);
            for (const std::string& line :
                 last_lines(last->output, std::size_t(std::min(room, kOutputLinesShown)), kPanelWidth)) {
                ZARN_draw_text(kPanelX, top, line.c_str(), c.output);
                top += 15;
            }
        }
        if (!b.error_output.empty()) {
            top += 4;
            ZARN_draw_text(kPanelX, top, "Sortie d'erreur :", c.label);
            top += 15;
            int room = std::max(1, (kWindowHeight - 26 - top) / 15);
            for (const std::string& line :
                 last_lines(b.error_output, std::size_t(std::min(room, kErrorLinesShown)), kPanelWidth)) {
                ZARN_draw_text(kPanelX, top, line.c_str(), c.failure);
                top += 15;
            }
        }
    }
}

// ------------------------------------------------------------------ colouring the code
// One piece of a line of code, in its colour.
struct Piece {
    std::size_t start, length;
    ZARN_Color color;
};

bool is_c_word(const std::string& word) {
    static const char* const words[] = {
        "auto", "bool", "break", "case", "char", "const", "continue", "default", "do", "double",
        "else", "enum", "extern", "false", "float", "for", "goto", "if", "inline", "int", "long",
        "NULL", "nullptr", "register", "restrict", "return", "short", "signed", "sizeof", "static",
        "struct", "switch", "true", "typedef", "union", "unsigned", "void", "volatile", "while",
        "size_t", "define", "include", "ifdef", "ifndef", "endif", "elif", "pragma", "undef"};
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

bool word_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Cuts a line of C into pieces: comments (// and /* */, which may go on over several lines:
// `in_comment` says whether the line starts inside one, and is left saying whether the next
// does), strings and characters, the words of C, the library's names (ZARN_...), numbers, and
// the rest in the code's colour.
std::vector<Piece> pieces_of(const std::string& line, bool& in_comment, const Palette& c) {
    std::vector<Piece> pieces;
    auto add = [&](std::size_t start, std::size_t end, ZARN_Color color) {
        if (end <= start) return;
        if (!pieces.empty() && pieces.back().color == color && pieces.back().start + pieces.back().length == start)
            pieces.back().length += end - start;
        else
            pieces.push_back({start, end - start, color});
    };
    const std::size_t first = line.find_first_not_of(' ');
    const bool directive = first != std::string::npos && line[first] == '#';
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        if (in_comment) {
            std::size_t end = line.find("*/", i);
            std::size_t stop = end == std::string::npos ? n : end + 2;
            add(i, stop, c.comment);
            if (end != std::string::npos) in_comment = false;
            i = stop;
            continue;
        }
        const char ch = line[i];
        if (ch == '/' && i + 1 < n && line[i + 1] == '/') {
            add(i, n, c.comment);
            break;
        }
        if (ch == '/' && i + 1 < n && line[i + 1] == '*') {
            in_comment = true;
            add(i, i + 2, c.comment);
            i += 2;
            continue;
        }
        if (ch == '"' || ch == '\'' || (directive && ch == '<')) {
            const char close = ch == '<' ? '>' : ch;
            std::size_t j = i + 1;
            while (j < n && line[j] != close) j += line[j] == '\\' && j + 1 < n ? 2 : 1;
            j = std::min(n, j + 1);
            add(i, j, c.string);
            i = j;
            continue;
        }
        if (ch == '#' && directive && i == first) {
            add(i, i + 1, c.keyword);
            ++i;
            continue;
        }
        if (word_character(ch)) {
            std::size_t j = i;
            while (j < n && word_character(line[j])) ++j;
            const std::string word = line.substr(i, j - i);
            ZARN_Color color = c.code;
            if (ch >= '0' && ch <= '9') color = c.number;
            else if (word.compare(0, 5, "ZARN_") == 0) color = c.library;
            else if (is_c_word(word)) color = c.keyword;
            add(i, j, color);
            i = j;
            continue;
        }
        add(i, i + 1, c.code);
        ++i;
    }
    return pieces;
}

// Whether each line of the source starts inside a /* comment.
std::vector<bool> comment_starts(const std::vector<std::string>& lines, const Palette& c) {
    std::vector<bool> starts;
    bool in_comment = false;
    for (const std::string& line : lines) {
        starts.push_back(in_comment);
        pieces_of(line, in_comment, c);
    }
    return starts;
}

// The width of a text in the code's font, as it is drawn.
int code_width(const Browser& b, const std::string& text) {
    if (b.code_font && b.code_measure) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(b.code_measure, text.c_str(), &w, &h) == 0) return w;
    }
    return text_width(text);
}

// Draws a line of code, each piece in its colour, at its place in the whole line.
void draw_code_line(const Browser& b, int x, int y, const std::string& text, bool in_comment) {
    if (b.code_font && !b.code_measure) {
        // the pieces cannot be placed: the line in one colour
        ZARN_draw_text_with_font(x, y, text.c_str(), b.code_font, b.colors.code);
        return;
    }
    for (const Piece& piece : pieces_of(text, in_comment, b.colors)) {
        const std::string part = text.substr(piece.start, piece.length);
        if (part.find_first_not_of(' ') == std::string::npos) continue;
        const int left = x + (piece.start == 0 ? 0 : code_width(b, text.substr(0, piece.start)));
        if (b.code_font)
            ZARN_draw_text_with_font(left, y, part.c_str(), b.code_font, piece.color);
        else
            ZARN_draw_text(left, y, part.c_str(), piece.color);
    }
}

void draw_source(Browser& b) {
    const Palette& c = b.colors;
    const Entry& e = b.entries[b.selected];
    char heading[200];
    std::snprintf(heading, sizeof heading, "Code source de %s : %s", e.info->program, e.info->source);
    ZARN_draw_text(kListX, 12, fit(heading, kWindowWidth - 2 * kListX).c_str(), heading_color(e.info->level));

    if (b.source_in_comment.size() != b.source_lines.size())
        b.source_in_comment = comment_starts(b.source_lines, c);
    const SourceLayout l = source_layout(b);
    const int rows = int(l.in_repository.size() + l.installed.size());
    ZARN_draw_filled_rectangle(kListX - 6, kCommandTop, kWindowWidth - 2 * kListX + 12, 8 + rows * kCommandStep,
                               c.command_box);
    int y = kCommandTop + 6;
    ZARN_draw_text(kListX, y, b.installed ? "Copiez-les :" : "Dans le dépôt :", c.label);
    for (const std::string& line : l.in_repository) {
        ZARN_draw_text(kCommandX, y, line.c_str(), c.command);
        y += kCommandStep;
    }
    ZARN_draw_text(kListX, y, "Avec ZARN installé :", c.label);
    for (const std::string& line : l.installed) {
        ZARN_draw_text(kCommandX, y, line.c_str(), c.command);
        y += kCommandStep;
    }

    if (!b.source_problem.empty())
        draw_paragraph(kListX, l.code_top, b.source_problem, kWindowWidth - 2 * kListX, c.failure);
    int shown = 0;
    for (int i = b.source_top; i < int(b.source_lines.size()) && shown < l.code_lines; ++i, ++shown) {
        int line_y = l.code_top + shown * kCodeStep;
        char number[16];
        std::snprintf(number, sizeof number, "%d", i + 1);
        ZARN_draw_text(kNumberRight - text_width(number), line_y, number, c.line_number);
        draw_code_line(b, kCodeX, line_y, b.source_lines[i],
                       std::size_t(i) < b.source_in_comment.size() && b.source_in_comment[std::size_t(i)]);
    }

    char where[120];
    if (b.source_lines.empty())
        std::snprintf(where, sizeof where, "aucune ligne");
    else
        std::snprintf(where, sizeof where, "lignes %d à %d sur %d", b.source_top + 1, b.source_top + shown,
                      int(b.source_lines.size()));
    ZARN_draw_text(kListX, kWindowHeight - 20,
                   "↑ ↓ : ligne    Pg↑ Pg↓ Espace : page    Début Fin    Entrée : lancer    Échap ou S : la liste",
                   c.label);
    ZARN_draw_text(kWindowWidth - kListX - text_width(where), kWindowHeight - 20, where, c.label);
}

void draw(Browser& b) {
    const Palette& c = b.colors;
    ZARN_draw_filled_rectangle(0, 0, kWindowWidth, kWindowHeight, c.background);
    if (b.view == View::source) {
        draw_source(b);
        ZARN_actualise_window();
        return;
    }
    ZARN_draw_text(kListX, 14, "ZARN : les 32 exemples", c.title);

    for (std::size_t i = 0; i < b.entries.size(); ++i) {
        Level level = b.entries[i].info->level;
        if (i == 0 || b.entries[i - 1].info->level != level)
            ZARN_draw_text(kListX, b.row_top[i] - kHeadingHeight + 6, browser::level_name(level),
                           heading_color(level));
        draw_row(b, int(i));
    }
    draw_panel(b);
    ZARN_draw_text(kListX, kWindowHeight - 20,
                   "↑ ↓ ou la souris : choisir    Entrée ou clic : lancer    S : code source    Échap : quitter",
                   c.label);
    ZARN_actualise_window();
}

// ------------------------------------------------------------------ running an example
// Drops the inputs waiting in the library: those the user made in the list while the example
// ran are not meant for the list. The pointer's place is kept. Returns true if one of them was
// the press of a mouse button (a click on the browser's window).
bool drop_pending_events(Browser& b) {
    bool clicked = false;
    int kind, x = 0, y = 0, button = 0, state = 0;
    while ((kind = ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, &x, &y, &button, &state)) !=
           ZARN_NONE) {
        if (kind == ZARN_MOUSE_BUTTON && state == ZARN_PRESSED) clicked = true;
        if (kind == ZARN_MOUSE_BUTTON || kind == ZARN_MOUSE_MOTION) {
            b.pointer_known = true;
            b.pointer_x = x;
            b.pointer_y = y;
        }
    }
    return clicked;
}

// Ends the wait for the keys held at an example's end once none is down (or its time is up).
void check_keys_up(Browser& b) {
    if (!b.wait_keys_up) return;
    int down = browser::any_key_down();
    if (down == 0 || ZARN_get_time() >= b.wait_keys_until)
        b.wait_keys_up = false;
}

// Runs the entry's program and waits for its end, keeping the window alive meanwhile; then
// shows the list again with how it ended and what it wrote on standard output and error.
void run_example(Browser& b, int index) {
    Entry& e = b.entries[index];
    check_program(e);  // it may have been built, or removed, since the list was drawn
    b.status_label = "Dernier lancement :";
    b.error_output.clear();
    b.last_run = index;
    if (!e.available) {
        b.status = std::string(e.info->program) + " n'a pas été lancé : " + e.short_reason + ".";
        b.status_is_failure = true;
        return;
    }
    // Started from the repository root, its standard output and standard error into pipes.
    browser::Child child;
    const std::string error = child.start(e.path, e.info->program, b.root);
    if (!error.empty()) {
        b.status = std::string(e.info->program) + " n'a pas pu être lancé : " + error + ".";
        b.status_is_failure = true;
        return;
    }
    e.ran = true;
    e.output.clear();
    OutputReader output(child.output_fd(), browser::kStandardOutput, kOutputKept);
    OutputReader errors(child.error_fd(), browser::kStandardError, kErrorKept);

    b.running = index;
    b.view = View::list;
    draw(b);
    // The window the library shows. A click on it meanwhile (which makes the window manager
    // raise it) would bury the example under the list: the browser then steps aside, its
    // window minimised, until the example ends.
    SDL_Window* own_window = SDL_GetKeyboardFocus();
    bool stepped_aside = false;
    while (!child.ended()) {
        // Events are fetched so that the library keeps the window shown and sees a close
        // request; what the user does in the list meanwhile is ignored.
        if (drop_pending_events(b) && !stepped_aside) {
            SDL_Window* window = SDL_GetMouseFocus();
            if (window) own_window = window;
            if (own_window) {
                SDL_MinimizeWindow(own_window);
                stepped_aside = true;
            }
        }
        if (b.close_requested) {
            // asked to end, then ended
            child.stop(3 * kPassesPerSecond, [] { ZARN_delay_according_to_frame_rate(); });
            output.finish(200);
            errors.finish(200);
            b.running = -1;
            return;
        }
        ZARN_delay_according_to_frame_rate();
    }
    e.output = output.finish(1000);
    b.error_output = errors.finish(1000);
    if (stepped_aside && own_window) {
        // SDL restores only a window that it knows to be minimised: the window manager's word
        // of it may still be on its way when the example ends at once, so wait for it a little.
        for (int i = 0; i < 50 && !(SDL_GetWindowFlags(own_window) & SDL_WINDOW_MINIMIZED); ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        SDL_RestoreWindow(own_window);
        SDL_RaiseWindow(own_window);
    }
    b.running = -1;
    b.pressed = -1;
    b.source_button_pressed = false;
    b.status = child.describe_end(e.info->program, &b.status_is_failure);
    drop_pending_events(b);
    b.wait_keys_up = true;
    b.wait_keys_until = ZARN_get_time() + (browser::any_key_down() < 0 ? kSettleMs : kHeldKeysMs);
    for (Entry& other : b.entries) check_program(other);
}

// ------------------------------------------------------------------ input
// Handles a key press in the source view.
void source_key(Browser& b, int key, int& launch) {
    int top = b.source_top;
    const int page = source_layout(b).code_lines;
    switch (key) {
        case ZARN_KEYBOARD_UP: --top; break;
        case ZARN_KEYBOARD_DOWN: ++top; break;
        case ZARN_KEYBOARD_PAGEUP: top -= page - 1; break;
        case ZARN_KEYBOARD_PAGEDOWN:
        case ZARN_KEYBOARD_SPACE: top += page - 1; break;
        case ZARN_KEYBOARD_HOME: top = 0; break;
        case ZARN_KEYBOARD_END: top = last_source_top(b); break;
        case ZARN_KEYBOARD_RETURN:
        case ZARN_KEYBOARD_KP_ENTER: launch = b.selected; break;
        case ZARN_KEYBOARD_ESCAPE:
        case ZARN_KEYBOARD_s:
        case ZARN_KEYBOARD_BACKSPACE: b.view = View::list; break;
        default: break;
    }
    b.source_top = std::max(0, std::min(top, last_source_top(b)));
}

// Handles a key press in the list.
void list_key(Browser& b, int key, int& launch) {
    int last = int(b.entries.size()) - 1;
    switch (key) {
        case ZARN_KEYBOARD_UP: b.selected = std::max(0, b.selected - 1); break;
        case ZARN_KEYBOARD_DOWN: b.selected = std::min(last, b.selected + 1); break;
        case ZARN_KEYBOARD_HOME: b.selected = 0; break;
        case ZARN_KEYBOARD_END: b.selected = last; break;
        case ZARN_KEYBOARD_PAGEUP:
        case ZARN_KEYBOARD_PAGEDOWN: {
            // To the first example of the previous or next level.
            int step = key == ZARN_KEYBOARD_PAGEUP ? -1 : 1;
            Level level = b.entries[b.selected].info->level;
            int i = b.selected;
            if (step < 0) {
                while (i > 0 && b.entries[i - 1].info->level == level) --i;
                if (i == b.selected && i > 0) {
                    level = b.entries[i - 1].info->level;
                    --i;
                    while (i > 0 && b.entries[i - 1].info->level == level) --i;
                }
            } else {
                while (i < last && b.entries[i].info->level == level) ++i;
            }
            b.selected = i;
            break;
        }
        case ZARN_KEYBOARD_RETURN:
        case ZARN_KEYBOARD_KP_ENTER: launch = b.selected; break;
        case ZARN_KEYBOARD_s: open_source(b); break;
        case ZARN_KEYBOARD_ESCAPE: b.quit = true; break;
        default: break;
    }
}

// Handles one event; returns the row to run, or -1. Sets `changed` when the window must be
// drawn again.
int handle_event(Browser& b, int kind, int key, int x, int y, int button, int state, bool& changed) {
    int launch = -1;
    if (kind == ZARN_KEY) {
        // A press that comes while keys held since an example's end are still down is theirs,
        // not the user's.
        if (state != ZARN_PRESSED || b.wait_keys_up) {
            check_keys_up(b);
            return -1;
        }
        changed = true;
        if (b.view == View::source)
            source_key(b, key, launch);
        else
            list_key(b, key, launch);
        return launch;
    }
    if (kind == ZARN_MOUSE_MOTION || kind == ZARN_MOUSE_BUTTON) {
        bool moved = !b.pointer_known || x != b.pointer_x || y != b.pointer_y;
        bool first = !b.pointer_known;
        b.pointer_known = true;
        b.pointer_x = x;
        b.pointer_y = y;
        if (b.view == View::source) {
            // A click anywhere in the source view goes back to the list.
            if (kind == ZARN_MOUSE_BUTTON && button == ZARN_BUTTON_LEFT && state == ZARN_RELEASED) {
                b.view = View::list;
                changed = true;
            }
            return -1;
        }
        int before = b.selected;
        if (kind == ZARN_MOUSE_MOTION) {
            // The first position is where the pointer already was when the window appeared:
            // the selection follows the pointer only once it moves.
            int row = row_at(b, x, y);
            if (row >= 0 && moved && !first) b.selected = row;
        } else if (button == ZARN_BUTTON_LEFT) {
            // A click runs the row on which the button was both pressed and released; one on
            // the panel's button shows the source.
            int row = row_at(b, x, y);
            if (state == ZARN_PRESSED) {
                b.pressed = row;
                b.source_button_pressed = b.source_button.contains(x, y);
                if (row >= 0) b.selected = row;
            } else {
                if (row >= 0 && row == b.pressed) launch = row;
                if (b.source_button_pressed && b.source_button.contains(x, y)) {
                    open_source(b);
                    changed = true;
                }
                b.pressed = -1;
                b.source_button_pressed = false;
            }
        }
        if (b.selected != before) changed = true;
    }
    return launch;
}

}  // namespace

int main(int argc, char* argv[]) {
    Browser b;
    std::string directory = own_directory(argv[0]);
    b.root = find_repository(directory);
#ifdef ZARN_BROWSER_INSTALLED_DATA
    b.installed = !b.root.empty() && b.root == absolute(directory + "/" + ZARN_BROWSER_INSTALLED_DATA);
#endif
    // --aide: what the browser does and where it found everything, without opening a window.
    if (argc > 1 && (std::strcmp(argv[1], "--aide") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::printf(
            "%s : ouvre la liste des 32 exemples de ZARN ; un clic (ou Entrée) lance un exemple, "
            "S montre son code source, Échap quitte.\n",
            argv[0]);
        std::printf("Programmes des exemples : %s\n", directory.c_str());
        if (b.root.empty())
            std::printf("Fichiers des exemples : introuvables (aucun dossier data/)\n");
        else
            std::printf("Fichiers des exemples : %s (chaque exemple y est lancé et lit %s/data/)\n",
                        b.root.c_str(), b.root.c_str());
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "%s : option inconnue « %s » (seule --aide est comprise)\n", argv[0], argv[1]);
        return 2;
    }
    for (std::size_t i = 0; i < kExampleCount; ++i) {
        Entry e;
        e.info = &kExamples[i];
        e.path = directory + "/" + e.info->program + browser::kProgramSuffix;
        check_program(e);
        b.entries.push_back(e);
    }
    lay_out_rows(b);
    // The examples read their files from ./data/ of the repository, where they are started.
    if (b.root.empty()) {
        b.status_label = "Attention :";
        b.status = "le dépôt de ZARN (son dossier data/) est introuvable, ni près de " + directory +
                   " ni ici : les exemples ne trouveront pas leurs fichiers.";
        b.status_is_failure = true;
    }

    ZARN_execute_at_exit(request_close, &b.close_requested);
    // The click that brings the window in front reaches the browser too (SDL drops it by
    // default): while an example runs, it is the sign to step aside.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    ZARN_create_window("ZARN - exemples", "exemples", kWindowWidth, kWindowHeight);
    ZARN_change_frame_rate(kPassesPerSecond);
    // The code in a monospace font when the system has the usual one; the default font else.
    const std::string mono_path = browser::monospace_font();
    const char* mono = mono_path.c_str();
    if (!mono_path.empty()) b.code_font = ZARN_load_font(mono, 12);
    // and the same font to measure the pieces of each line, each drawn in its colour
    const bool measuring = b.code_font && TTF_Init() == 0;
    if (measuring) b.code_measure = TTF_OpenFont(mono, 12);
    draw(b);

    while (!b.close_requested && !b.quit) {
        bool changed = false;
        int key = 0, x = 0, y = 0, button = 0, state = 0;
        int kind;
        while (!b.quit && !b.close_requested &&
               (kind = ZARN_get_event(&key, nullptr, nullptr, nullptr, nullptr, &x, &y, &button,
                                      &state)) != ZARN_NONE) {
            int launch = handle_event(b, kind, key, x, y, button, state, changed);
            if (b.wait_keys_up) check_keys_up(b);
            if (launch >= 0) {
                run_example(b, launch);
                changed = true;
            }
        }
        check_keys_up(b);
        if (changed && !b.close_requested && !b.quit) draw(b);
        // Nothing more to do until the next input: sleep until the next pass.
        ZARN_delay_according_to_frame_rate();
    }

    for (Entry& e : b.entries) ZARN_free_image(e.picture);
    if (b.code_measure) TTF_CloseFont(b.code_measure);
    if (measuring) TTF_Quit();
    ZARN_free_font(b.code_font);
    ZARN_free_window();
    return 0;
}
