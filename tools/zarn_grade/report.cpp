// The three reports of a grading: rapport.html for the teacher, rapport.json for scripts and
// junit.xml for a course's CI. Everything a program printed is escaped (and, in XML, the
// characters XML forbids are removed); machine-read fields are ASCII tokens.
#include "grading.h"

#include <cstdio>
#include <fstream>

namespace zarn::grade {

namespace {

// Writes one finished report in a single go. The three write_ functions build their whole text in
// memory and end here, so error is set only on a false return and keeps its old value on success.
// Binary mode keeps the "\n" line ends as they are on every platform.
bool save(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    // close() flushes the buffer, so it must come before the test: a full disk may only show up at
    // this point. A failed open also leaves the stream in a failed state, so the one check below
    // covers opening, writing and closing.
    file.close();
    if (!file) {
        error = "écriture impossible de " + path;
        return false;
    }
    return true;
}

// Takes a fraction and rounds to a whole percent for people: 0.856 becomes 85.6, then "86 %". The
// JSON and JUnit reports write the grade with four decimals instead, 0.8560.
std::string percent(double grade) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", grade * 100);
    return text;
}

// snprintf takes its decimal sign from the C numeric locale. The JSON numbers and XML times built
// from this need a point, so the process must keep a numeric locale that uses one, as the default
// "C" locale does.
std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The switch has no default label, so a compiler that checks enum switches can report an
// enumerator added without a case. The empty string after it is reached only by a value outside
// the three listed.
const char* output_french(OutputMatch m) {
    switch (m) {
        case OutputMatch::identical: return "identique";
        case OutputMatch::same_but_spaces: return "identique aux espaces près";
        case OutputMatch::different: return "différent";
    }
    return "";
}

const char* output_token(OutputMatch m) {
    switch (m) {
        case OutputMatch::identical: return "identical";
        case OutputMatch::same_but_spaces: return "spaces";
        case OutputMatch::different: return "different";
    }
    return "";
}

// Gives exactly one td, with or without an image, so the column count of the row holds. The path
// is escaped once and used for both the link and the thumbnail; alt goes in as it stands, so pass
// only literals free of markup characters.
std::string image_cell(const std::string& path, const char* alt) {
    if (path.empty()) return "<td class=\"vide\">—</td>";
    std::string p = escape_html(path);
    return "<td><a href=\"" + p + "\"><img src=\"" + p + "\" alt=\"" + alt + "\" width=\"320\"></a></td>";
}

// An empty stream gets a visible "(rien)" and returns early, so the note about cutting can only
// follow text that is shown.
std::string stream_block(const char* title, const std::string& text, bool cut) {
    std::string html = "<h4>" + std::string(title) + "</h4>";
    if (text.empty()) return html + "<p class=\"vide\">(rien)</p>\n";
    html += "<pre>" + escape_html(text) + "</pre>";
    if (cut) html += "<p class=\"note\">(coupé à 1 Mio)</p>";
    return html + "\n";
}

}  // namespace

// These words go into rapport.json, so changing one breaks the scripts that compare them; the
// wording for readers is in result_french.
const char* result_token(CheckpointResult r) {
    switch (r) {
        case CheckpointResult::identical: return "identical";
        case CheckpointResult::close: return "close";
        case CheckpointResult::different: return "different";
        case CheckpointResult::missing: return "missing";
    }
    return "";
}

const char* result_french(CheckpointResult r) {
    switch (r) {
        case CheckpointResult::identical: return "identique";
        case CheckpointResult::close: return "proche";
        case CheckpointResult::different: return "différent";
        case CheckpointResult::missing: return "manquant";
    }
    return "";
}

// Whatever is neither "pass" nor "close" reads as "échoué". A new verdict needs its own line here
// and also a CSS class of the same name in write_html.
const char* verdict_french(const std::string& verdict) {
    if (verdict == "pass") return "réussi";
    if (verdict == "close") return "proche";
    return "échoué";
}

// The status counts only for "ended" and the signal only for "crashed": kind "ended" with status 3
// gives "terminé (statut 3)". An unlisted kind falls through to "non lancé". The result is not
// escaped here; callers do that when they insert it.
std::string kind_french(const Graded& g) {
    if (g.kind == "ended") return "terminé (statut " + std::to_string(g.status) + ")";
    if (g.kind == "crashed") return "planté : " + signal_name(g.signal);
    if (g.kind == "timeout") return "arrêté après le délai";
    if (g.kind == "scenario-end") return "encore en marche à la fin du scénario";
    if (g.kind == "compile-error") return "erreur de compilation";
    return "non lancé";
}

// Goes over run.graded twice, first for the summary table and then for one detailed section per
// program. The program name is the link between the two, so names must be distinct for each link
// to reach its own section.
bool write_html(const std::string& path, const GradingRun& run, std::string& error) {
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>zarn-grade : rapport</title>\n<style>\n"
         "body{font-family:sans-serif;margin:1em 2em}table{border-collapse:collapse}"
         "td,th{border:1px solid #aaa;padding:.3em .6em;vertical-align:top}"
         ".pass{background:#d8f5d0}.close{background:#fff3c4}.fail{background:#f8d0d0}"
         "pre{background:#f4f4f4;padding:.5em;max-height:30em;overflow:auto;white-space:pre-wrap}"
         ".vide,.note{color:#777}\n</style>\n</head>\n<body>\n";
    h += "<h1>Rapport de zarn-grade</h1>\n<p>Scénario : <code>" + escape_html(run.scenario) +
         "</code> ; référence : <code>" + escape_html(run.reference_path) + "</code>";
    if (!run.shard.empty()) h += " ; tranche " + escape_html(run.shard);
    h += "</p>\n<p>Protections en force : " + escape_html(run.protections) + "</p>\n";
    for (const std::string& note : run.protection_notes) h += "<p class=\"note\">" + escape_html(note) + "</p>\n";
    h += "<h2>Résumé</h2>\n<table>\n<tr><th>Rendu</th><th>Verdict</th><th>Note</th>"
         "<th>Exécution</th><th>Sortie standard</th><th>Points de contrôle</th></tr>\n";
    for (const Graded& g : run.graded) {
        std::string points;
        for (const CheckpointGrade& c : g.checkpoints)
            points += escape_html(c.name) + " : " + result_french(c.result) + "<br>";
        // The verdict is used directly as the CSS class, so it has to remain one of the plain
        // words pass, close or fail styled above. The href and the id of the later h2 must be
        // built from the same escaped name.
        h += "<tr class=\"" + g.verdict + "\"><td><a href=\"#" + escape_html(g.name) + "\">" +
             escape_html(g.name) + "</a></td><td>" + verdict_french(g.verdict) + "</td><td>" +
             percent(g.grade) + "</td><td>" + escape_html(kind_french(g)) + "</td><td>" +
             (g.kind == "compile-error" ? "—" : output_french(g.output)) + "</td><td>" + points + "</td></tr>\n";
    }
    h += "</table>\n";
    for (const Graded& g : run.graded) {
        h += "<h2 id=\"" + escape_html(g.name) + "\" class=\"" + g.verdict + "\">" + escape_html(g.name) +
             " : " + verdict_french(g.verdict) + ", " + percent(g.grade) + "</h2>\n";
        h += "<p>" + escape_html(kind_french(g)) + ", " + fixed(g.seconds, 2) + " s, " +
             fixed(g.cpu_seconds, 2) + " s de processeur";
        // The replay reason is read only when has_report is set.
        if (g.has_report && !g.replay.reason.empty()) h += ", fin du rejeu : " + escape_html(g.replay.reason);
        h += "</p>\n";
        if (!g.reasons.empty()) {
            h += "<ul>";
            for (const std::string& r : g.reasons) h += "<li>" + escape_html(r) + "</li>";
            h += "</ul>\n";
        }
        // The section of a program that did not compile ends with the compiler's text; continue
        // skips the checkpoints, images and streams. The summary table likewise shows a dash for
        // its output.
        if (g.kind == "compile-error") {
            h += "<h4>Compilation</h4><pre>" + escape_html(g.compile_output) + "</pre>\n";
            continue;
        }
        if (!g.checkpoints.empty()) {
            h += "<table>\n<tr><th>Point de contrôle</th><th>Référence</th><th>Programme</th><th>Différences</th></tr>\n";
            for (const CheckpointGrade& c : g.checkpoints) {
                h += "<tr><td>" + escape_html(c.name) + "<br>" + result_french(c.result);
                if (c.result == CheckpointResult::close || c.result == CheckpointResult::different)
                    h += "<br>" + std::to_string(c.pixels_over) + " pixels au-delà du seuil, " +
                         std::to_string(c.pixels_antialiased) + " d'anticrénelage";
                h += "</td>" + image_cell(c.reference_image, "référence");
                // Each row must fill the four columns of the header: name, reference, then either
                // one cell spanning two or two image cells, 1 + 1 + 2 in each branch.
                if (c.result == CheckpointResult::identical)
                    h += "<td colspan=\"2\">identique à la référence</td>";
                else if (c.result == CheckpointResult::missing)
                    h += "<td colspan=\"2\" class=\"vide\">pas atteint</td>";
                else
                    h += image_cell(c.image, "programme") + image_cell(c.diff_image, "différences");
                h += "</tr>\n";
            }
            h += "</table>\n<p class=\"note\">Différences : la référence pâlie, en rouge les pixels "
                 "qui diffèrent, en jaune l'anticrénelage.</p>\n";
        }
        // Kept outside the checkpoint block, so the last frame also appears for a program with no
        // checkpoints.
        if (!g.last_frame.empty()) {
            std::string p = escape_html(g.last_frame);
            h += "<h4>Dernière image montrée</h4><p><a href=\"" + p + "\"><img src=\"" + p +
                 "\" alt=\"dernière image\" width=\"320\"></a></p>\n";
        }
        h += "<h4>Sortie standard : " + std::string(output_french(g.output)) + "</h4>\n";
        // For same_but_spaces the heading alone tells the result; the diff is printed only for a
        // real difference.
        if (g.output == OutputMatch::different) h += "<pre>" + escape_html(g.output_diff) + "</pre>\n";
        h += stream_block("Sortie standard du programme", g.out, g.out_cut);
        h += stream_block("Erreur standard du programme", g.err, g.err_cut);
    }
    h += "</body>\n</html>\n";
    return save(path, h, error);
}

// The JSON is assembled by hand. Free text passes through json_string, while verdict and kind are
// put between quotes unchanged and must therefore stay plain words without quotes or backslashes.
bool write_json(const std::string& path, const GradingRun& run, std::string& error) {
    std::string j = "{\n  \"scenario\": " + json_string(run.scenario) +
                    ",\n  \"reference\": " + json_string(run.reference_path) +
                    ",\n  \"protections\": " + json_string(run.protections) +
                    ",\n  \"shard\": " + (run.shard.empty() ? "null" : json_string(run.shard)) +
                    ",\n  \"programs\": [";
    bool first = true;
    for (const Graded& g : run.graded) {
        // The separator comes before each element, so no comma trails the last one: two programs
        // give "\n{A},\n{B}", and an empty run still closes as a valid empty array.
        j += first ? "\n" : ",\n";
        first = false;
        j += "    {\"program\": " + json_string(g.name) + ", \"path\": " + json_string(g.path) +
             ", \"verdict\": \"" + g.verdict + "\", \"grade\": " + fixed(g.grade, 4) +
             ", \"compiled\": " + (g.compiled ? "true" : "false") +
             ", \"output\": " + (g.kind == "compile-error" ? "null" : std::string("\"") + output_token(g.output) + "\"") +
             ",\n     \"checkpoints\": [";
        for (std::size_t i = 0; i < g.checkpoints.size(); ++i) {
            const CheckpointGrade& c = g.checkpoints[i];
            // The std::string wrapper is needed because two C string pointers cannot be joined
            // with +.
            j += std::string(i ? ", " : "") + "{\"name\": " + json_string(c.name) + ", \"result\": \"" +
                 result_token(c.result) + "\", \"pixels_over\": " + std::to_string(c.pixels_over) +
                 ", \"pixels_antialiased\": " + std::to_string(c.pixels_antialiased) +
                 ", \"weight\": " + fixed(c.weight, 3) + "}";
        }
        j += "],\n     \"reasons\": [";
        for (std::size_t i = 0; i < g.reasons.size(); ++i) j += std::string(i ? ", " : "") + json_string(g.reasons[i]);
        // The signal field is null when signal_token returns an empty string, whatever the kind;
        // status instead depends on the kind and is null unless it is "ended".
        std::string abbrev = signal_token(g.signal);
        j += "],\n     \"run\": {\"kind\": \"" + g.kind + "\", \"status\": " +
             (g.kind == "ended" ? std::to_string(g.status) : "null") + ", \"signal\": " +
             (abbrev.empty() ? "null" : "\"" + abbrev + "\"") + ", \"seconds\": " +
             fixed(g.seconds, 3) + ", \"cpu_seconds\": " + fixed(g.cpu_seconds, 3) + "}}";
    }
    j += "\n  ]\n}\n";
    return save(path, j, error);
}

bool write_junit(const std::string& path, const GradingRun& run, std::string& error) {
    // The totals are attributes of the opening tags, so they need a pass of their own before any
    // testcase is written. Verdicts pass, close and fail lasting 1.5, 2 and 0.25 s give tests 3,
    // failures 1 and time 3.750: "close" does not fail the CI.
    int failures = 0;
    double seconds = 0;
    for (const Graded& g : run.graded) {
        failures += g.verdict == "fail";
        seconds += g.seconds;
    }
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"zarn-grade\" tests=\"" +
                    std::to_string(run.graded.size()) + "\" failures=\"" + std::to_string(failures) + "\">\n";
    x += "<testsuite name=\"" + escape_xml(run.scenario) + "\" tests=\"" + std::to_string(run.graded.size()) +
         "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\" time=\"" + fixed(seconds, 3) + "\">\n";
    for (const Graded& g : run.graded) {
        x += "<testcase classname=\"zarn-grade\" name=\"" + escape_xml(g.name) + "\" time=\"" +
             fixed(g.seconds, 3) + "\">\n";
        x += "<properties><property name=\"verdict\" value=\"" + g.verdict + "\"/><property name=\"grade\" value=\"" +
             fixed(g.grade, 4) + "\"/><property name=\"kind\" value=\"" + g.kind + "\"/></properties>\n";
        std::string summary = std::string(verdict_french(g.verdict)) + ", " + percent(g.grade) + " : " + kind_french(g);
        // This must remain the same test as in the counting loop, or the failures attribute would
        // disagree with the number of failure elements.
        if (g.verdict == "fail") {
            // The details are the reasons, one per line, followed by either the compiler's text or
            // the output diff, never both. They are gathered raw and escaped once, as a whole,
            // when inserted.
            std::string details;
            for (const std::string& r : g.reasons) details += r + "\n";
            if (g.kind == "compile-error") details += g.compile_output;
            else if (g.output == OutputMatch::different) details += g.output_diff;
            x += "<failure message=\"" + escape_xml(summary) + "\">" + escape_xml(details) + "</failure>\n";
        }
        // Both streams are written for passing programs too, and after the failure element, the
        // order in which JUnit readers expect them.
        x += "<system-out>" + escape_xml(g.out) + "</system-out>\n";
        x += "<system-err>" + escape_xml(g.err) + "</system-err>\n";
        x += "</testcase>\n";
    }
    x += "</testsuite>\n</testsuites>\n";
    return save(path, x, error);
}

}  // namespace zarn::grade
