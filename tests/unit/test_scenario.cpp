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
    // Months count from 1 here, unlike in the DateFields that a source answers, where February is
    // 1.
    EXPECT_EQ(s.header.date.month, 3);
    EXPECT_EQ(s.header.date.day, 18);
    EXPECT_EQ(s.header.date.hours, 9);
    EXPECT_EQ(s.header.date.seconds, 58);
    EXPECT_EQ(s.header.pointer_x, 320);
    EXPECT_EQ(s.header.pointer_y, 240);
    EXPECT_EQ(s.header.idle_timeout_ms, 1000u);
    EXPECT_EQ(s.header.limit_ms, 120000u);

    // Expected value of the fields of one step. Those that a kind does not use stay at 0 or "", so
    // a parser that filled in too much would fail as well.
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
    // Checked first, because a shorter list would make the loop read past its end.
    ASSERT_EQ(s.steps.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const sc::Step& step = s.steps[i];
        EXPECT_EQ(step.kind, want[i].kind);
        EXPECT_EQ(step.line, want[i].line);
        // The escapes are already decoded: \xC3\xA9 in the scenario has become the two bytes of é.
        EXPECT_EQ(step.text, want[i].text);
        EXPECT_EQ(step.key, want[i].key);
        EXPECT_EQ(step.x, want[i].x);
        EXPECT_EQ(step.y, want[i].y);
        EXPECT_EQ(step.button, want[i].button);
        EXPECT_EQ(step.ms, want[i].ms);
    }
    // A negative threshold marks one that was not given; a scenario cannot write such a value,
    // since the language takes 0 to 1.
    EXPECT_LT(s.steps[1].threshold, 0);  // the grader's own
    EXPECT_EQ(s.steps[1].weight, 1);
    const sc::Step& last = s.steps.back();
    EXPECT_DOUBLE_EQ(last.threshold, 0.25);
    EXPECT_EQ(last.weight, 3);
    ASSERT_EQ(last.masks.size(), 2u);
    // Masks keep the order in which they are written, each as x, y, width, height: the first is
    // 1,2,30,40.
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
    {"ZARN-SCENARIO 2.0\tx\n---\n", "ligne 1 : version de scénario inconnue « 2.0 »"},
    {"ZARN-SCENARIO 1 # x\n---\n", "ligne 1 : la première ligne doit être exactement « ZARN-SCENARIO 1 »"},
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
    {"ZARN-SCENARIO 1\n---\ncheckpoint a\nidle\ncheckpoint a\n", "ligne 5 : point de contrôle « a » déjà donné ligne 3"},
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
        // Fresh objects for each case, so that nothing left by the one before can pass for its
        // result.
        sc::Scenario s;
        std::string error;
        EXPECT_FALSE(sc::parse(c.text, s, error));
        // The expected text is the start of the message, and an entry may leave out the details. A
        // message shorter than it compares unequal and is printed.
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
    // The loop last adds 3 bytes to a text of at most kMaxBytes - 9, so it ends at kMaxBytes - 6
    // or less. These 6 bytes can reach the bound but not pass it.
    blank += "close\n";
    sc::Scenario s;
    std::string error;
    ASSERT_TRUE(sc::parse(blank, s, error)) << error;
    ASSERT_EQ(s.steps.size(), 1u);
    // Skipped lines count too: every 3 bytes of filling hold two line ends.
    EXPECT_GT(s.steps[0].line, 500000);
}

TEST(ScenarioParse, KnowsTheKeyboardsNamesInAnyCase) {
    const struct {
        const char* name;
        int key;
    } cases[] = {
        {"Return", ZARN_KEYBOARD_RETURN},
        {"RETURN", ZARN_KEYBOARD_RETURN},
        {"escape", ZARN_KEYBOARD_ESCAPE},
        {"a", ZARN_KEYBOARD_a},
        {"A", ZARN_KEYBOARD_a},
        {"0", ZARN_KEYBOARD_0},
        {"F12", ZARN_KEYBOARD_F12},
        {"KP_Enter", ZARN_KEYBOARD_KP_ENTER},
        {"kp0", ZARN_KEYBOARD_KP0},
        {"LShift", ZARN_KEYBOARD_LSHIFT},
        {"Up", ZARN_KEYBOARD_UP},
        {"Space", ZARN_KEYBOARD_SPACE},
        {"Euro", ZARN_KEYBOARD_EURO},
        {"Unknown", ZARN_KEYBOARD_UNKNOWN},
        {"H", ZARN_KEYBOARD_h},  // not the header's include guard
        {"Entrée", -1},
        {"First", -1},
        {"Last", -1},
        {"", -1},
        {"KEYBOARD_a", -1},
    };
    // -1 means that no key has the name. ZARN_KEYBOARD_UNKNOWN is a different answer, so "Unknown"
    // is found, while "First", "Last" and the prefixed "KEYBOARD_a" are not.
    for (const auto& c : cases) EXPECT_EQ(sc::key_from_name(c.name), c.key) << c.name;
}

// A capital takes the key of its small letter with the left Shift bit. A character without a key
// takes ZARN_KEYBOARD_UNKNOWN, and still gets the bit if it is a capital, as É shows.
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
        {0xE9, ZARN_KEYBOARD_UNKNOWN, 0},                  // é
        {0xC9, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT},   // É
        {0xD7, ZARN_KEYBOARD_UNKNOWN, 0},                  // ×, no capital
        {0xDF, ZARN_KEYBOARD_UNKNOWN, 0},                  // ß
        {0x152, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT},  // Œ
        {0x153, ZARN_KEYBOARD_UNKNOWN, 0},                 // œ
        {0x141, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT},  // Ł, of the odd pairs
        {0x142, ZARN_KEYBOARD_UNKNOWN, 0},                 // ł
        {0x178, ZARN_KEYBOARD_UNKNOWN, ZARN_KMOD_LSHIFT},  // Ÿ
        {0x20AC, ZARN_KEYBOARD_EURO, 0},
        {0x4E2D, ZARN_KEYBOARD_UNKNOWN, 0},  // 中
    };
    for (const auto& c : cases) {
        const sc::TypedKey typed = sc::key_for_character(c.c);
        EXPECT_EQ(typed.key, c.key) << std::hex << c.c;
        EXPECT_EQ(typed.modifier, c.modifier) << std::hex << c.c;
    }
    // Seven bytes of UTF-8 give four code points: Z and o take one byte each, é two and € three.
    EXPECT_EQ(sc::code_points("Zoé€"), (std::vector<uint32_t>{'Z', 'o', 0xE9, 0x20AC}));
}

}  // namespace

// ------------------------------------------------------------------ the driver
// The scenario's source driven as the replay engine drives it, by small simulated programs:
// each sleep asks when the next input is due and jumps the virtual clock there or to its
// deadline, as the engine does, so every time below is virtual and exact.
#include <memory>

#include "replay_source.h"

namespace {

using zarn::Activity;
using zarn::kNever;
using zarn::PlainInput;

// Nanoseconds in a millisecond: the clock runs in nanoseconds, while scenarios and traces are
// written in milliseconds.
constexpr uint64_t kMs = 1000000;

// Takes the engine's place: it owns the clock in `now`, hands it to the source at each step, and
// writes inputs and callbacks alike to `trace` with the time in front. A simulated program goes
// through wait_blocking() or poll(), or through call() followed by sleep_until(), until `stopped`
// is set.
class Simulation : public zarn::ReplayEngine {
  public:
    explicit Simulation(const std::string& text) {
        std::string error;
        // Made in the body, when `now` and `trace` exist, because *this is handed over and the
        // callbacks write to the one with the time of the other.
        source = zarn::make_scenario_source(text, *this, error);
        EXPECT_TRUE(source) << error;
    }

    void checkpoint(const std::string& name) override {
        trace.push_back(at() + "checkpoint " + name);
    }
    void note(const std::string& line) override { trace.push_back(at() + "note " + line); }
    void desync(const std::string& line) override { trace.push_back(at() + "desync " + line); }

    // One anchored call; true while the run goes on.
    bool call(Activity activity) {
        // The number goes up and the activity is set first, so that `now` already describes the
        // new call when begin_call receives it.
        now.call++;
        now.activity = activity;
        source->begin_call(now);
        return running();
    }
    bool running() {
        if (!stopped) {
            // The first reason is kept: once `stopped` is set, the source is not asked here again
            // and cannot replace it.
            if (const char* reason = source->stop_reason(now)) stopped = reason;
        }
        return !stopped;
    }
    // The pump point: what comes is delivered (traced), and true if anything came.
    bool pump() {
        std::vector<PlainInput> batch;
        bool first = true, any = false;
        // `first` is true for the opening request of a pump point and false for those after it, so
        // one call can deliver several batches. The loop ends when the source answers false.
        while (source->pump(now, first, batch)) {
            first = false;
            any = true;
            for (const PlainInput& in : batch) trace.push_back(at() + describe(in));
        }
        return any;
    }
    // The engine's sleep: true if an input came due before the deadline.
    bool sleep_until(uint64_t deadline_ns, Activity activity) {
        now.activity = activity;
        const uint64_t due = source->next_input_ns(now);
        // An input due exactly at the deadline wins over it. kNever is tested apart, because
        // without a deadline either, the two would be equal and the comparison would pass.
        if (due != kNever && due <= deadline_ns) {
            // The later of the two, so that an overdue input does not turn the clock back.
            now.virtual_ns = std::max(now.virtual_ns, due);
            return running();
        }
        if (deadline_ns == kNever) {
            // With no input to come and no deadline, nothing can end the sleep, so the source is
            // asked for the reason to stop.
            stopped = source->blocked(now);
            return false;
        }
        now.virtual_ns = std::max(now.virtual_ns, deadline_ns);
        // Called for its effect: the clock has moved, and the source may now have a reason to
        // stop. No input came in either case, so the answer stays false.
        running();
        return false;
    }
    // A wait for any input with no deadline, as ZARN_wait_keyboard and the like.
    bool wait_blocking() {
        if (!call(Activity::BLOCKING_WAIT)) return false;
        while (!pump()) {
            // A false from the sleep ends the wait only once a reason is set; without one the pump
            // is tried again.
            if (!sleep_until(kNever, Activity::BLOCKING_WAIT) && stopped) return false;
        }
        return running();
    }
    // ZARN_get_event: one pump; when nothing came, the empty poll's rest of 1 ms.
    bool poll() {
        if (!call(Activity::EVENT)) return false;
        // The clock moves only when nothing came: a polling loop advances by 1 ms per empty poll,
        // or by less if an input falls due sooner.
        if (!pump()) sleep_until(now.virtual_ns + kMs, Activity::EMPTY_POLL);
        return running();
    }
    void present_new_frame() {
        call(Activity::PRESENT);
        // Tells the source of a new picture. A PRESENT call without this line, as the idle test
        // also makes, stands for showing the same picture again.
        source->frame(now, 1);
    }

    std::string at() const { return std::to_string(now.virtual_ns / kMs) + " "; }
    static std::string describe(const PlainInput& in) {
        switch (in.kind) {
            case PlainInput::KEY:
                return "key " + std::to_string(in.key) + (in.down ? " down" : " up") + " mod " +
                       std::to_string(in.modifier) + " char " + std::to_string(in.character) +
                       (in.text_follows ? " text follows" : "");
            case PlainInput::TEXT: return "text " + in.text + " mod " + std::to_string(in.modifier);
            case PlainInput::BUTTON:
                return "button " + std::to_string(in.button) + (in.down ? " down " : " up ") +
                       std::to_string(in.x) + "," + std::to_string(in.y);
            case PlainInput::MOTION: return "motion " + std::to_string(in.x) + "," + std::to_string(in.y);
            case PlainInput::CLOSE: return "close";
            default: return "gave up";
        }
    }

    std::unique_ptr<zarn::InputSource> source;
    // The run as the source sees it: call number, activity and virtual time. A test may also set
    // the time directly.
    zarn::Moment now;
    // Null while the run goes on, then the reason for its end.
    const char* stopped = nullptr;
    std::vector<std::string> trace;
};

const std::string kHead = "ZARN-SCENARIO 1\n---\n";

TEST(ScenarioDriver, TypesKeysAndClicksOneGapApartAndCheckpointsWhenTheProgramWaits) {
    Simulation sim(kHead +
                   "idle\ncheckpoint question\ntype \"Zé\"\nkey Return\nidle\ncheckpoint fin\n"
                   "click 7 8 right\nafter 500\nclose\n");
    // The program does nothing between its waits and spends no time, so the times in the trace
    // come from the scenario alone.
    while (sim.wait_blocking()) {
    }
    // A press and its release are two inputs one gap apart, so a typed character takes 40 ms with
    // the gap that follows: Z starts at 0, é at 40 and Return at 80. The text of a character comes
    // at the time of its press.
    const std::vector<std::string> want = {
        "0 checkpoint question",
        "0 key 122 down mod 1 char 0 text follows",  // Z: the key of z, Shift as a bit only
        "0 text Z mod 1",
        "20 key 122 up mod 1 char 0",
        "40 key 0 down mod 0 char 0 text follows",  // é: no key of its own
        "40 text é mod 0",
        "60 key 0 up mod 0 char 0",
        "80 key 13 down mod 0 char 13",
        "100 key 13 up mod 0 char 0",
        "120 checkpoint fin",  // one gap after the last input
        "120 motion 7,8",
        "140 button 3 down 7,8",
        "160 button 3 up 7,8",
        "660 close",  // 500 ms after the release
    };
    EXPECT_EQ(sim.trace, want);
    EXPECT_STREQ(sim.stopped, "bloqué");  // it waits again with no step left
}

TEST(ScenarioDriver, KeepsItsOwnKeyButtonAndPointerState) {
    Simulation sim(
        "ZARN-SCENARIO 1\npointer 11 12\n---\npress LShift\npress a\nclick 30 40\n"
        "release a\nmove 50 60\nrelease LShift\n");
    struct Seen {
        bool shift, a, left;
        int x, y;
    };
    std::vector<Seen> seen;
    // Called once before any wait, then after each delivery. The click counts for three inputs
    // (motion, press, release), so the six steps give eight inputs and nine looks.
    auto look = [&] {
        Seen s;
        // States are to change when an input is delivered, not when its step is reached: the
        // pointer shows 30,40 one look before the left button is down.
        s.shift = sim.source->key_state(sim.now, ZARN_KEYBOARD_LSHIFT);
        s.a = sim.source->key_state(sim.now, ZARN_KEYBOARD_a);
        s.left = sim.source->button_state(sim.now, ZARN_BUTTON_LEFT);
        sim.source->pointer(sim.now, &s.x, &s.y);
        seen.push_back(s);
    };
    look();
    while (sim.wait_blocking()) look();
    const std::vector<std::string> inputs(sim.trace.begin(), sim.trace.begin() + 2);
    EXPECT_EQ(inputs, (std::vector<std::string>{"0 key 304 down mod 1 char 0",
                                                "20 key 97 down mod 1 char 0"}));  // Shift held
    const Seen want[] = {
        {false, false, false, 11, 12},  // the header's pointer
        {true, false, false, 11, 12},
        {true, true, false, 11, 12},
        {true, true, false, 30, 40},
        {true, true, true, 30, 40},
        {true, true, false, 30, 40},
        {true, false, false, 30, 40},
        {true, false, false, 50, 60},
        {false, false, false, 50, 60},
    };
    ASSERT_EQ(seen.size(), std::size(want));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].shift, want[i].shift);
        EXPECT_EQ(seen[i].a, want[i].a);
        EXPECT_EQ(seen[i].left, want[i].left);
        EXPECT_EQ(seen[i].x, want[i].x);
        EXPECT_EQ(seen[i].y, want[i].y);
    }
}

// A program that polls, or presents at the display's pace, quiesces only once it has shown no
// new frame for a while: one that draws a little after its first polls, one that never stops
// drawing, one that is still.
TEST(ScenarioDriver, IdleWaitsForAPollingProgramToStopDrawing) {
    // The checkpoint comes after 100 ms without a new frame: at 100 if there was none, at 29 + 100
    // = 129, or at 32 + 100 = 132, since turns of 16 ms fall at 0, 16, 32 and 48 and the last one
    // before 40 is 32. A program that never stops drawing is let go at the default idle timeout,
    // 1000 ms.
    const struct {
        const char* name;
        bool presents;            // presents each 16 ms, else polls
        uint64_t draws_until_ms;  // a new frame at every turn until then
        const char* want;
    } cases[] = {
        {"still", false, 0, "100 checkpoint c"},
        {"draws until 30 ms", false, 30, "129 checkpoint c"},  // the last frame at 29 ms
        {"never stops", false, UINT64_MAX,
         "1000 note idle de la ligne 3 : le programme n'a pas attendu en 1000 ms virtuelles, le scénario continue"},
        {"presents the same picture", true, 0, "100 checkpoint c"},
        {"presents until 40 ms", true, 40, "132 checkpoint c"},  // the last new frame at 32 ms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Simulation sim(kHead + "idle\ncheckpoint c\n");
        // Runs until the trace holds something; the bound of 5000 ms ends the loop if the
        // checkpoint never comes.
        while (sim.trace.empty() && sim.now.virtual_ns < 5000 * kMs) {
            // The frame is shown before the wait of the same turn, so it carries the time at which
            // the turn began.
            if (sim.now.virtual_ns / kMs < c.draws_until_ms) sim.present_new_frame();
            if (!c.presents) {
                sim.poll();
            } else {
                sim.call(Activity::PRESENT);
                // The sleep can end before its 16 ms: with the same picture throughout, the
                // checkpoint is expected at 100, between the turns at 96 and 112.
                sim.sleep_until(sim.now.virtual_ns + 16 * kMs, Activity::PRESENT);
            }
        }
        ASSERT_FALSE(sim.trace.empty());
        EXPECT_EQ(sim.trace[0], c.want);
        if (c.draws_until_ms == UINT64_MAX) {
            ASSERT_EQ(sim.trace.size(), 2u);
            EXPECT_EQ(sim.trace[1], "1000 checkpoint c");  // it goes on
        }
    }
}

TEST(ScenarioDriver, StopsBlockedAfterTheGraceOrAtTheLimit) {
    // The key goes down at 0 and up at 20. A wait without a deadline stops right there. A polling
    // program is given the grace, counted one gap after the release (20 + 20 + 300 = 340) or from
    // the end of "after" (20 + 1000 + 300 = 1320). With a limit of 250, the step at 100000 is not
    // reached.
    const struct {
        const char* scenario;
        bool blocks;  // the program waits with no deadline, or polls forever
        const char* reason;
        uint64_t at_ms;
    } cases[] = {
        {"ZARN-SCENARIO 1\n---\nkey a\n", true, "bloqué", 20},
        {"ZARN-SCENARIO 1\ngrace 300\n---\nkey a\n", false, "scénario-terminé", 340},
        {"ZARN-SCENARIO 1\ngrace 300\n---\nkey a\nafter 1000\n", false, "scénario-terminé", 1320},
        {"ZARN-SCENARIO 1\nlimit 250\n---\nat 100000\nkey a\n", false, "limite", 250},
        {"ZARN-SCENARIO 1\nlimit 250\n---\nat 100000\nkey a\n", true, "limite", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        Simulation sim(c.scenario);
        // An empty poll lasts at most 1 ms, so the longest case takes some 1300 turns. The bound
        // of 100000 is for a run that does not end, which then fails below with no reason set.
        for (int n = 0; n < 100000 && (c.blocks ? sim.wait_blocking() : sim.poll()); ++n) {
        }
        EXPECT_STREQ(sim.stopped, c.reason);
        EXPECT_EQ(sim.now.virtual_ns / kMs, c.at_ms);
    }
}

TEST(ScenarioDriver, AnswersTheDateTimeSeedAndDirectoriesOfTheScenario) {
    Simulation sim("ZARN-SCENARIO 1\nseed 99\ndate 2024-02-28 23:59:58\n---\n");
    EXPECT_EQ(sim.source->seed(), 99u);
    const struct {
        uint64_t ms;
        int seconds, minutes, hours, day, month, year, day_of_the_week, time_ms;
    } cases[] = {
        {0, 58, 59, 23, 28, 1, 2024, 3, 0},     // a Wednesday; February is month 1
        {3500, 1, 0, 0, 29, 1, 2024, 4, 3500},  // a leap day
        {86400000u + 2000, 0, 0, 0, 1, 2, 2024, 5, 86402000},
    };
    for (const auto& c : cases) {
        // The clock is set by hand and no call is made: the answers are to follow from the time
        // handed over. 23:59:58 plus 3500 ms gives 00:00:01, the half second dropped.
        sim.now.virtual_ns = c.ms * kMs;
        const zarn::DateFields d = sim.source->date(sim.now);
        EXPECT_EQ(d.seconds, c.seconds);
        EXPECT_EQ(d.minutes, c.minutes);
        EXPECT_EQ(d.hours, c.hours);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.day_of_the_week, c.day_of_the_week);
        // Counted from the start of the run, whatever date the scenario gives.
        EXPECT_EQ(sim.source->time_ms(sim.now), c.time_ms);
    }
    Simulation plain(kHead);
    const zarn::DateFields d = plain.source->date(plain.now);
    // The three fields packed into one number: 2000 * 10000 + 0 * 100 + 1, January being month 0.
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20000001);  // 1 January 2000
    EXPECT_EQ(d.day_of_the_week, 6);                              // a Saturday
    EXPECT_EQ(plain.source->directory("cwd"), "/home/eleve/exercice");
    EXPECT_EQ(plain.source->directory("home"), "/home/eleve");
}

TEST(ScenarioDriver, AFaultyScenarioGivesNoSourceAndItsLine) {
    // The source's maker takes an engine even for a text that it refuses; here its callbacks have
    // nothing to do.
    struct Quiet : zarn::ReplayEngine {
        void checkpoint(const std::string&) override {}
        void note(const std::string&) override {}
        void desync(const std::string&) override {}
    } engine;
    std::string error;
    EXPECT_FALSE(zarn::make_scenario_source(kHead + "idle\nkey Entrée\n", engine, error));
    EXPECT_EQ(error, "ligne 4 : touche inconnue « Entrée »");
}

}  // namespace
