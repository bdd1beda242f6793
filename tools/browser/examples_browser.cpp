// The examples browser, a ZARN program: its window lists the 32 examples by level. Pointing at
// one shows its picture from docs/gallery/ (when there is one); clicking it, or choosing it
// with the arrow keys and Return, runs it as a separate program from the working directory,
// and the list comes back when it ends. Escape or closing the window quits.
//
// The programs are looked for next to the browser's own executable; one that is not there is
// listed greyed, with the reason. The browser sleeps between passes of its loop (the library's
// frame-rate delay), so that it costs nothing while the user only looks at it.
#include <ZARN/ZARN_all.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "examples_table.h"

extern char** environ;

namespace {

using browser::ExampleInfo;
using browser::kExampleCount;
using browser::kExamples;
using browser::Level;

// ------------------------------------------------------------------ layout and colours
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 680;
constexpr int kPassesPerSecond = 60;  // pace of the loop: the delay between two passes

constexpr int kListX = 16;         // left edge of the list's badges
constexpr int kListTop = 40;       // top of the first level's heading
constexpr int kListRight = 668;    // right edge of the rows
constexpr int kHeadingHeight = 24;
constexpr int kRowHeight = 17;     // one row: a 15-pixel text line and two pixels between rows
constexpr int kBadgeWidth = 26;    // the coloured box holding the example's number
constexpr int kTitleX = kListX + 34;
constexpr int kSummaryX = kListX + 202;

constexpr int kPanelX = 688;       // the preview panel, right of the list
constexpr int kPanelWidth = 296;
constexpr int kPictureTop = 40;
constexpr int kPictureHeight = 222;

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
    std::string path;            // the program, next to the browser
    bool available = false;
    std::string short_reason;    // why it cannot run, in a few words
    std::string reason;          // the same, in full, in the panel
    bool picture_tried = false;
    ZARN_Image* picture = nullptr;  // resized to the panel, owned here
    int picture_width = 0, picture_height = 0;
};

struct Browser {
    std::vector<Entry> entries;
    std::vector<int> row_top;      // y of each entry's row
    int selected = 0;              // the row pointed at or chosen with the keys
    int pressed = -1;              // row under the left button's last press, -1 if none
    int running = -1;              // entry whose program runs now, -1 if none
    bool close_requested = false;  // set by the library when the window is asked to close
    bool quit = false;
    std::string status_label;      // "Dernier lancement :", or "Attention :" before any run
    std::string status;            // what happened to the last program started
    bool status_is_failure = false;
    Palette colors;
};

// Called by the library, instead of ending the program, when the user closes the window: the
// loop then ends by itself (and first stops a program still running).
void request_close(void* data) { *static_cast<bool*>(data) = true; }

// ------------------------------------------------------------------ programs
// The directory of the browser's own executable, where the build puts the examples too.
std::string own_directory(const char* argv0) {
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string self = n > 0 ? std::string(buffer.data(), std::size_t(n)) : std::string(argv0 ? argv0 : "");
    std::size_t slash = self.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : self.substr(0, slash);
}

// Looks whether the entry's program is there and can be run, and says why not.
void check_program(Entry& entry) {
    struct stat st;
    entry.available = false;
    if (stat(entry.path.c_str(), &st) != 0) {
        entry.short_reason = "pas encore compilé";
        entry.reason = "Le programme " + entry.path + " n'existe pas : cet exemple n'a pas "
                       "été compilé. Recompilez (tools/run.sh) pour l'ajouter.";
    } else if (!S_ISREG(st.st_mode) || access(entry.path.c_str(), X_OK) != 0) {
        entry.short_reason = "pas un programme exécutable";
        entry.reason = entry.path + " n'est pas un programme que l'on peut lancer.";
    } else {
        entry.available = true;
        entry.short_reason.clear();
        entry.reason.clear();
    }
}

std::string french_error(int error) {
    switch (error) {
        case ENOENT: return "le fichier n'existe pas";
        case EACCES: return "le fichier n'est pas exécutable";
        case ENOEXEC: return "le fichier n'est pas un programme";
        default: return std::strerror(error);
    }
}

// How a program ended, in one sentence.
std::string describe_end(const char* program, int status, bool* failure) {
    char line[200];
    *failure = true;
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == 0) {
            *failure = false;
            std::snprintf(line, sizeof line, "%s s'est terminé normalement.", program);
        } else {
            std::snprintf(line, sizeof line, "%s s'est terminé avec le code %d.", program,
                          WEXITSTATUS(status));
        }
    } else if (WIFSIGNALED(status)) {
        std::snprintf(line, sizeof line, "%s a été arrêté par le signal %d (%s).", program,
                      WTERMSIG(status), strsignal(WTERMSIG(status)));
    } else {
        std::snprintf(line, sizeof line, "%s s'est terminé.", program);
    }
    return line;
}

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
// Loads the entry's picture from docs/gallery/<program>.png, once, if that file exists, and
// fits it to the panel.
void load_picture(Entry& entry) {
    if (entry.picture_tried) return;
    entry.picture_tried = true;
    std::string path = std::string("docs/gallery/") + entry.info->program + ".png";
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    entry.picture = ZARN_load_image(path.c_str());
    ZARN_resize_image_with_proportions(entry.picture, kPanelWidth - 2, kPictureHeight - 2);
    ZARN_get_image_size(entry.picture, &entry.picture_width, &entry.picture_height);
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

void draw_panel(Browser& b) {
    const Palette& c = b.colors;
    Entry& e = b.entries[b.selected];
    load_picture(e);

    ZARN_draw_text(kPanelX, 14, "Aperçu", c.label);
    ZARN_draw_rectangle(kPanelX, kPictureTop, kPanelWidth, kPictureHeight, c.frame);
    if (e.picture) {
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
    y = draw_paragraph(kPanelX, y, std::string("Source : ") + e.info->source, kPanelWidth, c.label) + 8;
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
        draw_paragraph(kPanelX, std::max(y, 540), line, kPanelWidth, c.title);
    } else if (!b.status.empty()) {
        int top = std::max(y, 540);
        top = draw_paragraph(kPanelX, top, b.status_label, kPanelWidth, c.label);
        draw_paragraph(kPanelX, top, b.status, kPanelWidth, b.status_is_failure ? c.failure : c.summary);
    }
}

void draw(Browser& b) {
    const Palette& c = b.colors;
    ZARN_draw_filled_rectangle(0, 0, kWindowWidth, kWindowHeight, c.background);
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
                   "↑ ↓ ou la souris : choisir    Entrée ou clic : lancer    Échap : quitter",
                   c.label);
    ZARN_actualise_window();
}

// ------------------------------------------------------------------ running an example
// Stops a program that the user leaves by closing the browser: asks it to end, then ends it.
void stop_program(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 3 * kPassesPerSecond; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        ZARN_delay_according_to_frame_rate();
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Drops the inputs waiting in the library: those the user made in the list while the example
// ran are not meant for the list.
void drop_pending_events() {
    while (ZARN_get_event(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr) != ZARN_NONE) {
    }
}

// Runs the entry's program from the working directory and waits for its end, keeping the
// window alive meanwhile; then shows the list again with how it ended.
void run_example(Browser& b, int index) {
    Entry& e = b.entries[index];
    check_program(e);  // it may have been built, or removed, since the list was drawn
    b.status_label = "Dernier lancement :";
    if (!e.available) {
        b.status = std::string(e.info->program) + " n'a pas été lancé : " + e.short_reason + ".";
        b.status_is_failure = true;
        return;
    }
    char* argv[] = {const_cast<char*>(e.info->program), nullptr};
    pid_t pid = -1;
    int error = posix_spawn(&pid, e.path.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        b.status = std::string(e.info->program) + " n'a pas pu être lancé : " + french_error(error) + ".";
        b.status_is_failure = true;
        return;
    }

    b.running = index;
    draw(b);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) break;
        // Events are fetched so that the library keeps the window shown and sees a close
        // request; what the user does in the list meanwhile is ignored.
        drop_pending_events();
        if (b.close_requested) {
            stop_program(pid);
            b.running = -1;
            return;
        }
        ZARN_delay_according_to_frame_rate();
    }
    b.running = -1;
    b.pressed = -1;
    b.status = describe_end(e.info->program, status, &b.status_is_failure);
    drop_pending_events();
    for (Entry& other : b.entries) check_program(other);
}

// ------------------------------------------------------------------ input
// Handles one event; returns the row to run, or -1. Sets `changed` when the window must be
// drawn again.
int handle_event(Browser& b, int kind, int key, int x, int y, int button, int state, bool& changed) {
    int last = int(b.entries.size()) - 1;
    int before = b.selected;
    int launch = -1;
    if (kind == ZARN_KEY && state == ZARN_PRESSED) {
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
            case ZARN_KEYBOARD_ESCAPE: b.quit = true; break;
            default: break;
        }
    } else if (kind == ZARN_MOUSE_MOTION) {
        int row = row_at(b, x, y);
        if (row >= 0) b.selected = row;
    } else if (kind == ZARN_MOUSE_BUTTON && button == ZARN_BUTTON_LEFT) {
        // A click runs the row on which the button was both pressed and released.
        int row = row_at(b, x, y);
        if (state == ZARN_PRESSED) {
            b.pressed = row;
            if (row >= 0) b.selected = row;
        } else {
            if (row >= 0 && row == b.pressed) launch = row;
            b.pressed = -1;
        }
    }
    if (b.selected != before) changed = true;
    return launch;
}

}  // namespace

int main(int argc, char* argv[]) {
    (void)argc;
    Browser b;
    std::string directory = own_directory(argv[0]);
    for (std::size_t i = 0; i < kExampleCount; ++i) {
        Entry e;
        e.info = &kExamples[i];
        e.path = directory + "/" + e.info->program;
        check_program(e);
        b.entries.push_back(e);
    }
    lay_out_rows(b);
    // The examples read their files from ./data/: started elsewhere, they would not find them.
    struct stat data;
    if (stat("data", &data) != 0 || !S_ISDIR(data.st_mode)) {
        b.status_label = "Attention :";
        b.status = "il n'y a pas de dossier data/ ici. Lancez la liste depuis la racine du dépôt "
                   "(tools/run.sh), sinon les exemples ne trouveront pas leurs fichiers.";
        b.status_is_failure = true;
    }

    ZARN_execute_at_exit(request_close, &b.close_requested);
    ZARN_create_window("ZARN - exemples", "exemples", kWindowWidth, kWindowHeight);
    ZARN_change_frame_rate(kPassesPerSecond);
    draw(b);

    while (!b.close_requested && !b.quit) {
        bool changed = false;
        int key = 0, x = 0, y = 0, button = 0, state = 0;
        int kind;
        while (!b.quit && !b.close_requested &&
               (kind = ZARN_get_event(&key, nullptr, nullptr, nullptr, nullptr, &x, &y, &button,
                                      &state)) != ZARN_NONE) {
            int launch = handle_event(b, kind, key, x, y, button, state, changed);
            if (launch >= 0) {
                run_example(b, launch);
                changed = true;
            }
        }
        if (changed && !b.close_requested && !b.quit) draw(b);
        // Nothing more to do until the next input: sleep until the next pass.
        ZARN_delay_according_to_frame_rate();
    }

    for (Entry& e : b.entries) ZARN_free_image(e.picture);
    ZARN_free_window();
    return 0;
}
