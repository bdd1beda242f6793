// The scenario language: its parser on written scenarios, good and faulty, the rule by which
// `type` types each character, and hostile texts (too big, too many lines, huge numbers,
// invalid UTF-8), all without SDL.
#include <gtest/gtest.h>

#include <string>

#include "ZARN/ZARN_keyboard.h"
#include "ZARN/ZARN_mouse.h"
#include "scenario_parse.h"

namespace {

namespace sc = zarn::scenario;
using sc::StepKind;

// The scenario of the teacher's guide, every step of the language once.
const char kFull[] =
    "ZARN-SCENARIO 1\n"
    "seed 7                       # graine\n"
    "date 2024-03-18 09:59:58\n"
    "pointer 320 240\n"
    "gap 20\n"
    "grace 10000\n"
    "idle-timeout 1000\n"
    "limit 120000\n"
    "---\n"
    "idle\n"
    "checkpoint question\n"
    "type \"Zoé \\\"\\\\ \\xC3\\xA9#\"   # a quoted # is text\n"
    "key Return\n"
    "\n"
    "press LShift\n"
    "release lshift\n"
    "click 200 220 left\n"
    "click 1 2\n"
    "move 5 6\n"
    "after 500\n"
    "at 1500\n"
    "close\r\n"
    "checkpoint fin_2-b threshold=0.25 weight=3 mask=1,2,30,40 mask=0,0,5,5\n";

TEST(ScenarioParse, ReadsEveryHeaderKeyAndStep) {
    sc::Scenario s;
    std::string error;
    ASSERT_TRUE(sc::parse(kFull, s, error)) << error;
    EXPECT_EQ(s.header.seed, 7u);
    EXPECT_EQ(s.header.date.year, 2024);
    EXPECT_EQ(s.header.date.month, 3);
    EXPECT_EQ(s.header.date.day, 18);
    EXPECT_EQ(s.header.date.hours, 9);
    EXPECT_EQ(s.header.date.seconds, 58);
    EXPECT_EQ(s.header.pointer_x, 320);
    EXPECT_EQ(s.header.pointer_y, 240);
    EXPECT_EQ(s.header.idle_timeout_ms, 1000u);
    EXPECT_EQ(s.header.limit_ms, 120000u);

    struct Want {
        StepKind kind;
        int line;
        const char* text;
        int key, x, y, button;
        uint64_t ms;
    };
    const Want want[] = {
        {StepKind::IDLE, 10, "", 0, 0, 0, 0, 0},
        {StepKind::CHECKPOINT, 11, "question", 0, 0, 0, 0, 0},
        {StepKind::TYPE, 12, "Zoé \"\\ é#", 0, 0, 0, 0, 0},
        {StepKind::KEY, 13, "", ZARN_KEYBOARD_RETURN, 0, 0, 0, 0},
        {StepKind::PRESS, 15, "", ZARN_KEYBOARD_LSHIFT, 0, 0, 0, 0},
        {StepKind::RELEASE, 16, "", ZARN_KEYBOARD_LSHIFT, 0, 0, 0, 0},
        {StepKind::CLICK, 17, "", 0, 200, 220, ZARN_BUTTON_LEFT, 0},
        {StepKind::CLICK, 18, "", 0, 1, 2, ZARN_BUTTON_LEFT, 0},
        {StepKind::MOVE, 19, "", 0, 5, 6, 0, 0},
        {StepKind::AFTER, 20, "", 0, 0, 0, 0, 500},
        {StepKind::AT, 21, "", 0, 0, 0, 0, 1500},
        {StepKind::CLOSE, 22, "", 0, 0, 0, 0, 0},
        {StepKind::CHECKPOINT, 23, "fin_2-b", 0, 0, 0, 0, 0},
    };
    ASSERT_EQ(s.steps.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const sc::Step& step = s.steps[i];
        EXPECT_EQ(step.kind, want[i].kind);
        EXPECT_EQ(step.line, want[i].line);
        EXPECT_EQ(step.text, want[i].text);
        EXPECT_EQ(step.key, want[i].key);
        EXPECT_EQ(step.x, want[i].x);
        EXPECT_EQ(step.y, want[i].y);
        EXPECT_EQ(step.button, want[i].button);
        EXPECT_EQ(step.ms, want[i].ms);
    }
    EXPECT_LT(s.steps[1].threshold, 0);  // the grader's own
    EXPECT_EQ(s.steps[1].weight, 1);
    const sc::Step& last = s.steps.back();
    EXPECT_DOUBLE_EQ(last.threshold, 0.25);
    EXPECT_EQ(last.weight, 3);
    ASSERT_EQ(last.masks.size(), 2u);
    EXPECT_EQ(last.masks[0].x, 1);
    EXPECT_EQ(last.masks[0].height, 40);
}

TEST(ScenarioParse, AHeaderOfDefaultsAndNoStepIsAScenario) {
    sc::Scenario s;
    std::string error;
    ASSERT_TRUE(sc::parse("ZARN-SCENARIO 1\n---", s, error)) << error;
    EXPECT_TRUE(s.steps.empty());
    EXPECT_EQ(s.header.gap_ms, 20u);
    EXPECT_EQ(s.header.grace_ms, 10000u);
    EXPECT_EQ(s.header.date.year, 2000);
    EXPECT_EQ(s.header.date.month, 1);
}

// Each faulty scenario is refused with the line at fault and the reason, in French.
struct ErrorCase {
    const char* text;
    const char* error;
};
const ErrorCase kErrors[] = {
    {"", "ligne 1 : ce n'est pas un scénario : la première ligne doit être « ZARN-SCENARIO 1 »"},
    {"ZARN-RECORD 1\n---\n", "ligne 1 : ce n'est pas un scénario"},
    {"ZARN-SCENARIO 2\n---\n", "ligne 1 : version de scénario inconnue « 2 » : cette bibliothèque lit la version 1"},
    {"ZARN-SCENARIO 1\nseed 1\n", "ligne 2 : la ligne « --- » qui sépare l'en-tête des étapes manque"},
    {"ZARN-SCENARIO 1\nspeed 2\n---\n", "ligne 2 : clé d'en-tête inconnue « speed »"},
    {"ZARN-SCENARIO 1\ngap 5\ngap 6\n---\n", "ligne 3 : clé d'en-tête « gap » donnée deux fois"},
    {"ZARN-SCENARIO 1\ngap 0\n---\n", "ligne 2 : « gap » ne peut pas valoir 0"},
    {"ZARN-SCENARIO 1\nseed 18446744073709551616\n---\n", "ligne 2 : nombre trop grand « 18446744073709551616 » (au plus 18446744073709551615)"},
    {"ZARN-SCENARIO 1\nlimit 86400001\n---\n", "ligne 2 : nombre trop grand « 86400001 » (au plus 86400000)"},
    {"ZARN-SCENARIO 1\nlimit 99999999999999999999999999\n---\n", "ligne 2 : nombre trop grand"},
    {"ZARN-SCENARIO 1\ngrace -5\n---\n", "ligne 2 : nombre entier attendu au lieu de « -5 »"},
    {"ZARN-SCENARIO 1\ndate 2023-02-29 00:00:00\n---\n", "ligne 2 : date impossible « 2023-02-29 00:00:00 »"},
    {"ZARN-SCENARIO 1\ndate 2024-13-01 00:00:00\n---\n", "ligne 2 : date impossible"},
    {"ZARN-SCENARIO 1\ndate 2024-03-18\n---\n", "ligne 2 : « date » s'écrit « date AAAA-MM-JJ HH:MM:SS »"},
    {"ZARN-SCENARIO 1\ndate 2024-3-18 9:59:58\n---\n", "ligne 2 : date attendue sous la forme AAAA-MM-JJ HH:MM:SS"},
    {"ZARN-SCENARIO 1\npointer 40000 1\n---\n", "ligne 2 : nombre trop grand « 40000 » (au plus 32767)"},
    {"ZARN-SCENARIO 1\n---\nidle\n\n# rien\nkey Entrée\n", "ligne 6 : touche inconnue « Entrée »"},
    {"ZARN-SCENARIO 1\n---\njump\n", "ligne 3 : étape inconnue « jump »"},
    {"ZARN-SCENARIO 1\n---\nidle now\n", "ligne 3 : « idle » s'écrit « idle »"},
    {"ZARN-SCENARIO 1\n---\ncheckpoint\n", "ligne 3 : « checkpoint » s'écrit « checkpoint NOM »"},
    {"ZARN-SCENARIO 1\n---\ncheckpoint ../x\n", "ligne 3 : nom de point de contrôle invalide « ../x »"},
    {"ZARN-SCENARIO 1\n---\ncheckpoint a threshold=2\n", "ligne 3 : seuil attendu de 0 à 1"},
    {"ZARN-SCENARIO 1\n---\ncheckpoint a weight=0\n", "ligne 3 : un poids va de 1 à 1000"},
    {"ZARN-SCENARIO 1\n---\ncheckpoint a mask=1,2,3\n", "ligne 3 : masque attendu sous la forme mask=X,Y,LARGEUR,HAUTEUR"},
    {"ZARN-SCENARIO 1\n---\ncheckpoint a colour=red\n", "ligne 3 : option de point de contrôle inconnue « colour=red »"},
    {"ZARN-SCENARIO 1\n---\ntype \"abc\n", "ligne 3 : texte sans guillemet fermant"},
    {"ZARN-SCENARIO 1\n---\ntype abc\n", "ligne 3 : texte attendu entre guillemets"},
    {"ZARN-SCENARIO 1\n---\ntype \"\"\n", "ligne 3 : texte vide"},
    {"ZARN-SCENARIO 1\n---\ntype \"a\\n\"\n", "ligne 3 : échappement inconnu dans le texte"},
    {"ZARN-SCENARIO 1\n---\ntype \"\\xC3\"\n", "ligne 3 : le texte n'est pas de l'UTF-8 valide"},
    {"ZARN-SCENARIO 1\n---\ntype \"\\x0A\"\n", "ligne 3 : caractère de commande dans le texte"},
    {"ZARN-SCENARIO 1\n---\ntype \"a\"b\n", "ligne 3 : il faut une espace après le guillemet fermant"},
    {"ZARN-SCENARIO 1\n---\ntype \"a\" \"b\"\n", "ligne 3 : « type » s'écrit « type \"TEXTE\" »"},
    {"ZARN-SCENARIO 1\n---\nclick 1 2 centre\n", "ligne 3 : bouton inconnu « centre » (left, middle ou right)"},
    {"ZARN-SCENARIO 1\n---\nmove 1\n", "ligne 3 : « move » s'écrit « move X Y »"},
    {"ZARN-SCENARIO 1\n---\nafter 1.5\n", "ligne 3 : nombre entier attendu au lieu de « 1.5 »"},
    {"ZARN-SCENARIO 1\n---\nidle\xff\n", "ligne 3 : texte qui n'est pas de l'UTF-8 valide"},
    {"ZARN-SCENARIO 1\n---\nidle \xed\xa0\x80\n", "ligne 3 : texte qui n'est pas de l'UTF-8 valide"},  // a surrogate
    {"ZARN-SCENARIO 1\n---\nidle \xc0\xaf\n", "ligne 3 : texte qui n'est pas de l'UTF-8 valide"},      // overlong
    {"ZARN-SCENARIO 1\n---\nidle \x1b[2J\n", "ligne 3 : caractère de commande dans la ligne"},
};

TEST(ScenarioParse, RefusesAFaultWithItsLineAndReason) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.text);
        sc::Scenario s;
        std::string error;
        EXPECT_FALSE(sc::parse(c.text, s, error));
        EXPECT_EQ(error.compare(0, std::string(c.error).size(), c.error), 0) << error;
    }
}

TEST(ScenarioParse, BoundsHostileTexts) {
    const std::string head = "ZARN-SCENARIO 1\n---\n";
    struct Case {
        std::string text;
        const char* error;
    };
    std::string many;
    for (size_t i = 0; i <= sc::kMaxSteps; ++i) many += "idle\n";
    const Case cases[] = {
        {head + std::string(sc::kMaxBytes, '\n'), "scénario trop grand"},
        {head + "type \"" + std::string(sc::kMaxLineBytes, 'a') + "\"\n", "ligne 3 : ligne trop longue"},
        {head + many, "ligne 100003 : trop d'étapes (au plus 100000)"},
        {head + "checkpoint " + std::string(65, 'a') + "\n", "ligne 3 : nom de point de contrôle invalide"},
        // a quoted word is cut in errors, on a character's boundary
        {head + "key " + std::string(30, 'x') + std::string(20, 'e') + "é\n",
         "ligne 3 : touche inconnue « xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxeeeeeeeeee… »"},
    };
    for (const Case& c : cases) {
        sc::Scenario s;
        std::string error;
        EXPECT_FALSE(sc::parse(c.text, s, error));
        EXPECT_EQ(error.compare(0, std::string(c.error).size(), c.error), 0) << error;
    }
    // hundreds of thousands of blank and comment lines within the size bound read fine
    std::string blank = head;
    while (blank.size() < sc::kMaxBytes - 8) blank += "\n#\n";
    blank += "close\n";
    sc::Scenario s;
    std::string error;
    ASSERT_TRUE(sc::parse(blank, s, error)) << error;
    ASSERT_EQ(s.steps.size(), 1u);
    EXPECT_GT(s.steps[0].line, 500000);
}

TEST(ScenarioParse, KnowsTheKeyboardsNamesInAnyCase) {
    const struct {
        const char* name;
        int key;
    } cases[] = {
        {"Return", ZARN_KEYBOARD_RETURN}, {"RETURN", ZARN_KEYBOARD_RETURN},
        {"escape", ZARN_KEYBOARD_ESCAPE}, {"a", ZARN_KEYBOARD_a},
        {"A", ZARN_KEYBOARD_a},           {"0", ZARN_KEYBOARD_0},
        {"F12", ZARN_KEYBOARD_F12},       {"KP_Enter", ZARN_KEYBOARD_KP_ENTER},
        {"kp0", ZARN_KEYBOARD_KP0},       {"LShift", ZARN_KEYBOARD_LSHIFT},
        {"Up", ZARN_KEYBOARD_UP},         {"Space", ZARN_KEYBOARD_SPACE},
        {"Euro", ZARN_KEYBOARD_EURO},     {"Unknown", ZARN_KEYBOARD_UNKNOWN},
        {"H", ZARN_KEYBOARD_h},  // not the header's include guard
        {"Entrée", -1},                   {"First", -1},
        {"Last", -1},                     {"", -1},
        {"KEYBOARD_a", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(sc::key_from_name(c.name), c.key) << c.name;
}

TEST(ScenarioParse, TypesEachCharacterWithItsKeyAndShiftOnlyForCapitals) {
    const struct {
        uint32_t c;
        int key, modifier;
    } cases[] = {
        {'a', ZARN_KEYBOARD_a, 0},
        {'Z', ZARN_KEYBOARD_z, ZARN_KMOD_LSHIFT},
        {'7', ZARN_KEYBOARD_7, 0},
        {' ', ZARN_KEYBOARD_SPACE, 0},
        {'?', ZARN_KEYBOARD_QUESTION, 0},
        {'%', ZARN_KEYBOARD_UNKNOWN, 0},  // ASCII, but no key has its code
        {'~', ZARN_KEYBOARD_UNKNOWN, 0},
        {0xE9, ZARN_KEYBOARD_UNKNOWN, 0},                 // é
        {0xC9, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT},  // É
        {0xD7, ZARN_KEYBOARD_UNKNOWN, 0},                 // ×, no capital
        {0xDF, ZARN_KEYBOARD_UNKNOWN, 0},                 // ß
        {0x152, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT}, // Œ
        {0x153, ZARN_KEYBOARD_UNKNOWN, 0},                // œ
        {0x141, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT}, // Ł, of the odd pairs
        {0x142, ZARN_KEYBOARD_UNKNOWN, 0},                // ł
        {0x178, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT}, // Ÿ
        {0x20AC, ZARN_KEYBOARD_EURO, 0},
        {0x4E2D, ZARN_KEYBOARD_UNKNOWN, 0},               // 中
    };
    for (const auto& c : cases) {
        const sc::TypedKey typed = sc::key_for_character(c.c);
        EXPECT_EQ(typed.key, c.key) << std::hex << c.c;
        EXPECT_EQ(typed.modifier, c.modifier) << std::hex << c.c;
    }
    EXPECT_EQ(sc::code_points("Zoé€"), (std::vector<uint32_t>{'Z', 'o', 0xE9, 0x20AC}));
}

}  // namespace
