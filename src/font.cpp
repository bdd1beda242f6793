// TrueType fonts loaded from files, and texts drawn with them. A font owns its SDL_ttf face,
// which reads the font file through the descriptor opened at load time. Every open font is
// listed, so that the text shutdown can close the faces that SDL_ttf would otherwise leave
// behind; a font closed that way is dead (no face) and is only deleted when freed.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "internal.h"

namespace zarn {
namespace {

// A font file is read by pieces as glyphs are drawn; the largest fonts (CJK) hold some tens of
// MiB.
constexpr uint64_t kMaxFontFileBytes = uint64_t(64) << 20;
// Beyond this the glyphs of one line would need images of hundreds of MiB.
constexpr int kMaxFontSize = 1000;

// The fonts open now, in the order of their loading.
std::vector<ZARN_Font*>& open_fonts() {
    static std::vector<ZARN_Font*>* fonts = new std::vector<ZARN_Font*>();
    return *fonts;
}

void forget_open_font(ZARN_Font* font) {
    auto& fonts = open_fonts();
    for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (*it == font) {
            fonts.erase(it);
            return;
        }
}

// Whether the first bytes are those of a TrueType, OpenType or collection file.
bool looks_like_font(SDL_RWops* rw) {
    uint8_t b[4] = {};
    const size_t got = SDL_RWread(rw, b, 1, sizeof b);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (got < 4) return false;
    return std::memcmp(b, "\x00\x01\x00\x00", 4) == 0 || std::memcmp(b, "OTTO", 4) == 0 ||
           std::memcmp(b, "true", 4) == 0 || std::memcmp(b, "ttcf", 4) == 0 ||
           std::memcmp(b, "typ1", 4) == 0;
}

// Opens the face at `path`, telling a file that cannot be read from one that is no font.
TTF_Font* open_face(const char* path, int size) {
    std::string reason;
    const int fd = open_regular_file(path, kMaxFontFileBytes, nullptr, reason);
    if (fd < 0) {
        report_file("la police", path, reason.c_str());
        return nullptr;
    }
    SDL_RWops* file = rwops_from_descriptor(fd);
    if (!file) {
        report_file("la police", path, "mémoire insuffisante");
        return nullptr;
    }
    if (!looks_like_font(file)) {
        SDL_RWclose(file);
        report_file("la police", path, "ce n'est pas une police TrueType ni OpenType");
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFontRW(file, 1, size);  // closes `file` in every case
    if (!face)
        report_file("la police", path, "police TrueType endommagée (ses tables sont illisibles)");
    return face;
}

}  // namespace

void close_fonts() {
    auto& fonts = open_fonts();
    for (ZARN_Font* font : fonts) {
        if (font->font && TTF_WasInit()) {
            forget_font(font->font);
            TTF_CloseFont(font->font);
        }
        font->font = nullptr;  // dead: drawing with it does nothing, freeing it only deletes it
    }
    fonts.clear();
}

namespace {

ZARN_Font* load_font(const char* path, int size) {
    if (!path) {
        report_file("la police", nullptr, "aucun chemin donné");
        return nullptr;
    }
    if (size < 1 || size > kMaxFontSize) {
        report("police « %s » : taille %d invalide (de 1 à %d)", path, size, kMaxFontSize);
        return nullptr;
    }
    if (!start_ttf()) {
        report("impossible de démarrer le rendu des textes pour la police « %s »", path);
        return nullptr;
    }
    TTF_Font* face = open_face(path, size);
    if (!face) return nullptr;
    ZARN_Font* font = new (std::nothrow) ZARN_Font;
    if (!font) {
        TTF_CloseFont(face);
        report("police « %s » : mémoire insuffisante", path);
        return nullptr;
    }
    font->font = face;
    open_fonts().push_back(font);
    return font;
}

ZARN_Font* load_default_font(int size) {
    if (size < 1 || size > kMaxFontSize) {
        report("ZARN_load_default_font : taille %d invalide (de 1 à %d)", size, kMaxFontSize);
        return nullptr;
    }
    if (!start_ttf()) {
        report("ZARN_load_default_font : impossible de démarrer le rendu des textes (SDL : %s)", TTF_GetError());
        return nullptr;
    }
    TTF_Font* face = open_default_face(size);
    if (!face) {
        report("ZARN_load_default_font : impossible d'ouvrir la police par défaut (SDL : %s)", TTF_GetError());
        return nullptr;
    }
    ZARN_Font* font = new (std::nothrow) ZARN_Font;
    if (!font) {
        TTF_CloseFont(face);
        report("ZARN_load_default_font : mémoire insuffisante");
        return nullptr;
    }
    font->font = face;
    open_fonts().push_back(font);
    return font;
}

// True while SDL_ttf runs, so the faces it opened are still alive.
bool faces_alive() { return TTF_WasInit() > 0; }

void draw_with_font(int x, int y, const char* text, ZARN_Font* font, ZARN_Color color) {
    if (!has_window()) return warn_no_window("ZARN_draw_text_with_font", "ne dessine rien");
    if (!font || !font->font || !text || !*text || !faces_alive()) return;
    draw_text_line(font->font, x, y, text, color);
}

void free_font(ZARN_Font* font) {
    if (!font) return;
    forget_open_font(font);
    if (font->font && faces_alive()) {
        forget_font(font->font);  // a later face may get the same address
        TTF_CloseFont(font->font);
    }
    // A dead font's face was closed by the text shutdown already.
    delete font;
}

}  // namespace
}  // namespace zarn

extern "C" {

ZARN_Font* ZARN_load_font(const char* path, int size) {
    return zarn::guarded(static_cast<ZARN_Font*>(nullptr),
                         [&] { return zarn::load_font(path, size); });
}

void ZARN_draw_text_with_font(int x, int y, const char* text, ZARN_Font* font,
                              ZARN_Color color) {
    if (zarn::rejected(zarn::Handle::font, font, "ZARN_draw_text_with_font")) return;
    zarn::guarded([&] { zarn::draw_with_font(x, y, text, font, color); });
}

ZARN_Font* ZARN_load_default_font(int size) {
    return zarn::guarded(static_cast<ZARN_Font*>(nullptr), [&] { return zarn::load_default_font(size); });
}

void ZARN_free_font(ZARN_Font* font) {
    if (!zarn::usable(zarn::Handle::font, font, "ZARN_free_font")) return;
    zarn::guarded([&] { zarn::free_font(font); });
}

}  // extern "C"
