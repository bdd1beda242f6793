// What zarn-grade reads from programs and writes for people: what a program prints is
// untrusted (any bytes), so every text is made valid UTF-8 and escaped for HTML, XML and JSON;
// the comparison of two outputs; the slices of a class; the replay's report.
#include "grade.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zarn::grade {

namespace {

// Decodes one UTF-8 character at text[i]; returns its length, 0 when the bytes are not valid
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t decode(std::string_view text, std::size_t i, std::uint32_t& code) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    std::size_t length;
    if (c < 0x80) {
        code = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, code = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

enum class Markup { html,
                    xml };

std::string escape(std::string_view text, Markup markup) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code;
        std::size_t length = decode(text, i, code);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        bool forbidden = (code < 0x20 && code != '\t' && code != '\n' && code != '\r') ||
                         code == 0xFFFE || code == 0xFFFF;
        if (markup == Markup::xml && forbidden) {
            i += length;
            continue;
        }
        switch (code) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

// The lines of a text, without their ends; a last line without its end counts.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A line with each run of spaces made one space, and none at either end.
std::string squeezed(std::string_view line) {
    std::string out;
    bool space = false;
    for (char c : line) {
        if (is_space(c)) {
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

// The text's lines squeezed, its empty lines left out.
std::vector<std::string> normalised(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view line : lines_of(text)) {
        std::string s = squeezed(line);
        if (!s.empty()) out.push_back(std::move(s));
    }
    return out;
}

// The differing lines of a and b: their common start and end are left out; in between, a
// longest common subsequence when it is small enough, otherwise both middles whole.
std::string line_diff(std::string_view reference, std::string_view other, std::size_t max_lines) {
    auto a = lines_of(reference), b = lines_of(other);
    std::size_t start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start]) ++start;
    std::size_t end_a = a.size(), end_b = b.size();
    while (end_a > start && end_b > start && a[end_a - 1] == b[end_b - 1]) --end_a, --end_b;
    std::vector<std::string> out;
    auto line = [&](char sign, std::size_t number, std::string_view text) {
        char head[32];
        std::snprintf(head, sizeof head, "%c %zu: ", sign, number + 1);
        out.push_back(head + std::string(text.substr(0, 500)));
    };
    std::size_t n = end_a - start, m = end_b - start;
    if (n * m <= 4000000) {
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        for (std::size_t i = n; i-- > 0;)
            for (std::size_t j = m; j-- > 0;)
                lcs[i][j] = a[start + i] == b[start + j] ? lcs[i + 1][j + 1] + 1
                                                         : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        std::size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[start + i] == b[start + j]) {
                ++i, ++j;
            } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
                line('-', start + i, a[start + i]), ++i;  // the reference's line first
            } else {
                line('+', start + j, b[start + j]), ++j;
            }
        }
    } else {
        for (std::size_t i = start; i < end_a; ++i) line('-', i, a[i]);
        for (std::size_t j = start; j < end_b; ++j) line('+', j, b[j]);
    }
    std::string text;
    for (std::size_t k = 0; k < out.size() && k < max_lines; ++k) text += out[k] + "\n";
    if (out.size() > max_lines)
        text += "… et " + std::to_string(out.size() - max_lines) + " autres lignes\n";
    return text;
}

bool number_after(std::string_view line, std::string_view key, long long& value) {
    std::size_t at = line.find(key);
    if (at == std::string_view::npos) return false;
    std::string digits;
    for (std::size_t i = at + key.size(); i < line.size() && digits.size() < 18; ++i) {
        if (line[i] < '0' || line[i] > '9') break;
        digits += line[i];
    }
    if (digits.empty()) return false;
    value = std::strtoll(digits.c_str(), nullptr, 10);
    return true;
}

std::string token_after(std::string_view line, std::string_view key) {
    std::size_t at = line.find(key);
    if (at == std::string_view::npos) return "";
    std::size_t start = at + key.size();
    std::size_t end = line.find(' ', start);
    return std::string(line.substr(start, end == std::string_view::npos ? line.size() - start : end - start));
}

}  // namespace

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code;
        std::size_t length = decode(text, i, code);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string escape_html(std::string_view text) { return escape(text, Markup::html); }

std::string escape_xml(std::string_view text) { return escape(text, Markup::xml); }

std::string json_string(std::string_view text) {
    std::string valid = valid_utf8(text);
    std::string out = "\"";
    for (char c : valid) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", u);
            out += code;
        } else out += c;
    }
    return out + "\"";
}

bool valid_checkpoint_name(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::string folder_name(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::size_t slash = path.rfind('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string out;
    for (char c : base.substr(0, 100)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '_' || c == '-';
        out += plain ? c : '_';
    }
    if (out.empty() || out == "." || out == "..") out = "rendu";
    return out;
}

OutputMatch compare_output(const std::string& reference, const std::string& other,
                           std::string* diff, std::size_t max_lines) {
    if (reference == other) return OutputMatch::identical;
    if (normalised(reference) == normalised(other)) return OutputMatch::same_but_spaces;
    if (diff) *diff = line_diff(reference, other, max_lines);
    return OutputMatch::different;
}

bool parse_shard(std::string_view text, Shard& out) {
    std::size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= text.size()) return false;
    auto number = [](std::string_view s, int& value) {
        if (s.empty() || s.size() > 6) return false;
        value = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    Shard shard;
    if (!number(text.substr(0, slash), shard.index) || !number(text.substr(slash + 1), shard.count))
        return false;
    if (shard.count < 1 || shard.count > 100000 || shard.index < 1 || shard.index > shard.count)
        return false;
    out = shard;
    return true;
}

std::vector<std::string> shard_slice(const std::vector<std::string>& sorted, Shard shard) {
    std::vector<std::string> slice;
    for (std::size_t i = std::size_t(shard.index - 1); i < sorted.size(); i += std::size_t(shard.count))
        slice.push_back(sorted[i]);
    return slice;
}

ReplayReport parse_replay_report(const std::string& text) {
    ReplayReport report;
    for (std::string_view line : lines_of(text)) {
        if (line.rfind("checkpoint ", 0) == 0) {
            std::string name = token_after(line, "checkpoint ");
            std::string hash = token_after(line, "hachage=");
            bool hex = hash.size() == 16 && std::all_of(hash.begin(), hash.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
            if (valid_checkpoint_name(name) && hex &&
                std::none_of(report.checkpoints.begin(), report.checkpoints.end(),
                             [&](const ReplayCheckpoint& c) { return c.name == name; })) {
                ReplayCheckpoint checkpoint{name, hash, 0};
                number_after(line, "virtuel_ms=", checkpoint.virtual_ms);
                report.checkpoints.push_back(checkpoint);
                continue;
            }
        }
        if (line.rfind("fin : ", 0) == 0) {
            report.ended = true;
            report.reason = token_after(line, "raison=");
            number_after(line, " appels=", report.calls);
            number_after(line, " images=", report.frames);
            number_after(line, " écarts=", report.gaps);
            number_after(line, " virtuel_ms=", report.virtual_ms);
            number_after(line, " réel_ms=", report.real_ms);
            report.synchronised = token_after(line, " verdict=") == "identique";
            continue;
        }
        if (report.notes.size() < 200) report.notes.emplace_back(line.substr(0, 1000));
    }
    return report;
}

}  // namespace zarn::grade
