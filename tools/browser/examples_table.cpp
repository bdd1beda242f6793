// The 32 examples as the browser lists them. The program names are those that the build
// gives (level_number_topic); the texts are for students, in French.
#include "examples_table.h"

namespace browser {

namespace {
constexpr const char* kTerminal = "Cet exemple n'ouvre pas de fenêtre : il écrit dans le "
                                  "terminal d'où la liste a été lancée, et l'aperçu le montre "
                                  "quand il se termine.";
}  // namespace

const ExampleInfo kExamples[] = {
    {Level::beginner, 1, "beginner_1_hello_world", "beginner/1_hello_world.cpp",
     "Bonjour le monde", "Ouvrir une fenêtre et y écrire un texte", nullptr},
    {Level::beginner, 2, "beginner_2_shapes", "beginner/2_shapes.cpp",
     "Formes", "Points, lignes, rectangles, cercles, polygones, courbe", nullptr},
    {Level::beginner, 3, "beginner_3_random", "beginner/3_random.cpp",
     "Nombres aléatoires", "Tirer au hasard un entier, un réel et un booléen", kTerminal},
    {Level::beginner, 4, "beginner_4_texts_and_boxes", "beginner/4_texts_and_boxes.cpp",
     "Textes et boîtes", "Un texte simple et deux boîtes de texte", nullptr},
    {Level::beginner, 5, "beginner_5_mouse", "beginner/5_mouse.cpp",
     "Clic de souris", "Attendre un clic, puis dessiner un cercle à cet endroit", nullptr},
    {Level::beginner, 6, "beginner_6_keyboard", "beginner/6_keyboard.cpp",
     "Clavier", "Attendre une touche et dire si c'était la touche k", nullptr},
    {Level::beginner, 7, "beginner_7_prompt", "beginner/7_prompt.cpp",
     "Zone de saisie", "Taper une ligne de texte, puis la voir affichée", nullptr},
    {Level::beginner, 8, "beginner_8_mouse_keyboard_timer", "beginner/8_mouse_keyboard_timer.cpp",
     "Attentes combinées", "Attendre une touche, un clic ou un délai", nullptr},
    {Level::beginner, 9, "beginner_9_colors", "beginner/9_colors.cpp",
     "Catalogue de couleurs", "Les couleurs nommées ; un clic donne leur nom", nullptr},
    {Level::beginner, 10, "beginner_10_library_informations",
     "beginner/10_library_informations.cpp",
     "La bibliothèque", "Nom, version, licence et adresse de ZARN", nullptr},

    {Level::medium, 1, "medium_1_keyboard_events", "medium/1_keyboard_events.cpp",
     "Événements du clavier", "Compter les touches dans une boucle d'événements", nullptr},
    {Level::medium, 2, "medium_2_mouse_events", "medium/2_mouse_events.cpp",
     "Événements de la souris", "Suivre les mouvements de la souris", nullptr},
    {Level::medium, 3, "medium_3_prompt_events", "medium/3_prompt_events.cpp",
     "Saisies sans attendre", "Deux zones de saisie servies par des événements", nullptr},
    {Level::medium, 4, "medium_4_events", "medium/4_events.cpp",
     "Tous les événements", "Touches, clics, mouvements et saisies dans une boucle", nullptr},
    {Level::medium, 5, "medium_5_exit", "medium/5_exit.cpp",
     "Fermeture de la fenêtre", "Lancer une fonction quand on ferme la fenêtre", nullptr},
    {Level::medium, 6, "medium_6_colors", "medium/6_colors.cpp",
     "Sélecteur de couleur", "Choisir une couleur à la souris dans un triangle", nullptr},
    {Level::medium, 7, "medium_7_time", "medium/7_time.cpp",
     "Heure et date", "Le temps écoulé, la date et l'heure, en direct", nullptr},
    {Level::medium, 8, "medium_8_full_screen", "medium/8_full_screen.cpp",
     "Plein écran", "Passer en plein écran et changer la taille", nullptr},
    {Level::medium, 9, "medium_9_keyboard_accents", "medium/9_keyboard_accents.cpp",
     "Accents au clavier", "Afficher le caractère tapé, accents compris", nullptr},
    {Level::medium, 10, "medium_10_mouse_or_keyboard_access",
     "medium/10_mouse_or_keyboard_access.cpp",
     "État souris et clavier", "Lire la souris et les touches sans événement", nullptr},

    {Level::advanced, 1, "advanced_1_texts_and_boxes", "advanced/1_texts_and_boxes.cpp",
     "Textes mesurés", "Mesurer un texte et une boîte pour les centrer", nullptr},
    {Level::advanced, 2, "advanced_2_font", "advanced/2_font.cpp",
     "Police", "Écrire avec une police TrueType chargée d'un fichier", nullptr},
    {Level::advanced, 3, "advanced_3_music", "advanced/3_music.cpp",
     "Musique", "Jouer une musique en fond pendant vingt secondes",
     "Cet exemple n'ouvre pas de fenêtre : écoutez la musique (vingt secondes)."},
    {Level::advanced, 4, "advanced_4_sound", "advanced/4_sound.cpp",
     "Son", "Jouer un son à chaque touche pressée", nullptr},
    {Level::advanced, 5, "advanced_5_playlist", "advanced/5_playlist.cpp",
     "Liste de lecture", "Une place réservée : il le dit dans le terminal", kTerminal},
    {Level::advanced, 6, "advanced_6_image", "advanced/6_image.cpp",
     "Image", "Charger une image, la réduire et l'afficher", nullptr},
    {Level::advanced, 7, "advanced_7_transparency", "advanced/7_transparency.cpp",
     "Transparence", "Trois façons de traiter la transparence d'une image", nullptr},
    {Level::advanced, 8, "advanced_8_zone_click", "advanced/8_zone_click.cpp",
     "Clic sur une zone", "Reconnaître le pays cliqué sur une carte", nullptr},
    {Level::advanced, 9, "advanced_9_animation", "advanced/9_animation.cpp",
     "Animation", "Une créature qui marche, image par image", nullptr},
    {Level::advanced, 10, "advanced_10_read_xml_file", "advanced/10_read_xml_file.cpp",
     "Fichier XML", "Lire un texte et des nombres dans un fichier XML", kTerminal},
    {Level::advanced, 11, "advanced_11_animation_book", "advanced/11_animation_book.cpp",
     "Livre d'animations", "Des animations décrites dans un fichier XML", nullptr},
    {Level::advanced, 12, "advanced_12_paths", "advanced/12_paths.cpp",
     "Chemins", "Les chemins des fichiers et des dossiers", kTerminal},
};

const std::size_t kExampleCount = sizeof kExamples / sizeof kExamples[0];
static_assert(sizeof kExamples / sizeof kExamples[0] == 32, "the browser lists the 32 examples");

const char* level_name(Level level) {
    switch (level) {
        case Level::beginner: return "Débutant";
        case Level::medium: return "Intermédiaire";
        case Level::advanced: return "Avancé";
    }
    return "";
}

}  // namespace browser
