// Loads one file the way a program would, for the hostile-input table: the kind of load and
// its arguments come from the command line, and "null" or "loaded" is printed on standard
// output. Whatever the library says goes to standard error, which the table reads.
//
//   zarn_hostile_case image PATH
//   zarn_hostile_case font PATH SIZE
//   zarn_hostile_case sound PATH
//   zarn_hostile_case music PATH
//   zarn_hostile_case book FILE IMAGE_DIRECTORY SOUND_DIRECTORY
//   zarn_hostile_case xml PATH ELEMENT_PATH     (prints the element's text after the result)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <ZARN/ZARN_all.h>

static int usage() {
    std::fprintf(stderr, "usage: zarn_hostile_case image|font|sound|music|book|xml ARGUMENTS\n");
    return 2;
}

static int result(const void* handle) {
    std::printf("%s\n", handle ? "loaded" : "null");
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const char* kind = argv[1];
    if (std::strcmp(kind, "image") == 0) {
        ZARN_Image* image = ZARN_load_image(argv[2]);
        result(image);
        ZARN_free_image(image);
    } else if (std::strcmp(kind, "font") == 0 && argc == 4) {
        ZARN_Font* font = ZARN_load_font(argv[2], std::atoi(argv[3]));
        result(font);
        ZARN_free_font(font);
    } else if (std::strcmp(kind, "sound") == 0 || std::strcmp(kind, "music") == 0) {
        if (ZARN_init_audio() != 0) {
            std::printf("no audio\n");
            return 3;
        }
        if (kind[0] == 's') {
            ZARN_Sound* sound = ZARN_load_sound(argv[2]);
            result(sound);
            ZARN_free_sound(sound);
        } else {
            ZARN_Music* music = ZARN_load_music(argv[2]);
            result(music);
            ZARN_free_music(music);
        }
        ZARN_free_audio();
    } else if (std::strcmp(kind, "book") == 0 && argc == 5) {
        if (ZARN_init_audio() != 0) {
            std::printf("no audio\n");
            return 3;
        }
        ZARN_Animation_book* book = ZARN_load_animation_book(argv[2], argv[3], argv[4]);
        result(book);
        ZARN_free_animation_book(book);
        ZARN_free_audio();
    } else if (std::strcmp(kind, "xml") == 0 && argc == 4) {
        ZARN_Xml* xml = ZARN_load_xml(argv[2]);
        result(xml);
        char* text = ZARN_get_string_value_from_xml(xml, nullptr, argv[3]);
        if (text) std::printf("%s\n", text);
        std::free(text);
        ZARN_free_xml(xml);
    } else {
        return usage();
    }
    return 0;
}
