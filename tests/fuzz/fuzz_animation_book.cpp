// Fuzzes the animation-book loader: the input is the book's XML file. Its image directory
// holds two pictures (one in a subdirectory) and a link that leads out of it; its sound
// directory holds the examples' sound and a WAV of no channel, which the audio output, opened
// on SDL's dummy driver, loads. A book that loads has a few of its sequences looked up and played.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ZARN/ZARN_animation.h"
#include "ZARN/ZARN_audio.h"
#include "common.h"

namespace {
std::string images, sounds;

void copy(const std::string& from, const std::string& to) {
    std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/" + from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) abort();
    fuzz::write_file(to, bytes);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    images = fuzz::directory() + "/images";
    sounds = fuzz::directory() + "/sounds";
    std::filesystem::create_directories(images + "/walk");
    std::filesystem::create_directories(sounds);
    copy("data/images/creature.png", "images/creature.png");
    copy("tests/fixtures/images/indexed.png", "images/walk/left.png");
    copy("tests/fixtures/images/edge.png", "outside.png");
    copy("data/musics/walk.ogg", "sounds/walk.ogg");
    // 8 kHz, 16 bits, no channel: a header that once divided by zero
    const char no_channel[] =
        "RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x00\x00"
        "\x40\x1f\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00"
        "data\x08\x00\x00\x00";
    fuzz::write_file("sounds/no_channel.wav", std::string(no_channel, sizeof no_channel - 1) + std::string(8, '\0'));
    if (ZARN_init_audio() != 0) abort();
    if (symlink("../outside.png", (images + "/link.png").c_str()) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file = fuzz::write_file("book.xml", data, size);
    ZARN_Animation_book* book = ZARN_load_animation_book(file.c_str(), images.c_str(), sounds.c_str());
    if (!book) return 0;
    for (const char* name : {"walk", "still", "a"}) {
        ZARN_Animation_sequence* sequence = ZARN_get_animation_from_name(book, name);
        if (!sequence) continue;
        ZARN_Animation* animation = ZARN_create_animation(sequence);
        ZARN_play_animation(animation);
        for (int i = 0; i < 8; ++i) ZARN_update_animation(animation);
        ZARN_play_revert_animation(animation);
        for (int i = 0; i < 8; ++i) ZARN_update_animation(animation);
        ZARN_free_animation(animation);
    }
    ZARN_free_animation_book(book);
    return 0;
}
