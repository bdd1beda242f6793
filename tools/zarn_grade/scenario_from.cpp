// A scenario made from a recorded session of the reference solution. A recording fits only the
// program that made it (its inputs are anchored to call numbers); a scenario is anchored to
// the moments a program waits, so that another program written differently can be driven the
// same way. Inputs delivered during a blocking wait become `idle`, `checkpoint attenteN`, then
// the inputs; those delivered while the program polled become `at MS` steps, MS being the
// recorded real time (which was the virtual time of that live session).
#include "grade.h"
#include "scenario_parse.h"

#include <algorithm>
#include <cstdlib>

namespace zarn::grade {

namespace {

constexpr std::size_t kMaxLine = 1 << 16;

// The words of a line; a word in double quotes keeps its escapes (\" \\ \xNN) undecoded, its
// quotes included, since the scenario's strings use the same escapes.
bool split(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t start = i;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
            if (i >= line.size()) return false;
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        }
        words.emplace_back(line.substr(start, i - start));
    }
    return true;
}

bool number(const std::string& word, long long& value) {
    if (word.empty() || word.size() > 15) return false;
    std::size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size()) return false;
    for (std::size_t k = i; k < word.size(); ++k)
        if (word[k] < '0' || word[k] > '9') return false;
    value = std::strtoll(word.c_str(), nullptr, 10);
    return true;
}

// The calls in which the library blocks until an input (or a time) comes.
bool blocking_wait(const std::string& call) {
    return call.find("wait") != std::string::npos;
}

// A coordinate as the scenario takes it: 0 to its largest.
std::string coordinate(long long value) {
    return std::to_string(std::min<long long>(std::max<long long>(value, 0), zarn::scenario::kMaxCoordinate));
}

// A recorded text (quoted, with \" \\ and \xNN) as a scenario's `type` takes it: valid UTF-8
// with no control character, at most 1000 bytes, quoted again; empty when nothing is left.
std::string typed_text(const std::string& word) {
    std::string raw;
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] != '\\' || i + 2 >= word.size()) {
            raw += word[i];
        } else if (word[i + 1] == 'x' && i + 3 < word.size() - 1) {
            raw += char(std::strtol(word.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            raw += word[++i];
        }
    }
    std::string text = valid_utf8(raw), out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            ++i;  // C1 controls, U+0080 to U+009F
            continue;
        }
        if (out.size() >= 1000 && (c & 0xC0) != 0x80) break;
        if (c == '"' || c == '\\') out += '\\';
        out += char(c);
    }
    return out.empty() ? "" : "\"" + out + "\"";
}

std::string button_name(long long button) {
    switch (button) {
        case 1: return "left";
        case 2: return "middle";
        case 3: return "right";
    }
    return "";
}

}  // namespace

bool scenario_from_recording(const std::string& recording, std::string& scenario,
                             std::string& error) {
    std::size_t start = 0;
    long line_number = 0;
    auto next_line = [&](std::string_view& line) {
        if (start >= recording.size()) return false;
        std::size_t end = recording.find('\n', start);
        if (end == std::string::npos) end = recording.size();
        line = std::string_view(recording).substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        ++line_number;
        return true;
    };
    auto fail = [&](const std::string& why) {
        error = "ligne " + std::to_string(line_number) + " : " + why;
        return false;
    };
    std::string_view line;
    if (!next_line(line)) {
        line_number = 1;
        return fail("enregistrement vide");
    }
    if (line.rfind("ZARN-RECORD ", 0) != 0) return fail("ce n'est pas un enregistrement ZARN (ZARN-RECORD attendu)");
    if (line != "ZARN-RECORD 1") {
        std::string shown = valid_utf8(line.substr(0, 40));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';  // one plain line
        return fail("version d'enregistrement inconnue (« " + shown + " ») : seule la version 1 est lue");
    }

    std::string head = "ZARN-SCENARIO 1\n# scénario tiré d'un enregistrement\n";
    std::vector<std::string> words;
    bool separator = false;
    while (next_line(line)) {
        if (line.size() > kMaxLine) return fail("ligne trop longue");
        if (line == "---") {
            separator = true;
            break;
        }
        if (!split(line, words)) return fail("guillemet non fermé");
        if (words.size() == 2 && words[0] == "seed") {
            bool digits = !words[1].empty() && words[1].size() <= 20 &&
                          words[1].find_first_not_of("0123456789") == std::string::npos;
            if (digits) head += "seed " + words[1] + "\n";
        } else if (words.size() == 3 && words[0] == "start") {
            head += "date " + words[1] + " " + words[2] + "\n";  // the session's start date
        }
    }
    if (!separator) return fail("« --- » manquant après l'en-tête");

    std::string steps;
    int waits = 0;
    long long wait_call = -1;  // the blocking wait whose inputs are being written
    long long polled_ms = -1;  // the time of the last `at` written
    std::string pending_move;  // a motion kept until another input comes (motions coalesce)
    std::string pressed_button, pressed_at;
    std::vector<long long> typed_keys;  // keys whose press gave a text: `type` makes both
    bool pointer_known = false;
    bool ended = false;
    auto flush_move = [&]() {
        steps += pending_move;
        pending_move.clear();
    };
    while (next_line(line)) {
        if (line.size() > kMaxLine) return fail("ligne trop longue");
        if (!split(line, words)) return fail("guillemet non fermé");
        if (words.empty()) continue;  // a blank line, spaces alone included
        if (words[0] == "end") {
            ended = true;
            break;
        }
        if (words[0][0] != '@' || words.size() < 4) return fail("enregistrement attendu (@APPEL REEL_MS APPEL TYPE ...)");
        long long call, real_ms;
        std::string anchor = words[0].substr(1, words[0].find('.') == std::string::npos ? std::string::npos : words[0].find('.') - 1);
        if (!number(anchor, call) || !number(words[1], real_ms) || real_ms < 0)
            return fail("numéro d'appel ou temps illisible");
        const std::string& name = words[2];
        const std::string& type = words[3];
        bool input = type == "K" || type == "T" || type == "B" || type == "M" || type == "Q";
        if (type == "p" && !pointer_known && words.size() >= 6) {
            long long x, y;
            if (number(words[4], x) && number(words[5], y)) {
                head += "pointer " + coordinate(x) + " " + coordinate(y) + "\n";
                pointer_known = true;
            }
        }
        if (!input) continue;
        // Where this input goes: after the checkpoint of its blocking wait, or at its time.
        if (blocking_wait(name)) {
            if (call != wait_call) {
                flush_move();
                wait_call = call;
                steps += "idle\ncheckpoint attente" + std::to_string(++waits) + "\n";
            }
        } else if (real_ms > static_cast<long long>(zarn::scenario::kMaxMs)) {
            steps += "# la suite vient après un jour de séance : laissée de côté\n";
            ended = true;
            break;
        } else if (real_ms != polled_ms) {
            flush_move();
            wait_call = -1;
            polled_ms = real_ms;
            steps += "at " + std::to_string(real_ms) + "\n";
        }
        if (type == "M") {  // M X Y
            long long x, y;
            if (words.size() < 6 || !number(words[4], x) || !number(words[5], y)) return fail("position illisible (M X Y)");
            pending_move = "move " + coordinate(x) + " " + coordinate(y) + "\n";
            continue;
        }
        flush_move();
        if (type == "Q") {
            steps += "close\n";
        } else if (type == "T") {  // T MOD "TEXT"
            if (words.size() < 6 || words[5].size() < 2 || words[5][0] != '"') return fail("texte illisible (T MOD \"TEXTE\")");
            std::string text = typed_text(words[5]);
            steps += text.empty() ? "# texte sans caractère à taper\n" : "type " + text + "\n";
        } else if (type == "B") {
            // B BUTTON MOD d|u X Y: a press and its release make one click, where it was pressed
            long long button, modifier, x, y;
            if (words.size() < 9 || !number(words[4], button) || !number(words[5], modifier) ||
                (words[6] != "d" && words[6] != "u") || !number(words[7], x) || !number(words[8], y))
                return fail("bouton illisible (B BOUTON MOD d|u X Y)");
            std::string name = button_name(button);
            if (name.empty()) {
                steps += "# bouton " + words[4] + " : le scénario ne connaît que left, middle et right\n";
            } else if (words[6] == "d") {
                pressed_button = name;
                pressed_at = coordinate(x) + " " + coordinate(y);
            } else if (pressed_button == name) {
                steps += "click " + pressed_at + " " + name + "\n";
                pressed_button.clear();
            }
        } else if (type == "K") {
            // K KEY MOD d|u CHARACTER REPEAT; CHARACTER -1: its text follows (a T record),
            // which `type` gives with the key's press and release
            long long key, modifier, character, repeat;
            if (words.size() < 9 || !number(words[4], key) || !number(words[5], modifier) ||
                (words[6] != "d" && words[6] != "u") || !number(words[7], character) || !number(words[8], repeat))
                return fail("touche illisible (K TOUCHE MOD d|u CARACTÈRE RÉPÉTITION)");
            bool down = words[6] == "d";
            auto typed = std::find(typed_keys.begin(), typed_keys.end(), key);
            if (down && character < 0) {
                if (typed == typed_keys.end()) typed_keys.push_back(key);
            } else if (!down && typed != typed_keys.end()) {
                typed_keys.erase(typed);
            } else if (repeat == 0) {
                std::string name = zarn::scenario::key_name(int(key));
                if (name.empty())
                    steps += "# touche " + words[4] + " sans nom, laissée de côté\n";
                else
                    steps += std::string(down ? "press " : "release ") + name + "\n";
            }
        }
    }
    flush_move();
    // A session cut short (its program killed) has no last line: its inputs are all there.
    if (!ended) steps += "# enregistrement coupé avant sa ligne « end »\n";
    scenario = head + "---\n" + steps;
    // What is made must be a scenario that the library reads (a recording too long for one,
    // a start date out of the calendar...): otherwise the reason is told.
    zarn::scenario::Scenario parsed;
    std::string why;
    if (!zarn::scenario::parse(scenario, parsed, why)) {
        error = "le scénario obtenu serait refusé : " + why;
        return false;
    }
    return true;
}

}  // namespace zarn::grade
