// Writing and reading the lines of a recording (record_format.h).
#include "record_format.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "internal.h"

namespace zarn {
namespace {

// A reader of one line's fields, each separated by one space.
class Fields {
  public:
    // Keeps pointers into the caller's text, which must outlive the reader.
    Fields(const char* p, const char* end) : p_(p), end_(end) {}
    bool at_end() const { return p_ == end_; }
    // The next field up to a space or the end.
    bool word(std::string& out) {
        // One space at most is passed over, so two in a row leave an empty field, which is
        // refused.
        skip();
        const char* start = p_;
        while (p_ < end_ && *p_ != ' ') ++p_;
        out.assign(start, p_);
        return p_ > start;
    }
    // Takes a decimal with an optional minus sign. `out` may already be changed when the range
    // test fails, so use it only on true.
    bool integer(int64_t& out, int64_t lowest, int64_t highest) {
        std::string w;
        if (!word(w) || w.size() > 20) return false;
        size_t i = 0;
        const bool negative = w[0] == '-';
        if (negative) i = 1;
        // A minus sign alone is no number.
        if (i == w.size()) return false;
        uint64_t value = 0;
        for (; i < w.size(); ++i) {
            if (w[i] < '0' || w[i] > '9') return false;
            // Tested before multiplying, so that value * 10 + 9 can't wrap around 64 bits.
            if (value > (UINT64_MAX - 9) / 10) return false;
            value = value * 10 + uint64_t(w[i] - '0');
            // Keeps the negation below from overflowing; the lowest int64_t, whose magnitude is
            // one more than INT64_MAX, is therefore refused.
            if (value > uint64_t(INT64_MAX)) return false;
        }
        out = negative ? -int64_t(value) : int64_t(value);
        return out >= lowest && out <= highest;
    }
    // Goes through the 64-bit reader, so a number too large for an int is refused and not
    // truncated; here `out` changes only on success.
    bool integer(int& out, int lowest, int highest) {
        int64_t v = 0;
        if (!integer(v, lowest, highest)) return false;
        out = int(v);
        return true;
    }
    // Exactly 16 lowercase digits, the form record_line() writes with its zero padding.
    bool hex64(uint64_t& out) {
        std::string w;
        if (!word(w) || w.size() != 16) return false;
        out = 0;
        for (char c : w) {
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                                : -1;
            if (d < 0) return false;
            out = out << 4 | uint64_t(d);
        }
        return true;
    }
    // Undoes quote_text(). The text must open and close with a quote, and a backslash may
    // introduce only a quote, another backslash or x and two hex digits.
    bool quoted(std::string& out) {
        skip();
        out.clear();
        if (p_ >= end_ || *p_ != '"') return false;
        for (++p_; p_ < end_; ++p_) {
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            if (*p_ != '\\') {
                out += *p_;
                continue;
            }
            if (++p_ >= end_) return false;
            if (*p_ == '"' || *p_ == '\\') {
                out += *p_;
            } else if (*p_ == 'x' && end_ - p_ >= 3) {
                // The test above guarantees both digits lie before `end_`. For \x0a the value goes
                // 0, then 0 * 16 + 10 = 10, a newline.
                int value = 0;
                for (int k = 1; k <= 2; ++k) {
                    const char c = p_[k];
                    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                               : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                                                                        : -1;
                    if (d < 0) return false;
                    value = value * 16 + d;
                }
                out += char(value);
                // Stops on the second digit; the loop's own step then moves past it.
                p_ += 2;
            } else {
                return false;
            }
        }
        return false;
    }

  private:
    void skip() {
        if (p_ < end_ && *p_ == ' ') ++p_;
    }
    const char* p_;
    const char* end_;
};

// Bounds pointer positions and window sizes, to 1048576 either way.
constexpr int64_t kMaxCoordinate = 1 << 20;
constexpr int64_t kMaxMs = int64_t(1) << 50;

// Reads the fields in the order record_line() writes them, so the two must change together.
// Leftover text is caught by read_record().
bool read_input(Fields& f, Record& r) {
    PlainInput& in = r.input;
    std::string state;
    switch (r.type) {
        case 'K': {
            int character = 0, repeat = 0;
            in.kind = PlainInput::KEY;
            if (!f.integer(in.key, -1, 0x7FFFFFFF) || !f.integer(in.modifier, 0, 0xFFFF) || !f.word(state) ||
                (state != "d" && state != "u") || !f.integer(character, -1, 0x10FFFF) || !f.integer(repeat, 0, 1))
                return false;
            in.down = state == "d";
            in.repeat = repeat != 0;
            // A character of -1 means that the text comes separately: "97 0 d -1 0" gives key 97,
            // down, character 0 and `text_follows` true.
            in.character = character < 0 ? 0 : character;
            in.text_follows = character < 0;
            return true;
        }
        case 'T': {
            std::string raw;
            in.kind = PlainInput::TEXT;
            if (!f.integer(in.modifier, 0, 0xFFFF) || !f.quoted(raw) || raw.size() > 4096) return false;
            // what is not UTF-8 is replaced, three bytes a byte: the bound holds for what is kept
            in.text = sanitize_utf8(raw.c_str());
            // A zero byte is refused because c_str() above would have ended the text there.
            return raw.find('\0') == std::string::npos && in.text.size() <= 4096;
        }
        case 'B':
            in.kind = PlainInput::BUTTON;
            if (!f.integer(in.button, 0, 255) || !f.integer(in.modifier, 0, 0xFFFF) || !f.word(state) ||
                (state != "d" && state != "u") || !f.integer(in.x, -kMaxCoordinate, kMaxCoordinate) ||
                !f.integer(in.y, -kMaxCoordinate, kMaxCoordinate))
                return false;
            in.down = state == "d";
            return true;
        case 'M':
            in.kind = PlainInput::MOTION;
            return f.integer(in.x, -kMaxCoordinate, kMaxCoordinate) && f.integer(in.y, -kMaxCoordinate, kMaxCoordinate);
        case 'Q': in.kind = PlainInput::CLOSE; return true;
        case 'X': in.kind = PlainInput::TEXT_GAVE_UP; return true;
        default: return false;
    }
}

// The counterpart of read_input() for records without a batch: values the program was given, and
// hashes or digests. The ranges are checked here, so a Record that was read holds only values
// within them.
bool read_answer(Fields& f, Record& r) {
    int64_t* v = r.values;
    switch (r.type) {
        case 't': return f.integer(v[0], 0, INT32_MAX);
        case 'D':
            // Seconds, minutes, hours, day, month from 0, year and weekday, as local_date() orders
            // them.
            return f.integer(v[0], 0, 59) && f.integer(v[1], 0, 59) && f.integer(v[2], 0, 23) &&
                   f.integer(v[3], 1, 31) && f.integer(v[4], 0, 11) && f.integer(v[5], -100000, 100000) &&
                   f.integer(v[6], 0, 6);
        case 'k': return f.integer(v[0], -1, 0x7FFFFFFF) && f.integer(v[1], 0, 1);
        case 'b': return f.integer(v[0], 0, 255) && f.integer(v[1], 0, 1);
        case 'p':
        case 'W': return f.integer(v[0], -kMaxCoordinate, kMaxCoordinate) && f.integer(v[1], -kMaxCoordinate, kMaxCoordinate);
        case 'F': return f.hex64(r.hash);
        case 'A': return f.integer(v[0], 0, 1);
        case 'd':
            return f.word(r.text) && (r.text == "cwd" || r.text == "home" || r.text == "tmp") && f.quoted(r.path) &&
                   r.path.size() <= 4096 && r.path.find('\0') == std::string::npos;
        case 'f':
            return f.word(r.text) && r.text.size() <= 80 && f.quoted(r.path) && r.path.size() <= 4096;
        default: return false;
    }
}

// strchr() also finds the terminating zero, so a zero byte counts as an input type here;
// read_input() then refuses it by its default case.
bool is_input_type(char type) { return std::strchr("KTBMQX", type) != nullptr; }

// Parses "@CALL[.BATCH] MS NAME TYPE FIELDS". "@12.1 340 wait M 10 20" is call 12, batch 1, 340
// ms, a motion to (10, 20). On false, `r` may be partly filled.
bool read_record(const char* p, const char* end, Record& r) {
    if (p >= end || *p != '@') return false;
    Fields f(p + 1, end);
    std::string anchor;
    if (!f.word(anchor)) return false;
    const size_t dot = anchor.find('.');
    {
        // Only the part before the dot is the call number; the batch, if there is a dot, is read
        // from the rest below.
        Fields call(anchor.data(), anchor.data() + (dot == std::string::npos ? anchor.size() : dot));
        int64_t c = 0;
        if (!call.integer(c, 1, int64_t(1) << 48) || !call.at_end()) return false;
        r.call = uint64_t(c);
    }
    if (dot != std::string::npos) {
        Fields batch(anchor.data() + dot + 1, anchor.data() + anchor.size());
        if (!batch.integer(r.batch, 0, 1 << 24) || !batch.at_end()) return false;
    }
    std::string type;
    if (!f.integer(r.real_ms, 0, kMaxMs) || !f.word(r.call_name) || r.call_name.size() > 64 || !f.word(type) ||
        type.size() != 1)
        return false;
    for (char c : r.call_name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    r.type = type[0];
    const bool input = is_input_type(r.type);
    // Inputs must have a batch and answers must not. Without a dot, `batch` keeps the value a new
    // Record starts with.
    if (input != (r.batch >= 0)) return false;
    if (!(input ? read_input(f, r) : read_answer(f, r))) return false;
    // A surplus field, or even a trailing space, makes the record unreadable.
    return f.at_end();
}

}  // namespace

// The first entry with this key wins. A missing key and a key without a value both give an empty
// string.
std::string Recording::header_value(const char* key) const {
    for (const auto& entry : header)
        if (entry.first == key) return entry.second;
    return "";
}

// Keeps a record on one line whatever the text holds: multi-byte sequences and printable ASCII
// pass through, quotes and backslashes get a backslash, and other bytes become \x and two digits,
// a newline \x0a.
std::string quote_text(const std::string& text) {
    std::string out = "\"";
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8_length_at(s, i, text.size());
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        // Unsigned, so that a byte of 0x80 or more prints as two hex digits and fits `code` with
        // its final zero.
        const unsigned char c = s[i++];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (length == 1 && c >= 0x20 && c != 0x7F) {
            out += char(c);
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out + "\"";
}

// The inverse of read_record(): what is written here must pass its checks to be replayed.
std::string record_line(const Record& r) {
    // Room enough for the longest numbers and a name of 64 characters, the longest the reader
    // takes.
    char head[128];
    if (r.batch >= 0)
        std::snprintf(head, sizeof head, "@%" PRIu64 ".%d %" PRId64 " %s %c", r.call, r.batch, r.real_ms,
                      r.call_name.c_str(), r.type);
    else
        std::snprintf(head, sizeof head, "@%" PRIu64 " %" PRId64 " %s %c", r.call, r.real_ms, r.call_name.c_str(),
                      r.type);
    std::string line = head;
    // Holds numeric fields only: the widest case, seven 64-bit values, needs 148 bytes. Texts and
    // paths have no such bound and are appended to `line` directly.
    char args[160] = "";
    const PlainInput& in = r.input;
    const int64_t* v = r.values;
    switch (r.type) {
        case 'K':
            std::snprintf(args, sizeof args, " %d %d %c %d %d", in.key, in.modifier, in.down ? 'd' : 'u',
                          in.text_follows ? -1 : in.character, in.repeat ? 1 : 0);
            break;
        case 'T': line += " " + std::to_string(in.modifier) + " " + quote_text(in.text); break;
        case 'B':
            std::snprintf(args, sizeof args, " %d %d %c %d %d", in.button, in.modifier, in.down ? 'd' : 'u', in.x, in.y);
            break;
        case 'M': std::snprintf(args, sizeof args, " %d %d", in.x, in.y); break;
        case 't':
        case 'A': std::snprintf(args, sizeof args, " %" PRId64, v[0]); break;
        case 'D':
            std::snprintf(args, sizeof args, " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64 " %" PRId64, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
            break;
        case 'k':
        case 'b':
        case 'p':
        case 'W': std::snprintf(args, sizeof args, " %" PRId64 " %" PRId64, v[0], v[1]); break;
        case 'F': std::snprintf(args, sizeof args, " %016" PRIx64, r.hash); break;
        case 'd':
        case 'f': line += " " + r.text + " " + quote_text(r.path); break;
        // Q and X carry no fields.
        default: break;
    }
    return line + args + "\n";
}

// Gives 0 if the text doesn't start as a recording, -1 if the format number is unreadable, and
// otherwise that number.
int recording_format(const std::string& text) {
    const size_t magic = std::strlen(kRecordMagic);
    if (text.compare(0, magic, kRecordMagic) != 0 || text.size() < magic + 2 || text[magic] != ' ') return 0;
    int64_t format = 0;
    size_t i = magic + 1;
    // At most nine digits are taken, so the result fits an int; a tenth is left for the next test,
    // which returns -1.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && i < magic + 10; ++i)
        format = format * 10 + (text[i] - '0');
    if (i == magic + 1 || (i < text.size() && text[i] != '\n' && text[i] != '\r')) return -1;
    return int(format);
}

// Checks the format, then reads the header up to "---", then the records up to "end". A session
// cut short still returns true, with `complete` left false. After a failure, `out` may hold the
// part read so far.
bool read_recording(const std::string& text, Recording& out, std::string& error) {
    out = Recording();
    out.format = recording_format(text);
    if (out.format != kRecordFormat) {
        error = "ce n'est pas un enregistrement au format 1";
        return false;
    }
    size_t line_number = 0;
    bool in_header = true;
    uint64_t last_call = 0;
    int last_batch = -1;
    // Returns false so that a caller can return it directly; it takes `line_number` by reference
    // and thus names the current line.
    auto fail = [&](const char* what) {
        error = "ligne " + std::to_string(line_number) + " : " + what;
        return false;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool cut = end == std::string::npos;  // a last line with no end: a session cut short
        if (cut) end = text.size();
        ++line_number;
        const char* p = text.data() + start;
        size_t length = end - start;
        // For a cut line this goes past the end of the text, which ends the loop.
        start = end + 1;
        // Lines ending in CR LF read the same as those ending in LF.
        if (length > 0 && p[length - 1] == '\r') --length;
        if (length > kMaxRecordLine) return fail("ligne trop longue");
        // recording_format() has already checked the first line, so it doesn't become a header
        // entry.
        if (line_number == 1) continue;
        if (out.complete) return fail("rien ne peut suivre la ligne « end »");
        const std::string_view line(p, length);
        if (in_header) {
            if (line == "---") {
                in_header = false;
                continue;
            }
            if (out.header.size() >= 1000) return fail("en-tête trop long");
            // Split at the first space: "window 640 480" gives the key "window" and the value "640
            // 480". A line with no space is a key with an empty value.
            const size_t space = line.find(' ');
            out.header.emplace_back(std::string(line.substr(0, space)),
                                    space == std::string::npos ? "" : std::string(line.substr(space + 1)));
            continue;
        }
        if (line.compare(0, 4, "end ") == 0) {
            // Without its newline the last number may lack digits: "end 12 34" could be the start
            // of "end 12 3456". The line is dropped and the recording stays incomplete.
            if (cut) break;
            Fields f(p + 4, p + length);
            int64_t calls = 0, ms = 0;
            if (!f.integer(calls, 0, int64_t(1) << 48) || !f.integer(ms, 0, kMaxMs) || !f.at_end())
                return fail("ligne « end » illisible (attendu : end APPELS MS)");
            out.complete = true;
            out.end_calls = uint64_t(calls);
            out.end_ms = ms;
            continue;
        }
        if (out.records.size() >= kMaxRecords) return fail("trop d'enregistrements");
        Record r;
        if (!read_record(p, p + length, r)) {
            if (cut) break;  // the last line was being written when the program was stopped
            return fail("enregistrement illisible");
        }
        // Calls may repeat but not go back, and neither may batches within a call. `last_batch`
        // always belongs to `last_call` here, thanks to the resets below.
        if (r.call < last_call || (r.batch >= 0 && r.call == last_call && r.batch < last_batch))
            return fail("les numéros d'appel doivent croître");
        if (r.batch >= 0) {
            if (r.call != last_call) last_batch = -1;
            // Batches count from 0 without a gap: with -1 as the start, a call's first batch must
            // be 0. After "@5.0", both "@5.0" and "@5.1" are accepted, "@5.2" is not.
            if (r.batch != last_batch && r.batch != last_batch + 1) return fail("numéro de lot inattendu");
            last_batch = r.batch;
        } else if (r.call != last_call) {
            // An answer can be the first record of a call. Without this reset, "@5.1", "@6",
            // "@6.0" would be refused, batch 0 being compared with batch 1 of call 5.
            last_batch = -1;
        }
        last_call = r.call;
        out.records.push_back(std::move(r));
    }
    if (in_header) {
        line_number = 1;
        return fail("l'en-tête ne finit par aucune ligne « --- »");
    }
    return true;
}

}  // namespace zarn
