// A small exercise's program, in the variants that the grading test needs, writing into
// ZARN_REPLAY_OUT what the library's replay writes there: the report (rapport.txt) with its
// checkpoints and last line, each checkpoint's image, and the last frame shown. It lets the
// grader's own rules (verdicts, run kinds, reports) be tested apart from the library.
// The variant is chosen at build time: EXERCISE_CORRECT, EXERCISE_COLOUR_OFF (the square
// three colour units off), EXERCISE_MOVED (drawn four pixels to the right), EXERCISE_SPACES
// (its output spaced otherwise), EXERCISE_CRASH (a null write after the first checkpoint),
// EXERCISE_ENDLESS (an endless loop after it).
#include "grade.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using zarn::grade::Image;

std::string out;
std::string report;

Image frame(int left, std::uint32_t colour) {
    Image image;
    image.width = 80;
    image.height = 60;
    image.pixels.assign(80 * 60, 0xFFFFFFFF);
    for (int y = 10; y < 40; ++y)
        for (int x = left; x < left + 30; ++x) image.pixels[std::size_t(y * 80 + x)] = colour;
    return image;
}

std::string hash(const Image& image) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : image.pixels) h = (h ^ p) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void checkpoint(const char* name, const Image& image, int ms) {
    std::string error;
    zarn::grade::save_png(out + "/" + name + ".png", image, error);
    report += std::string("checkpoint ") + name + " hachage=" + hash(image) + " virtuel_ms=" + std::to_string(ms) + "\n";
}

// The report as it stands, rewritten whole, so that a crash leaves what came before.
void write_report() {
    FILE* f = std::fopen((out + "/rapport.txt").c_str(), "w");
    std::fputs(report.c_str(), f);
    std::fclose(f);
}

void last_frame(const Image& image) {
    FILE* f = std::fopen((out + "/derniere-image.raw").c_str(), "wb");
    unsigned char head[16] = {'Z', 'A', 'R', 'N', 'I', 'M', 'G', '1', 80, 0, 0, 0, 60, 0, 0, 0};
    std::fwrite(head, 1, sizeof head, f);
    std::fwrite(image.pixels.data(), 4, image.pixels.size(), f);
    std::fclose(f);
}

}  // namespace

int main() {
    const char* dir = std::getenv("ZARN_REPLAY_OUT");
    if (!dir || !std::getenv("ZARN_REPLAY")) return 3;
    out = dir;
    int left = 20;
    std::uint32_t colour = 0xFF2040C0;
#ifdef EXERCISE_COLOUR_OFF
    colour = 0xFF2343C3;
#endif
#ifdef EXERCISE_MOVED
    left = 24;
#endif
    Image question = frame(left, colour);
    last_frame(question);
    checkpoint("question", question, 20);
    write_report();
#ifdef EXERCISE_CRASH
    *static_cast<volatile int*>(nullptr) = 1;
#endif
#ifdef EXERCISE_ENDLESS
    for (volatile unsigned i = 0;; i = i + 1) {
    }
#endif
#ifdef EXERCISE_SPACES
    std::printf("Réponse :   42\n\n");
#else
    std::printf("Réponse : 42\n");
#endif
    Image end = frame(left, 0xFF000000);
    last_frame(end);
    checkpoint("fin", end, 540);
    report += "fin : raison=fin-du-programme appels=12 images=2 écarts=0 virtuel_ms=540 réel_ms=3 verdict=identique\n";
    write_report();
    return 0;
}
