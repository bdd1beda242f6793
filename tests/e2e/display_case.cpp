// A program for the display tests, which does with windows what no example does. It uses the
// library as any program would; only its progress lines, on standard output, are for the test.
//
//   zarn_display_case cycles N    opens and frees N windows one after the other ("fenêtre 1"
//                                 once the first is shown), then opens the window
//                                 "display - cycles done", says "cycles terminés" and waits
//                                 until that window is closed (60 s at most)
//   zarn_display_case fonts LIMIT allows itself LIMIT open files, loads the font of the data
//                                 until one load fails, then opens a window
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <ZARN/ZARN_all.h>

static int usage() {
    std::fprintf(stderr, "usage: zarn_display_case cycles N | fonts LIMIT\n");
    return 2;
}

static void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

static int cycles(int count) {
    for (int i = 0; i < count; ++i) {
        ZARN_create_window("display - cycle", "cycle", 320, 200);
        ZARN_draw_filled_rectangle(0, 0, 320, 200, ZARN_rgba(0, 0, 255, 255));
        ZARN_actualise_window();
        if (i == 0) say("fenêtre 1");
        ZARN_free_window();
    }
    ZARN_create_window("display - cycles done", "done", 320, 200);
    ZARN_draw_filled_rectangle(0, 0, 320, 200, ZARN_rgba(0, 255, 0, 255));
    ZARN_actualise_window();
    say("cycles terminés");
    ZARN_wait_seconds(60);
    ZARN_free_window();
    return 0;
}

static int fonts(int limit) {
    rlimit files{rlim_t(limit), rlim_t(limit)};
    if (setrlimit(RLIMIT_NOFILE, &files) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    int loaded = 0;
    while (loaded < limit && ZARN_load_font("./data/font/Garuda-Oblique.ttf", 20)) ++loaded;
    std::printf("%d polices\n", loaded);
    std::fflush(stdout);
    ZARN_create_window("display - fonts", "fonts", 320, 200);
    say("fenêtre ouverte");
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) return usage();
    const int number = std::atoi(argv[2]);
    if (std::strcmp(argv[1], "cycles") == 0 && number > 0) return cycles(number);
    if (std::strcmp(argv[1], "fonts") == 0 && number > 0) return fonts(number);
    return usage();
}
