#!/usr/bin/env python3
"""Writes the web version's pages: index.html, which lists the examples by level with their
descriptions and gallery pictures and runs the chosen one, and <program>.html for each example.

    web/make_pages.py ROOT OUT PROGRAM...

The titles and descriptions come from the project's list of the examples (examples.tsv), as
those of the desktop's examples browser do, so that both lists say the same. Each example's page
shows its source beside it (web/zarn.js colours it), with the two commands that build and run
it, word for word those of the desktop's examples browser.
"""
import html
import os
import sys

LEVELS = [("beginner", "Débutant"), ("medium", "Intermédiaire"), ("advanced", "Avancé")]
NO_WINDOW = "Cet exemple n'ouvre pas de fenêtre : ce qu'il écrit s'affiche sous le cadre."

def read_examples(root):
    examples = []
    with open(os.path.join(root, "examples.tsv"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line.startswith("level\t"):
                continue
            (level, number, program, source, title, summary, shows, _input, _ends, _links,
             _data, note) = line.split("\t")
            if note == "-":
                note = "" if shows == "window" else NO_WINDOW
            examples.append(dict(level=level, number=int(number), program=program, source=source,
                                 title=title, summary=summary, note=note))
    return examples


def page(title, body_class, body, scripts="", head=""):
    return f"""<!doctype html>
<html lang="fr">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(title)}</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="zarn.css">
{head}</head>
<body class="{body_class}">
{body}
{scripts}</body>
</html>
"""


# The desktop's examples browser shows the same two commands (tools/browser).
def command_in_repository(x):
    return f"cmake --build build --target {x['program']} && build/bin/{x['program']}"


def command_installed(x):
    return f"c++ {x['source']} $(pkg-config --cflags --libs zarn-0) -o {x['program']} && ./{x['program']}"


def example_page(example, level_name, source_text):
    e = {k: html.escape(str(v)) for k, v in example.items()}
    note = f'<p class="note">{e["note"]}</p>' if example["note"] else ""
    body = f"""<header>
<a class="back" href="index.html">← Tous les exemples</a>
<h1>{level_name} {e["number"]} · {e["title"]}</h1>
<p class="summary">{e["summary"]} <code>{e["source"]}</code></p>
</header>
<main>
<div id="run">
{note}
<div id="stage">
<canvas id="canvas" tabindex="0" width="640" height="480"></canvas>
<canvas id="last-frame" hidden></canvas>
<button id="sound" type="button" hidden>♪ Cliquez pour activer le son</button>
<div id="ended" hidden></div>
</div>
<div id="controls">
<button id="close" type="button" title="Demande la fermeture de la fenêtre, comme sa croix">Fermer</button>
<button id="fullscreen" type="button" title="Plein écran (touche F11)">Plein écran (F11)</button>
<span id="status">Chargement…</span>
</div>
<pre id="output" aria-live="polite"></pre>
</div>
<section id="source" aria-label="Code source" hidden>
<h2>Code source : <code>{e["source"]}</code></h2>
<dl id="commands">
<dt>Dans le dépôt :</dt><dd><code>{html.escape(command_in_repository(example))}</code></dd>
<dt>Avec ZARN installé :</dt><dd><code>{html.escape(command_installed(example))}</code></dd>
</dl>
<pre id="code"><code>{html.escape(source_text)}</code></pre>
</section>
</main>"""
    package = f'<script src="{e["program"]}.data.js"></script>\n' if example["has_data"] else ""
    scripts = f"""<script>var ZARN_PROGRAM = "{e["program"]}";</script>
<script src="zarn.js"></script>
{package}<script src="{e["program"]}.js"></script>
"""
    # The program's WebAssembly and its data package are fetched from the start, while the
    # scripts before them load: the program asks for them with the same requests.
    head = f'<link rel="preload" href="{e["program"]}.wasm" as="fetch" type="application/wasm" crossorigin>\n'
    if example["has_data"]:
        head += f'<link rel="preload" href="{e["program"]}.data" as="fetch" crossorigin>\n'
    return page(f'{example["title"]} — ZARN', "example", body, scripts, head)


def index_page(examples):
    sections = []
    for level, name in LEVELS:
        cards = []
        for x in (x for x in examples if x["level"] == level):
            e = {k: html.escape(str(v)) for k, v in x.items()}
            picture = f'<img src="gallery/{e["program"]}.png" alt="" loading="lazy">' \
                if x["has_picture"] else '<div class="no-picture">♪</div>'
            cards.append(f"""<li><a class="card" href="{e["program"]}.html" data-program="{e["program"]}">
{picture}
<span class="title">{e["number"]}. {e["title"]}</span>
<span class="summary">{e["summary"]}</span>
</a></li>""")
        sections.append(f'<section><h2>{name}</h2>\n<ul class="cards">\n' + "\n".join(cards)
                        + "\n</ul>\n</section>")
    body = f"""<header>
<h1>ZARN · les exemples</h1>
<p class="summary">Choisissez un exemple : il tourne ici, dans la page, avec le clavier, la souris
et le son. Chaque exemple a aussi sa propre page (clic du milieu sur sa carte).</p>
</header>
<div id="browser">
<div id="runner" hidden>
<iframe id="frame" title="Exemple en cours" allow="fullscreen; autoplay"></iframe>
</div>
<nav id="list">
{chr(10).join(sections)}
</nav>
</div>"""
    script = """<script>
// The chosen example runs in the frame above the list, from its own page; the list stays.
document.querySelectorAll('#list .card').forEach(function (card) {
    card.addEventListener('click', function (event) {
        if (event.ctrlKey || event.metaKey || event.shiftKey || event.button !== 0) return;
        event.preventDefault();
        document.querySelectorAll('#list .card.chosen').forEach(function (c) {
            c.classList.remove('chosen');
        });
        card.classList.add('chosen');
        var frame = document.getElementById('frame');
        var runner = document.getElementById('runner');
        runner.hidden = false;
        frame.src = card.getAttribute('href') + '?dans-la-liste';
        runner.scrollIntoView({ block: 'start' });
        frame.focus();
    });
});
document.getElementById('frame').addEventListener('load', function () {
    this.focus();
});
</script>
"""
    return page("ZARN · les exemples", "index", body, script)


def main():
    root, out, programs = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    examples = read_examples(root)
    listed = {x["program"] for x in examples}
    if len(examples) != 32 or listed != programs:
        sys.exit(f"la table des exemples ne correspond pas aux programmes construits : "
                 f"{sorted(listed ^ programs)}")
    names = dict(LEVELS)
    for x in examples:
        x["has_picture"] = os.path.exists(os.path.join(root, "docs/gallery", x["program"] + ".png"))
        # its data package, when it has one (tools/build_web.sh)
        x["has_data"] = os.path.exists(os.path.join(out, x["program"] + ".data.js"))
        with open(os.path.join(root, x["source"]), encoding="utf-8") as f:
            source_text = f.read()
        with open(os.path.join(out, x["program"] + ".html"), "w", encoding="utf-8") as f:
            f.write(example_page(x, names[x["level"]], source_text))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(index_page(examples))


if __name__ == "__main__":
    main()
