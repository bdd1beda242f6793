// Handles used after their free, freed twice, of another type or never given by the library:
// each such call writes one French line naming the call and the mistake, and does nothing.
// Also who owns what among sequences, animations and books, the bounds of a sequence, and the
// memory that creating and freeing handles without end keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "internal.h"

namespace {

// Handles of nine types are made, used, freed and then misused, and the checks compare standard
// error and the canvas with what the library should say and draw. A table of Kind entries hides
// the types behind void pointers, so that one loop can put them all through the same steps. The
// fixture opens a window and audio and loads one source image, from which small red squares are
// cut as cheap new handles. Mistakes are remembered for the whole process and a repeated one is
// silent, so the order of the calls matters within a test, and the test that uses up the message
// bound comes last.
constexpr int kWidth = 32, kHeight = 32;
const ZARN_Color kRed = 0xffff0000u;
const ZARN_Color kBlack = 0xff000000u;

// Rows follow one another in the canvas: with a width of 32, pixel(3, 3) reads index 99. The
// coordinates are not checked, so callers must stay inside the window.
uint32_t pixel(int x, int y) {
    const zarn::Library& lib = zarn::library();
    return lib.canvas.pixels()[size_t(y) * size_t(lib.canvas.width()) + size_t(x)];
}

// What `body` writes on standard error.
std::string stderr_of(const std::function<void()>& body) {
    // GoogleTest allows one capture of standard error at a time, so a body must not call stderr_of
    // itself.
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

// `said` is one line of the library, valid UTF-8, that holds each of `parts`.
void expect_one_line(const std::string& said, std::vector<std::string> parts) {
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    EXPECT_EQ(said.rfind("ZARN : ", 0), 0u) << said;
    // The escaping returns its input unchanged only if it was valid, which catches a message cut
    // in the middle of an accented letter.
    EXPECT_EQ(zarn::escape_invalid_utf8(said.data(), said.size()), said) << "not UTF-8: " << said;
    for (const std::string& part : parts) EXPECT_NE(said.find(part), std::string::npos) << part << " | " << said;
}

class Handles : public testing::Test {
  public:
    // A failed ASSERT here skips the test body, but TearDown still runs; source is then null,
    // which ZARN_free_image accepts in silence.
    void SetUp() override {
        ZARN_create_window("handles", "handles", kWidth, kHeight);
        ASSERT_EQ(ZARN_init_audio(), 0);
        source = ZARN_load_image("./data/images/creature.png");
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override {
        ZARN_free_image(source);
        ZARN_free_audio();
        ZARN_free_window();
    }
    // A new red square image of 4 x 4 pixels.
    ZARN_Image* red_square() {
        // The copy is a handle of its own, which the caller must free. Its pixels are overwritten
        // directly, so what the source picture shows does not matter. Null is passed on if the
        // copy fails.
        ZARN_Image* image = ZARN_copy_partial_image(source, 0, 0, 4, 4);
        if (image) std::fill(image->pixels.begin(), image->pixels.end(), kRed);
        return image;
    }
    ZARN_Image* source = nullptr;
};

// One type of handle: how to make one, a call that uses it, and its free.
struct Kind {
    const char* name;
    // Gets the fixture because the image entry cuts its square from the fixture's source; the
    // other entries ignore it.
    std::function<void*(Handles&)> make;
    const char* use_call;  // null: the free is the only call that takes it
    // Empty when use_call is null, so test it before calling: an empty std::function throws.
    std::function<void(void*)> use;
    const char* free_call;
    std::function<void(void*)> release;
    const char* freed;     // the mistake of a freed handle
    const char* not_ours;  // the mistake of a pointer that is no handle of this type
};

const char* const kBook = "./data/configuration_files/animation_book.xml";

// Each lambda must cast the void pointer back to the very type its make returned. The use calls
// are chosen to write nothing on a live handle, since the tests compare their output with an empty
// text.
std::vector<Kind> kinds() {
    return {
        {"image", [](Handles& t) -> void* { return t.red_square(); },
         "ZARN_draw_image", [](void* h) { ZARN_draw_image(static_cast<ZARN_Image*>(h), 0, 0); },
         "ZARN_free_image", [](void* h) { ZARN_free_image(static_cast<ZARN_Image*>(h)); },
         "cette image a déjà été libérée", "ce n'est pas une image de la bibliothèque"},
        {"font", [](Handles&) -> void* { return ZARN_load_font("./data/font/Garuda-Oblique.ttf", 12); },
         "ZARN_draw_text_with_font",
         [](void* h) { ZARN_draw_text_with_font(0, 0, "é", static_cast<ZARN_Font*>(h), kRed); },
         "ZARN_free_font", [](void* h) { ZARN_free_font(static_cast<ZARN_Font*>(h)); },
         "cette police a déjà été libérée", "ce n'est pas une police de la bibliothèque"},
        {"sound", [](Handles&) -> void* { return ZARN_load_sound("./data/musics/walk.ogg"); },
         "ZARN_play_sound", [](void* h) { ZARN_play_sound(static_cast<ZARN_Sound*>(h), 0.0f); },
         "ZARN_free_sound", [](void* h) { ZARN_free_sound(static_cast<ZARN_Sound*>(h)); },
         "ce son a déjà été libéré", "ce n'est pas un son de la bibliothèque"},
        {"music", [](Handles&) -> void* { return ZARN_load_music("./data/musics/fugue.ogg"); },
         "ZARN_play_music",
         [](void* h) {
             // Played at volume 0 and stopped at once, so that the music is not playing when the
             // test frees it. With a freed handle, the stop must add no line to the one from the
             // play call.
             ZARN_play_music(static_cast<ZARN_Music*>(h), 0.0f, 1);
             ZARN_stop_music();
         },
         "ZARN_free_music", [](void* h) { ZARN_free_music(static_cast<ZARN_Music*>(h)); },
         "cette musique a déjà été libérée", "ce n'est pas une musique de la bibliothèque"},
        {"xml", [](Handles&) -> void* { return ZARN_load_xml("./data/configuration_files/informations.xml"); },
         "ZARN_get_string_value_from_xml",
         [](void* h) {
             char* text = ZARN_get_string_value_from_xml(static_cast<ZARN_Xml*>(h), nullptr,
                                                         "/informations/nom_programme");
             // The caller owns the returned text. For a freed document it is null, which free
             // ignores.
             free(text);
         },
         "ZARN_free_xml", [](void* h) { ZARN_free_xml(static_cast<ZARN_Xml*>(h)); },
         "ce document XML a déjà été libéré", "ce n'est pas un document XML de la bibliothèque"},
        {"animation", [](Handles&) -> void* { return ZARN_create_animation(nullptr); },
         "ZARN_update_animation", [](void* h) { ZARN_update_animation(static_cast<ZARN_Animation*>(h)); },
         "ZARN_free_animation", [](void* h) { ZARN_free_animation(static_cast<ZARN_Animation*>(h)); },
         "cette animation a déjà été libérée", "ce n'est pas une animation de la bibliothèque"},
        {"sequence", [](Handles&) -> void* { return ZARN_create_animation_sequence(1, 1, 0); },
         "ZARN_add_frame_in_animation_sequence",
         [](void* h) {
             // Null arrays add a frame with nothing in it, so this entry needs no image or sound.
             ZARN_add_frame_in_animation_sequence(nullptr, nullptr, 1, static_cast<ZARN_Animation_sequence*>(h));
         },
         "ZARN_free_animation_sequence",
         [](void* h) { ZARN_free_animation_sequence(static_cast<ZARN_Animation_sequence*>(h)); },
         "cette séquence d'animation a déjà été libérée",
         "ce n'est pas une séquence d'animation de la bibliothèque"},
        {"book", [](Handles&) -> void* { return ZARN_load_animation_book(kBook, "./data/images", "./data/musics"); },
         "ZARN_get_animation_from_name",
         [](void* h) { ZARN_get_animation_from_name(static_cast<ZARN_Animation_book*>(h), "walk"); },
         "ZARN_free_animation_book", [](void* h) { ZARN_free_animation_book(static_cast<ZARN_Animation_book*>(h)); },
         "ce livre d'animations a déjà été libéré", "ce n'est pas un livre d'animations de la bibliothèque"},
        {"prompt",
         [](Handles&) -> void* { return ZARN_create_prompt(0, 0, 30, 20, kRed, kRed, kBlack, "?"); },
         nullptr, nullptr,
         "ZARN_free_prompt", [](void* h) { ZARN_free_prompt(static_cast<ZARN_Prompt*>(h)); },
         "cette zone de saisie a déjà été libérée", "ce n'est pas une zone de saisie de la bibliothèque"},
    };
}

// The steps depend on each other: the use and the free of a live handle must be silent, then the
// first use after the free writes a line, the second writes none, and a second free writes its
// own.
TEST_F(Handles, EveryTypeTellsAFreedHandleFromANewOneAndDoesNothingWithIt) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        void* handle = kind.make(*this);
        ASSERT_NE(handle, nullptr);
        if (kind.use) {
            EXPECT_EQ(stderr_of([&] { kind.use(handle); }), "");
        }
        EXPECT_EQ(stderr_of([&] { kind.release(handle); }), "");

        if (kind.use) {
            expect_one_line(stderr_of([&] { kind.use(handle); }), {kind.use_call, kind.freed});
            // said once: a loop that repeats the mistake does not fill the terminal
            EXPECT_EQ(stderr_of([&] { kind.use(handle); }), "");
        }
        // The earlier line about the use does not silence this one: mistakes are told apart by
        // call as well as by handle.
        expect_one_line(stderr_of([&] { kind.release(handle); }), {kind.free_call, kind.freed});

        // a handle made afterwards is a new one, which works, while the old one stays freed
        void* again = kind.make(*this);
        ASSERT_NE(again, nullptr);
        // The freed address is held back for a while, so a new handle cannot take it yet and make
        // the old pointer look alive again.
        EXPECT_NE(again, handle);
        if (kind.use) {
            EXPECT_EQ(stderr_of([&] { kind.use(again); }), "");
        }
        EXPECT_EQ(stderr_of([&] { kind.release(again); }), "");
    }
}

// The library has to decide from the address alone, by looking it up among those it gave out.
// Reading a type mark through the pointer would crash on the first address tried here.
TEST_F(Handles, APointerThatIsNoHandleOfTheTypeIsRefusedWithoutBeingRead) {
    ZARN_Image* image = red_square();
    std::vector<Kind> all = kinds();
    for (const Kind& kind : all) {
        SCOPED_TRACE(kind.name);
        // never mapped: reading through it would crash
        void* garbage = reinterpret_cast<void*>(uintptr_t(0x40) + uintptr_t(&kind - all.data()) * 16);
        // The addresses run from 0x40 for the image entry to 0xC0 for the prompt, 16 bytes apart.
        expect_one_line(stderr_of([&] { kind.release(garbage); }), {kind.free_call, kind.not_ours});
        // the middle of a live handle of another type
        void* inside = reinterpret_cast<char*>(image) + 8;
        // Only the exact address given out counts as a handle, so 8 bytes into a live image is
        // refused even by ZARN_free_image.
        expect_one_line(stderr_of([&] { kind.release(inside); }), {kind.free_call, kind.not_ours});
    }
    // a live handle of another type is named
    ZARN_Font* font = ZARN_load_font("./data/font/Garuda-Oblique.ttf", 12);
    ASSERT_NE(font, nullptr);
    expect_one_line(stderr_of([&] { ZARN_draw_image(reinterpret_cast<ZARN_Image*>(font), 0, 0); }),
                    {"ZARN_draw_image", "ce n'est pas une image mais une police"});
    ZARN_free_font(font);
    // The address keeps its type after the free, so the message can still say that it was a font.
    expect_one_line(stderr_of([&] { ZARN_free_image(reinterpret_cast<ZARN_Image*>(font)); }),
                    {"ZARN_free_image", "mais une police déjà libérée"});
    // null stays a handle that every call takes in silence
    EXPECT_EQ(stderr_of([&] {
                  for (const Kind& kind : all) {
                      if (kind.use) kind.use(nullptr);
                      kind.release(nullptr);
                  }
              }),
              "");
    ZARN_free_image(image);
}

TEST_F(Handles, EveryImageCallOnAFreedImageDoesNothingAndReturnsItsFailedValue) {
    ZARN_Image* image = red_square();
    ZARN_free_image(image);
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    // No size or colour value is negative, so a -1 that survives shows that the call left its
    // output alone.
    int width = -1, height = -1, red = -1, green = -1, blue = -1, alpha = -1;
    ZARN_Image* copy = nullptr;
    const std::string said = stderr_of([&] {
        ZARN_draw_image(image, 0, 0);
        ZARN_get_image_size(image, &width, &height);
        ZARN_get_pixel_on_image(image, 0, 0, &red, &green, &blue, &alpha);
        ZARN_set_alpha_on_image(10, image);
        ZARN_resize_image_with_proportions(image, 2, 2);
        copy = ZARN_copy_partial_image(image, 0, 0, 2, 2);
    });
    // The window was painted black just before, so a red pixel here would mean that the freed
    // image had been drawn.
    EXPECT_EQ(pixel(0, 0), kBlack);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(std::vector<int>({width, height, red, green, blue, alpha}), std::vector<int>(6, -1));
    // Six calls on the same freed image give six lines, one for each call name.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
    for (const char* call : {"ZARN_draw_image", "ZARN_get_image_size", "ZARN_get_pixel_on_image",
                             "ZARN_set_alpha_on_image", "ZARN_resize_image_with_proportions",
                             "ZARN_copy_partial_image"})
        EXPECT_NE(said.find(std::string("ZARN : ") + call + " : cette image a déjà été libérée, l'appel ne fait rien\n"),
                  std::string::npos)
            << call << " | " << said;

    // the XML getters give their failed values
    ZARN_Xml* xml = ZARN_load_xml("./data/configuration_files/informations.xml");
    ASSERT_NE(xml, nullptr);
    ZARN_free_xml(xml);
    // The text is thrown away: the capture only keeps the expected messages out of the test's
    // output. The EXPECT checks inside still count.
    stderr_of([&] {
        EXPECT_EQ(ZARN_get_integer_value_from_xml(xml, nullptr, "/informations/annee"), 0);
        EXPECT_EQ(ZARN_get_double_value_from_xml(xml, nullptr, "/informations/reel_prefere"), 0.0);
        EXPECT_EQ(ZARN_get_string_value_from_xml(xml, nullptr, "/informations/nom_programme"), nullptr);
    });
}

// Frees and makes red squares until the first address comes back, which must happen neither too
// early nor never.
TEST_F(Handles, AFreedAddressIsGivenAgainOnlyToTheSameTypeAfterTheQuarantine) {
    ZARN_Image* first = red_square();
    ZARN_free_image(first);
    // other types never get it
    ZARN_Animation* animation = ZARN_create_animation(nullptr);
    EXPECT_NE(static_cast<void*>(animation), static_cast<void*>(first));
    ZARN_free_animation(animation);
    size_t made = 0;
    ZARN_Image* image = nullptr;
    // The bound turns memory that never comes back into a failure instead of an endless loop.
    while (made < 4 * zarn::kHandleQuarantine) {
        image = red_square();
        ASSERT_NE(image, nullptr);
        ++made;
        // Leaves before the free, so that the image at the reused address is still alive for the
        // checks below.
        if (image == first) break;
        ZARN_free_image(image);
    }
    ASSERT_EQ(image, first) << "the freed memory never came back: the registry grows without bound";
    // More handles than the quarantine holds had to be made before the address was given again, so
    // a stale pointer is recognised at least that long.
    EXPECT_GT(made, zarn::kHandleQuarantine);
    // the new image at that address is a live one like any other
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    EXPECT_EQ(stderr_of([&] { ZARN_draw_image(image, 0, 0); }), "");
    EXPECT_EQ(pixel(3, 3), kRed);
    EXPECT_EQ(stderr_of([&] { ZARN_free_image(image); }), "");
    // Reuse starts a new life for the address: once freed again, it is reported like any freed
    // handle.
    expect_one_line(stderr_of([&] { ZARN_free_image(image); }), {"ZARN_free_image", "déjà été libérée"});
}

// Compares two equal rounds of work. The first may grow the memory while the quarantines fill; the
// second must find all it needs in what was already there.
TEST_F(Handles, CreatingAndFreeingWithoutEndKeepsTheMemoryBounded) {
    auto churn = [&](size_t count) {
        for (size_t i = 0; i < count; ++i) {
            ZARN_free_image(red_square());
            ZARN_free_animation(ZARN_create_animation(nullptr));
        }
    };
    // Twice the quarantine, for both types, so that addresses are already being reused when the
    // first measure is taken.
    churn(2 * zarn::kHandleQuarantine);  // fills the quarantines
    const size_t held = zarn::handle_memory_held();
    const size_t known = zarn::handle_addresses_known();
    churn(2 * zarn::kHandleQuarantine);
    // The margins of 4096 bytes and 16 addresses absorb small variations. They are meant to be far
    // below what a second round would add if nothing were reused.
    EXPECT_LE(zarn::handle_memory_held(), held + 4096);
    EXPECT_LE(zarn::handle_addresses_known(), known + 16);
}

// ------------------------------------------------------------------ who owns what

TEST_F(Handles, ABooksSequenceIsFreedOnlyWithItsBookAndOutlivingAnimationsGoQuiet) {
    ZARN_Animation_book* book = ZARN_load_animation_book(kBook, "./data/images", "./data/musics");
    ASSERT_NE(book, nullptr);
    ZARN_Animation_sequence* walk = ZARN_get_animation_from_name(book, "walk");
    ASSERT_NE(walk, nullptr);
    // The sequence returned by the book is borrowed: freeing it is refused with a line, and it
    // stays usable, as the drawing below shows.
    expect_one_line(stderr_of([&] { ZARN_free_animation_sequence(walk); }),
                    {"ZARN_free_animation_sequence", "appartient à un livre d'animations"});
    ZARN_Animation* animation = ZARN_create_animation(walk);
    ZARN_play_animation(animation);
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    ZARN_draw_animation(animation, 0, 0, 0);
    // Reads the canvas anew at each call, so the window must be painted black before each drawing
    // that it judges.
    const auto drawn = [] {
        const std::vector<uint32_t>& p = zarn::library().canvas.pixels();
        return std::any_of(p.begin(), p.end(), [](uint32_t c) { return c != kBlack; });
    };
    EXPECT_TRUE(drawn()) << "the sequence was freed all the same";

    // the book freed before the animation: one line, then the animation does nothing
    expect_one_line(stderr_of([&] { ZARN_free_animation_book(book); }),
                    {"ZARN_free_animation_book", "1 animation(s)", "libérez les animations avant leur livre"});
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    // The free of the book has already told of the animation it leaves behind, so updating,
    // drawing and freeing that animation add nothing.
    EXPECT_EQ(stderr_of([&] {
                  ZARN_update_animation(animation);
                  ZARN_draw_animation(animation, 0, 0, 0);
                  ZARN_free_animation(animation);
              }),
              "");
    EXPECT_FALSE(drawn());
    // the book's sequences went with it
    expect_one_line(stderr_of([&] { EXPECT_EQ(ZARN_create_animation(walk), nullptr); }),
                    {"ZARN_create_animation", "cette séquence d'animation a déjà été libérée"});
}

// Freeing a sequence cuts it off from the animations that play it. They stay valid handles, which
// draw nothing and must still be freed.
TEST_F(Handles, ASequenceFreedBeforeItsAnimationsSaysSoOnce) {
    ZARN_Image* image = red_square();
    ZARN_Animation_sequence* sequence = ZARN_create_animation_sequence(1, 1, 0);
    ZARN_add_frame_in_animation_sequence(&image, nullptr, 1, sequence);
    ZARN_Animation* one = ZARN_create_animation(sequence);
    ZARN_Animation* two = ZARN_create_animation(sequence);
    expect_one_line(stderr_of([&] { ZARN_free_animation_sequence(sequence); }),
                    {"ZARN_free_animation_sequence", "2 animation(s)", "avant leur séquence"});
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    EXPECT_EQ(stderr_of([&] {
                  ZARN_draw_animation(one, 0, 0, 0);
                  ZARN_free_animation(one);
                  ZARN_free_animation(two);
              }),
              "");
    // The image is still alive here, so the black pixel comes from the lost sequence and not from
    // a missing picture.
    EXPECT_EQ(pixel(0, 0), kBlack);
    // A sequence does not own its images: freeing it left this one for the test to free.
    ZARN_free_image(image);
}

// Both frames share one image and one sound, and both are freed while the sequence still points to
// them. The animation must notice this without reading them and go on with an empty layer and a
// silent channel.
TEST_F(Handles, ImagesAndSoundsFreedBeforeTheirSequenceAreLeftOutWithOneLine) {
    ZARN_Image* image = red_square();
    ZARN_Sound* sound = ZARN_load_sound("./data/musics/walk.ogg");
    ASSERT_NE(sound, nullptr);
    ZARN_Animation_sequence* sequence = ZARN_create_animation_sequence(2, 1, 1);
    ZARN_add_frame_in_animation_sequence(&image, &sound, 1, sequence);
    ZARN_add_frame_in_animation_sequence(&image, &sound, 1, sequence);
    ZARN_Animation* animation = ZARN_create_animation(sequence);
    ZARN_play_animation(animation);
    // Channel 0 is turned on so that the update has a sound to start; that is where the freed
    // sound is found out.
    ZARN_turn_on_sound_on_animation(animation, 0);
    ZARN_free_image(image);
    ZARN_free_sound(sound);

    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    expect_one_line(stderr_of([&] { ZARN_draw_animation(animation, 0, 0, 0); }),
                    {"ZARN_draw_animation", "l'image d'une étape de la séquence a déjà été libérée"});
    EXPECT_EQ(pixel(0, 0), kBlack);
    expect_one_line(stderr_of([&] { ZARN_update_animation(animation); }),
                    {"ZARN_update_animation", "le son d'une étape de la séquence a déjà été libéré"});
    // Four more rounds pass over both frames, whose image and sound are missing, without repeating
    // either message.
    EXPECT_EQ(stderr_of([&] {
                  for (int i = 0; i < 4; ++i) {
                      ZARN_update_animation(animation);
                      ZARN_draw_animation(animation, 0, 0, 0);
                  }
              }),
              "");

    // a freed image or sound given for a new frame leaves its layer or channel empty
    const std::string said =
        stderr_of([&] { ZARN_add_frame_in_animation_sequence(&image, &sound, 1, sequence); });
    // One line for the image and one for the sound: the first mistake does not stop the call from
    // looking at the second.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("ZARN_add_frame_in_animation_sequence : cette image a déjà été libérée"), std::string::npos)
        << said;
    EXPECT_NE(said.find("ZARN_add_frame_in_animation_sequence : ce son a déjà été libéré"), std::string::npos) << said;
    // The animation goes before its sequence; the other order would write the line about
    // animations left behind.
    ZARN_free_animation(animation);
    ZARN_free_animation_sequence(sequence);
}

// ------------------------------------------------------------------ bounds of a sequence

TEST_F(Handles, ASequenceBeyondTheBoundsOfABookIsRefusedBeforeAnythingIsAllocated) {
    struct Case {
        int frames, layers, channels;
        const char* cause;
    };
    // Layers must be from 1 to 64, channels from 0 to 64, and the number of frames must not be
    // negative. The values lie just outside, such as 65 and 0 layers, or far outside, where
    // multiplying INT_MAX by INT_MAX would overflow an int.
    const Case refused[] = {
        {6, INT_MAX, INT_MAX, "2147483647 couches demandées (il en faut de 1 à 64)"},
        {6, 65, 1, "65 couches demandées"},
        {6, 0, 1, "0 couches demandées"},
        {6, -1, 1, "-1 couches demandées"},
        {6, 1, INT_MAX, "2147483647 canaux de son demandés (il en faut de 0 à 64)"},
        {6, 1, -5, "-5 canaux de son demandés"},
        {-2, 1, 1, "-2 étapes prévues"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.cause);
        ZARN_Animation_sequence* sequence = nullptr;
        expect_one_line(stderr_of([&] { sequence = ZARN_create_animation_sequence(c.frames, c.layers, c.channels); }),
                        {"ZARN_create_animation_sequence : séquence refusée", c.cause});
        EXPECT_EQ(sequence, nullptr);
    }
    // the largest sequence takes frames of all its layers and channels
    ZARN_Image* image = red_square();
    // Only the last of the 64 layers has an image, so the red pixel drawn from layer 63 shows that
    // the whole array was taken in, up to its last entry.
    std::vector<ZARN_Image*> images(64, nullptr);
    images[63] = image;
    std::vector<ZARN_Sound*> sounds(64, nullptr);
    // INT_MAX frames are accepted although a sequence stops at 100000: the number given here is a
    // forecast, not a promise of room.
    ZARN_Animation_sequence* largest = ZARN_create_animation_sequence(INT_MAX, 64, 64);
    ASSERT_NE(largest, nullptr);
    ZARN_add_frame_in_animation_sequence(images.data(), sounds.data(), 1, largest);
    ZARN_Animation* animation = ZARN_create_animation(largest);
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    ZARN_draw_animation(animation, 63, 0, 0);
    EXPECT_EQ(pixel(0, 0), kRed);
    ZARN_free_animation(animation);
    ZARN_free_animation_sequence(largest);
    ZARN_free_image(image);
}

TEST_F(Handles, ASequenceTakesAsManyFramesAsABookAndRefusesMoreWithOneLine) {
    ZARN_Animation_sequence* sequence = ZARN_create_animation_sequence(0, 1, 0);
    const std::string said = stderr_of([&] {
        // The last two of these 100002 calls are refused, but they make the same mistake on the
        // same sequence, so one line is written.
        for (int i = 0; i < 100002; ++i) ZARN_add_frame_in_animation_sequence(nullptr, nullptr, 1, sequence);
    });
    expect_one_line(said, {"ZARN_add_frame_in_animation_sequence", "la séquence a déjà 100000 étapes"});
    // the frames kept are 100000: a played animation comes back to its first one after them
    ZARN_Image* image = red_square();
    ZARN_Animation_sequence* counted = ZARN_create_animation_sequence(0, 1, 0);
    stderr_of([&] {
        // Only the first frame has an image. With 100001 empty ones after it, the sequence is
        // again offered two frames too many.
        ZARN_add_frame_in_animation_sequence(&image, nullptr, 1, counted);
        for (int i = 1; i < 100002; ++i) ZARN_add_frame_in_animation_sequence(nullptr, nullptr, 1, counted);
    });
    ZARN_Animation* animation = ZARN_create_animation(counted);
    ZARN_play_animation(animation);
    // Each frame lasts one update, so 100000 updates lead from the first frame back to it. Had one
    // more frame been kept, the animation would stand on an empty one and the pixel would be
    // black.
    for (int i = 0; i < 100000; ++i) ZARN_update_animation(animation);
    zarn::fill_rectangle(0, 0, kWidth, kHeight, kBlack);
    ZARN_draw_animation(animation, 0, 0, 0);
    EXPECT_EQ(pixel(0, 0), kRed);
    ZARN_free_animation(animation);
    ZARN_free_animation_sequence(counted);
    ZARN_free_animation_sequence(sequence);
    ZARN_free_image(image);
}

// Last in this file, since it silences what follows: once the mistakes written reach their bound, the library stops writing
// them, so that neither the terminal nor the memory of a program that repeats new mistakes
// grows without end.
TEST_F(Handles, MistakesAreWrittenUpToABoundThenOneLineSaysTheRestAreNot) {
    std::string said = stderr_of([] {
        // Shifting by 12 gives 5000 different addresses, from 0x1000 upwards. Each is a new
        // mistake, so the rule that silences repeats does not apply and only the bound can stop
        // the lines.
        for (uintptr_t i = 1; i <= 5000; ++i) ZARN_draw_image(reinterpret_cast<ZARN_Image*>(i << 12), 0, 0);
    });
    const long lines = std::count(said.begin(), said.end(), '\n');
    EXPECT_GT(lines, 100);
    // Room for 4096 mistakes and the closing line. The number is not exact because the tests that
    // ran before in the same process have used up part of the bound.
    EXPECT_LE(lines, 4097);
    // Starts before the final newline and searches backwards, to find where the last line begins.
    const size_t last = said.rfind("ZARN : ", said.size() - 2);
    ASSERT_NE(last, std::string::npos);
    expect_one_line(said.substr(last), {"mauvais usages d'objets de la bibliothèque déjà signalés"});
    // An address not tried before, which would have earned a line of its own below the bound.
    EXPECT_EQ(stderr_of([] { ZARN_free_image(reinterpret_cast<ZARN_Image*>(uintptr_t(7) << 40)); }), "");
}

}  // namespace
