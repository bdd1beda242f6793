// TrueType fonts loaded from files, and texts drawn with them. A font owns only its SDL_ttf
// face. Once the library has stopped SDL_ttf on its way out of the program, a face can no
// longer be closed safely, so a font freed or drawn with after that is left alone (what the
// face still holds goes with the ending program).
#include <new>

#include "internal.h"

namespace zarn {

// Opens the face at `path`, telling a file that cannot be read from one that is no font.
static TTF_Font* open_face(const char* path, int size) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (!file) {
        report_file("la police", path, "fichier introuvable ou accès refusé");
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFontRW(file, 1, size);  // closes `file` in every case
    if (!face) report_file("la police", path, "contenu illisible : ce n'est pas une police TrueType");
    return face;
}

static ZARN_Font* load_font(const char* path, int size) {
    if (!path) {
        report_file("la police", nullptr, "aucun chemin donné");
        return nullptr;
    }
    if (size < 1) {
        report("police « %s » : taille %d invalide (au moins 1)", path, size);
        return nullptr;
    }
    if (!start_ttf()) {
        report("impossible de démarrer SDL_ttf pour la police « %s » : %s", path,
               TTF_GetError());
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
    return font;
}

// True while SDL_ttf runs, so the faces it opened are still alive.
static bool faces_alive() { return TTF_WasInit() > 0; }

static void draw_with_font(int x, int y, const char* text, ZARN_Font* font, ZARN_Color color) {
    if (!font || !font->font || !text || !*text || !has_window() || !faces_alive()) return;
    const Library& lib = library();
    draw_text_clipped(font->font, x, y, sanitize_utf8(text), color, 0, 0, lib.width, lib.height);
}

static void free_font(ZARN_Font* font) {
    if (!font) return;
    if (font->font && faces_alive()) {
        forget_font(font->font);  // a later face may get the same address
        TTF_CloseFont(font->font);
    }
    // Otherwise SDL_ttf was stopped: the program is ending, and the face goes with it.
    delete font;
}

}  // namespace zarn

extern "C" {

ZARN_Font* ZARN_load_font(const char* path, int size) {
    return zarn::guarded(static_cast<ZARN_Font*>(nullptr),
                         [&] { return zarn::load_font(path, size); });
}

void ZARN_draw_text_with_font(int x, int y, const char* text, ZARN_Font* font,
                              ZARN_Color color) {
    zarn::guarded([&] { zarn::draw_with_font(x, y, text, font, color); });
}

void ZARN_free_font(ZARN_Font* font) {
    zarn::guarded([&] { zarn::free_font(font); });
}

}  // extern "C"
