// XML documents: a file read into memory and parsed by pugixml, then values found by path
// (XPath) and read as text, integer or real number. Each ZARN_Xml owns its parsed document;
// the facility keeps no other state.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "internal.h"
#include "platform.h"

struct ZARN_Xml {
    ZARN_HANDLE_STORAGE(zarn::Handle::xml)
    pugi::xml_document document;
};

namespace zarn {

// Files larger than this are refused: a configuration file is small, and the parsed tree of
// a file can take many times its size in memory.
constexpr size_t kMaxXmlFileBytes = size_t(16) << 20;

// How the file is parsed: pugixml's defaults (CDATA sections, the five XML entities and
// character references, line ends normalised), with white-space-only texts kept so that the
// text of an element is the same as XPath's. A DOCTYPE is only stepped over, not kept, so the
// entities it declares are never expanded and nothing it names is fetched.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// French reason for a parse failure.
static const char* parse_status_text(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_out_of_memory: return "mémoire insuffisante";
        case pugi::status_unrecognized_tag: return "balise non reconnue";
        case pugi::status_bad_pi: return "instruction de traitement mal formée";
        case pugi::status_bad_comment: return "commentaire mal formé";
        case pugi::status_bad_cdata: return "section CDATA mal formée";
        case pugi::status_bad_doctype: return "déclaration DOCTYPE mal formée";
        case pugi::status_bad_pcdata: return "texte mal formé";
        case pugi::status_bad_start_element: return "balise ouvrante mal formée";
        case pugi::status_bad_attribute: return "attribut mal formé";
        case pugi::status_bad_end_element: return "balise fermante mal formée";
        case pugi::status_end_element_mismatch: return "balise fermante qui ne correspond pas";
        case pugi::status_append_invalid_root: return "racine invalide";
        case pugi::status_no_document_element: return "aucun élément racine";
        default: return "erreur d'analyse";
    }
}

// Where a parse error lies, for the message: the line for UTF-8 text (byte offsets are
// those of the file), else the character position in the converted text.
static std::string error_place(const std::vector<char>& bytes, const pugi::xml_parse_result& r) {
    if (r.encoding != pugi::encoding_utf8) {
        return "au caractère " + std::to_string(r.offset + 1);
    }
    const size_t end = std::min(size_t(r.offset), bytes.size());
    long line = 1;
    for (size_t i = 0; i < end; ++i) line += bytes[i] == '\n';
    return "à la ligne " + std::to_string(line);
}

static ZARN_Xml* load_xml(const char* path) {
    if (!path) {
        report_file("le fichier XML", path, "aucun chemin donné");
        return nullptr;
    }
    std::vector<char> bytes;
    std::string reason;
    if (!read_whole_file(path, kMaxXmlFileBytes, bytes, reason)) {
        report_file("le fichier XML", path, reason.c_str());
        return nullptr;
    }
    std::unique_ptr<ZARN_Xml> xml(new ZARN_Xml);
    const pugi::xml_parse_result result =
        xml->document.load_buffer(bytes.data(), bytes.size(), kParseOptions);
    if (!result) {
        const std::string why = std::string("XML mal formé ") + error_place(bytes, result) +
                                ", " + parse_status_text(result.status);
        report_file("le fichier XML", path, why.c_str());
        return nullptr;
    }
    // pugixml takes a sequence of top-level elements; an XML document has only one.
    int roots = 0;
    for (pugi::xml_node child : xml->document.children()) {
        roots += child.type() == pugi::node_element;
    }
    if (roots > 1) {
        report_file("le fichier XML", path, "XML mal formé, plusieurs éléments racines");
        return nullptr;
    }
    return xml.release();
}

// The node that `path` selects first, or an empty node. A path that is not valid XPath, or
// that does not give nodes, selects nothing.
static pugi::xpath_node find_node(const ZARN_Xml* xml, const char* path) {
    if (!xml || !path) return {};
    try {
        return xml->document.select_node(path);
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

// All the text inside `node`, in document order, walked without recursion so that a deeply
// nested document cannot exhaust the stack.
static void append_inner_text(pugi::xml_node node, std::string& out) {
    pugi::xml_node current = node.first_child();
    while (current) {
        const pugi::xml_node_type type = current.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) out += current.value();
        if ((type == pugi::node_element || type == pugi::node_document) && current.first_child()) {
            current = current.first_child();
            continue;
        }
        // Next node after `current` that is not inside it, without leaving `node`.
        while (current && current != node && !current.next_sibling()) current = current.parent();
        if (!current || current == node) break;
        current = current.next_sibling();
    }
}

static bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text of the node that `path` selects, with the white space at its ends removed;
// false if nothing is selected.
static bool node_text(const ZARN_Xml* xml, const char* path, std::string& text) {
    const pugi::xpath_node found = find_node(xml, path);
    if (!found) return false;
    text.clear();
    if (found.attribute()) {
        text = found.attribute().value();
    } else {
        const pugi::xml_node node = found.node();
        if (node.type() == pugi::node_element || node.type() == pugi::node_document) {
            append_inner_text(node, text);
        } else {
            text = node.value();
        }
    }
    size_t begin = 0, end = text.size();
    while (begin < end && is_xml_space(text[begin])) ++begin;
    while (end > begin && is_xml_space(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
    return true;
}

// A leading '+' is allowed before a number; from_chars itself takes only '-'.
static const char* skip_plus(const std::string& text) {
    const char* p = text.c_str();
    if (p[0] == '+' && p[1] != '-' && p[1] != '+') ++p;
    return p;
}

static bool parse_whole_int(const std::string& text, int& value) {
    const char* first = skip_plus(text);
    const char* last = text.c_str() + text.size();
    int parsed = 0;
    const std::from_chars_result r = std::from_chars(first, last, parsed);
    if (first == last || r.ec != std::errc() || r.ptr != last) return false;
    value = parsed;
    return true;
}

static bool parse_whole_double(const std::string& text, double& value) {
    const char* first = skip_plus(text);
    const char* last = text.c_str() + text.size();
    double parsed = 0;
    const std::from_chars_result r = platform::read_double(first, last, parsed);
    if (first == last || r.ec != std::errc() || r.ptr != last || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace zarn

extern "C" {

ZARN_Xml* ZARN_load_xml(const char* path) {
    return zarn::guarded(static_cast<ZARN_Xml*>(nullptr), [&] { return zarn::load_xml(path); });
}

char* ZARN_get_string_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path) {
    (void)reserved;
    if (zarn::rejected(zarn::Handle::xml, xml, "ZARN_get_string_value_from_xml")) return nullptr;
    return zarn::guarded(static_cast<char*>(nullptr), [&]() -> char* {
        std::string raw;
        if (!zarn::node_text(xml, path, raw)) return nullptr;
        // A file may declare UTF-8 and hold other bytes: what is returned is always UTF-8.
        const std::string text = zarn::sanitize_utf8(raw.c_str());
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
        return copy;
    });
}

int ZARN_get_integer_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path) {
    (void)reserved;
    if (zarn::rejected(zarn::Handle::xml, xml, "ZARN_get_integer_value_from_xml")) return 0;
    return zarn::guarded(0, [&] {
        std::string text;
        int value = 0;
        if (zarn::node_text(xml, path, text) && zarn::parse_whole_int(text, value)) return value;
        return 0;
    });
}

double ZARN_get_double_value_from_xml(ZARN_Xml* xml, void* reserved, const char* path) {
    (void)reserved;
    if (zarn::rejected(zarn::Handle::xml, xml, "ZARN_get_double_value_from_xml")) return 0.0;
    return zarn::guarded(0.0, [&] {
        std::string text;
        double value = 0.0;
        if (zarn::node_text(xml, path, text) && zarn::parse_whole_double(text, value)) {
            return value;
        }
        return 0.0;
    });
}

void ZARN_free_xml(ZARN_Xml* xml) {
    if (!zarn::usable(zarn::Handle::xml, xml, "ZARN_free_xml")) return;
    zarn::guarded([&] { delete xml; });
}

}  // extern "C"
