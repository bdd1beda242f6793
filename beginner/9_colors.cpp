// Exemple : le catalogue des couleurs nommées de la bibliothèque, en une grille de cases.
// Un clic sur une case écrit le nom de sa couleur et l'affiche dans un cadre ; un second
// clic efface le cadre. Le programme tourne jusqu'à ce qu'on ferme la fenêtre.
// Fonctions présentées : ZARN_draw_filled_rectangle, ZARN_wait_mouse,
// ZARN_draw_adapted_text_box (et les noms ZARN_COLOR_... de ZARN_color.h).
#include <stdio.h>

#include <ZARN/ZARN_all.h>

// Shows 752 named colours as a grid of cells and turns a click back into the name of the colour
// under it. Two parallel tables share one index: a cell's number gives its place in the grid, its
// colour and its name, so the tables must keep the same order and length. The sizes are derived
// once and serve both the drawing and its inverse, the reading of a click. Each turn of the
// endless loop redraws the grid, waits for a choosing click, shows the name, then waits for a
// second click before starting again.
int main(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    // Les noms des couleurs ; le nom i est celui de la couleur couleur[i].
    const char* couleur_string[752] = {
        // DÉBUT des noms générés par tools/make_color_table.py (ne pas modifier à la main)
        "ZARN_COLOR_SNOW",
        "ZARN_COLOR_GHOST_WHITE",
        "ZARN_COLOR_GHOSTWHITE",
        "ZARN_COLOR_WHITE_SMOKE",
        "ZARN_COLOR_WHITESMOKE",
        "ZARN_COLOR_GAINSBORO",
        "ZARN_COLOR_FLORAL_WHITE",
        "ZARN_COLOR_FLORALWHITE",
        "ZARN_COLOR_OLD_LACE",
        "ZARN_COLOR_OLDLACE",
        "ZARN_COLOR_LINEN",
        "ZARN_COLOR_ANTIQUE_WHITE",
        "ZARN_COLOR_ANTIQUEWHITE",
        "ZARN_COLOR_PAPAYA_WHIP",
        "ZARN_COLOR_PAPAYAWHIP",
        "ZARN_COLOR_BLANCHED_ALMOND",
        "ZARN_COLOR_BLANCHEDALMOND",
        "ZARN_COLOR_BISQUE",
        "ZARN_COLOR_PEACH_PUFF",
        "ZARN_COLOR_PEACHPUFF",
        "ZARN_COLOR_NAVAJO_WHITE",
        "ZARN_COLOR_NAVAJOWHITE",
        "ZARN_COLOR_MOCCASIN",
        "ZARN_COLOR_CORNSILK",
        "ZARN_COLOR_IVORY",
        "ZARN_COLOR_LEMON_CHIFFON",
        "ZARN_COLOR_LEMONCHIFFON",
        "ZARN_COLOR_SEASHELL",
        "ZARN_COLOR_HONEYDEW",
        "ZARN_COLOR_MINT_CREAM",
        "ZARN_COLOR_MINTCREAM",
        "ZARN_COLOR_AZURE",
        "ZARN_COLOR_ALICE_BLUE",
        "ZARN_COLOR_ALICEBLUE",
        "ZARN_COLOR_LAVENDER",
        "ZARN_COLOR_LAVENDER_BLUSH",
        "ZARN_COLOR_LAVENDERBLUSH",
        "ZARN_COLOR_MISTY_ROSE",
        "ZARN_COLOR_MISTYROSE",
        "ZARN_COLOR_WHITE",
        "ZARN_COLOR_BLACK",
        "ZARN_COLOR_DARK_SLATE_GRAY",
        "ZARN_COLOR_DARKSLATEGRAY",
        "ZARN_COLOR_DARK_SLATE_GREY",
        "ZARN_COLOR_DARKSLATEGREY",
        "ZARN_COLOR_DIM_GRAY",
        "ZARN_COLOR_DIMGRAY",
        "ZARN_COLOR_DIM_GREY",
        "ZARN_COLOR_DIMGREY",
        "ZARN_COLOR_SLATE_GRAY",
        "ZARN_COLOR_SLATEGRAY",
        "ZARN_COLOR_SLATE_GREY",
        "ZARN_COLOR_SLATEGREY",
        "ZARN_COLOR_LIGHT_SLATE_GRAY",
        "ZARN_COLOR_LIGHTSLATEGRAY",
        "ZARN_COLOR_LIGHT_SLATE_GREY",
        "ZARN_COLOR_LIGHTSLATEGREY",
        "ZARN_COLOR_GRAY",
        "ZARN_COLOR_GREY",
        "ZARN_COLOR_LIGHT_GREY",
        "ZARN_COLOR_LIGHTGREY",
        "ZARN_COLOR_LIGHT_GRAY",
        "ZARN_COLOR_LIGHTGRAY",
        "ZARN_COLOR_MIDNIGHT_BLUE",
        "ZARN_COLOR_MIDNIGHTBLUE",
        "ZARN_COLOR_NAVY",
        "ZARN_COLOR_NAVY_BLUE",
        "ZARN_COLOR_NAVYBLUE",
        "ZARN_COLOR_CORNFLOWER_BLUE",
        "ZARN_COLOR_CORNFLOWERBLUE",
        "ZARN_COLOR_DARK_SLATE_BLUE",
        "ZARN_COLOR_DARKSLATEBLUE",
        "ZARN_COLOR_SLATE_BLUE",
        "ZARN_COLOR_SLATEBLUE",
        "ZARN_COLOR_MEDIUM_SLATE_BLUE",
        "ZARN_COLOR_MEDIUMSLATEBLUE",
        "ZARN_COLOR_LIGHT_SLATE_BLUE",
        "ZARN_COLOR_LIGHTSLATEBLUE",
        "ZARN_COLOR_MEDIUM_BLUE",
        "ZARN_COLOR_MEDIUMBLUE",
        "ZARN_COLOR_ROYAL_BLUE",
        "ZARN_COLOR_ROYALBLUE",
        "ZARN_COLOR_BLUE",
        "ZARN_COLOR_DODGER_BLUE",
        "ZARN_COLOR_DODGERBLUE",
        "ZARN_COLOR_DEEP_SKY_BLUE",
        "ZARN_COLOR_DEEPSKYBLUE",
        "ZARN_COLOR_SKY_BLUE",
        "ZARN_COLOR_SKYBLUE",
        "ZARN_COLOR_LIGHT_SKY_BLUE",
        "ZARN_COLOR_LIGHTSKYBLUE",
        "ZARN_COLOR_STEEL_BLUE",
        "ZARN_COLOR_STEELBLUE",
        "ZARN_COLOR_LIGHT_STEEL_BLUE",
        "ZARN_COLOR_LIGHTSTEELBLUE",
        "ZARN_COLOR_LIGHT_BLUE",
        "ZARN_COLOR_LIGHTBLUE",
        "ZARN_COLOR_POWDER_BLUE",
        "ZARN_COLOR_POWDERBLUE",
        "ZARN_COLOR_PALE_TURQUOISE",
        "ZARN_COLOR_PALETURQUOISE",
        "ZARN_COLOR_DARK_TURQUOISE",
        "ZARN_COLOR_DARKTURQUOISE",
        "ZARN_COLOR_MEDIUM_TURQUOISE",
        "ZARN_COLOR_MEDIUMTURQUOISE",
        "ZARN_COLOR_TURQUOISE",
        "ZARN_COLOR_CYAN",
        "ZARN_COLOR_LIGHT_CYAN",
        "ZARN_COLOR_LIGHTCYAN",
        "ZARN_COLOR_CADET_BLUE",
        "ZARN_COLOR_CADETBLUE",
        "ZARN_COLOR_MEDIUM_AQUAMARINE",
        "ZARN_COLOR_MEDIUMAQUAMARINE",
        "ZARN_COLOR_AQUAMARINE",
        "ZARN_COLOR_DARK_GREEN",
        "ZARN_COLOR_DARKGREEN",
        "ZARN_COLOR_DARK_OLIVE_GREEN",
        "ZARN_COLOR_DARKOLIVEGREEN",
        "ZARN_COLOR_DARK_SEA_GREEN",
        "ZARN_COLOR_DARKSEAGREEN",
        "ZARN_COLOR_SEA_GREEN",
        "ZARN_COLOR_SEAGREEN",
        "ZARN_COLOR_MEDIUM_SEA_GREEN",
        "ZARN_COLOR_MEDIUMSEAGREEN",
        "ZARN_COLOR_LIGHT_SEA_GREEN",
        "ZARN_COLOR_LIGHTSEAGREEN",
        "ZARN_COLOR_PALE_GREEN",
        "ZARN_COLOR_PALEGREEN",
        "ZARN_COLOR_SPRING_GREEN",
        "ZARN_COLOR_SPRINGGREEN",
        "ZARN_COLOR_LAWN_GREEN",
        "ZARN_COLOR_LAWNGREEN",
        "ZARN_COLOR_GREEN",
        "ZARN_COLOR_CHARTREUSE",
        "ZARN_COLOR_MEDIUM_SPRING_GREEN",
        "ZARN_COLOR_MEDIUMSPRINGGREEN",
        "ZARN_COLOR_GREEN_YELLOW",
        "ZARN_COLOR_GREENYELLOW",
        "ZARN_COLOR_LIME_GREEN",
        "ZARN_COLOR_LIMEGREEN",
        "ZARN_COLOR_YELLOW_GREEN",
        "ZARN_COLOR_YELLOWGREEN",
        "ZARN_COLOR_FOREST_GREEN",
        "ZARN_COLOR_FORESTGREEN",
        "ZARN_COLOR_OLIVE_DRAB",
        "ZARN_COLOR_OLIVEDRAB",
        "ZARN_COLOR_DARK_KHAKI",
        "ZARN_COLOR_DARKKHAKI",
        "ZARN_COLOR_KHAKI",
        "ZARN_COLOR_PALE_GOLDENROD",
        "ZARN_COLOR_PALEGOLDENROD",
        "ZARN_COLOR_LIGHT_GOLDENROD_YELLOW",
        "ZARN_COLOR_LIGHTGOLDENRODYELLOW",
        "ZARN_COLOR_LIGHT_YELLOW",
        "ZARN_COLOR_LIGHTYELLOW",
        "ZARN_COLOR_YELLOW",
        "ZARN_COLOR_GOLD",
        "ZARN_COLOR_LIGHT_GOLDENROD",
        "ZARN_COLOR_LIGHTGOLDENROD",
        "ZARN_COLOR_GOLDENROD",
        "ZARN_COLOR_DARK_GOLDENROD",
        "ZARN_COLOR_DARKGOLDENROD",
        "ZARN_COLOR_ROSY_BROWN",
        "ZARN_COLOR_ROSYBROWN",
        "ZARN_COLOR_INDIAN_RED",
        "ZARN_COLOR_INDIANRED",
        "ZARN_COLOR_SADDLE_BROWN",
        "ZARN_COLOR_SADDLEBROWN",
        "ZARN_COLOR_SIENNA",
        "ZARN_COLOR_PERU",
        "ZARN_COLOR_BURLYWOOD",
        "ZARN_COLOR_BEIGE",
        "ZARN_COLOR_WHEAT",
        "ZARN_COLOR_SANDY_BROWN",
        "ZARN_COLOR_SANDYBROWN",
        "ZARN_COLOR_TAN",
        "ZARN_COLOR_CHOCOLATE",
        "ZARN_COLOR_FIREBRICK",
        "ZARN_COLOR_BROWN",
        "ZARN_COLOR_DARK_SALMON",
        "ZARN_COLOR_DARKSALMON",
        "ZARN_COLOR_SALMON",
        "ZARN_COLOR_LIGHT_SALMON",
        "ZARN_COLOR_LIGHTSALMON",
        "ZARN_COLOR_ORANGE",
        "ZARN_COLOR_DARK_ORANGE",
        "ZARN_COLOR_DARKORANGE",
        "ZARN_COLOR_CORAL",
        "ZARN_COLOR_LIGHT_CORAL",
        "ZARN_COLOR_LIGHTCORAL",
        "ZARN_COLOR_TOMATO",
        "ZARN_COLOR_ORANGE_RED",
        "ZARN_COLOR_ORANGERED",
        "ZARN_COLOR_RED",
        "ZARN_COLOR_HOT_PINK",
        "ZARN_COLOR_HOTPINK",
        "ZARN_COLOR_DEEP_PINK",
        "ZARN_COLOR_DEEPPINK",
        "ZARN_COLOR_PINK",
        "ZARN_COLOR_LIGHT_PINK",
        "ZARN_COLOR_LIGHTPINK",
        "ZARN_COLOR_PALE_VIOLET_RED",
        "ZARN_COLOR_PALEVIOLETRED",
        "ZARN_COLOR_MAROON",
        "ZARN_COLOR_MEDIUM_VIOLET_RED",
        "ZARN_COLOR_MEDIUMVIOLETRED",
        "ZARN_COLOR_VIOLET_RED",
        "ZARN_COLOR_VIOLETRED",
        "ZARN_COLOR_MAGENTA",
        "ZARN_COLOR_VIOLET",
        "ZARN_COLOR_PLUM",
        "ZARN_COLOR_ORCHID",
        "ZARN_COLOR_MEDIUM_ORCHID",
        "ZARN_COLOR_MEDIUMORCHID",
        "ZARN_COLOR_DARK_ORCHID",
        "ZARN_COLOR_DARKORCHID",
        "ZARN_COLOR_DARK_VIOLET",
        "ZARN_COLOR_DARKVIOLET",
        "ZARN_COLOR_BLUE_VIOLET",
        "ZARN_COLOR_BLUEVIOLET",
        "ZARN_COLOR_PURPLE",
        "ZARN_COLOR_MEDIUM_PURPLE",
        "ZARN_COLOR_MEDIUMPURPLE",
        "ZARN_COLOR_THISTLE",
        "ZARN_COLOR_SNOW1",
        "ZARN_COLOR_SNOW2",
        "ZARN_COLOR_SNOW3",
        "ZARN_COLOR_SNOW4",
        "ZARN_COLOR_SEASHELL1",
        "ZARN_COLOR_SEASHELL2",
        "ZARN_COLOR_SEASHELL3",
        "ZARN_COLOR_SEASHELL4",
        "ZARN_COLOR_ANTIQUEWHITE1",
        "ZARN_COLOR_ANTIQUEWHITE2",
        "ZARN_COLOR_ANTIQUEWHITE3",
        "ZARN_COLOR_ANTIQUEWHITE4",
        "ZARN_COLOR_BISQUE1",
        "ZARN_COLOR_BISQUE2",
        "ZARN_COLOR_BISQUE3",
        "ZARN_COLOR_BISQUE4",
        "ZARN_COLOR_PEACHPUFF1",
        "ZARN_COLOR_PEACHPUFF2",
        "ZARN_COLOR_PEACHPUFF3",
        "ZARN_COLOR_PEACHPUFF4",
        "ZARN_COLOR_NAVAJOWHITE1",
        "ZARN_COLOR_NAVAJOWHITE2",
        "ZARN_COLOR_NAVAJOWHITE3",
        "ZARN_COLOR_NAVAJOWHITE4",
        "ZARN_COLOR_LEMONCHIFFON1",
        "ZARN_COLOR_LEMONCHIFFON2",
        "ZARN_COLOR_LEMONCHIFFON3",
        "ZARN_COLOR_LEMONCHIFFON4",
        "ZARN_COLOR_CORNSILK1",
        "ZARN_COLOR_CORNSILK2",
        "ZARN_COLOR_CORNSILK3",
        "ZARN_COLOR_CORNSILK4",
        "ZARN_COLOR_IVORY1",
        "ZARN_COLOR_IVORY2",
        "ZARN_COLOR_IVORY3",
        "ZARN_COLOR_IVORY4",
        "ZARN_COLOR_HONEYDEW1",
        "ZARN_COLOR_HONEYDEW2",
        "ZARN_COLOR_HONEYDEW3",
        "ZARN_COLOR_HONEYDEW4",
        "ZARN_COLOR_LAVENDERBLUSH1",
        "ZARN_COLOR_LAVENDERBLUSH2",
        "ZARN_COLOR_LAVENDERBLUSH3",
        "ZARN_COLOR_LAVENDERBLUSH4",
        "ZARN_COLOR_MISTYROSE1",
        "ZARN_COLOR_MISTYROSE2",
        "ZARN_COLOR_MISTYROSE3",
        "ZARN_COLOR_MISTYROSE4",
        "ZARN_COLOR_AZURE1",
        "ZARN_COLOR_AZURE2",
        "ZARN_COLOR_AZURE3",
        "ZARN_COLOR_AZURE4",
        "ZARN_COLOR_SLATEBLUE1",
        "ZARN_COLOR_SLATEBLUE2",
        "ZARN_COLOR_SLATEBLUE3",
        "ZARN_COLOR_SLATEBLUE4",
        "ZARN_COLOR_ROYALBLUE1",
        "ZARN_COLOR_ROYALBLUE2",
        "ZARN_COLOR_ROYALBLUE3",
        "ZARN_COLOR_ROYALBLUE4",
        "ZARN_COLOR_BLUE1",
        "ZARN_COLOR_BLUE2",
        "ZARN_COLOR_BLUE3",
        "ZARN_COLOR_BLUE4",
        "ZARN_COLOR_DODGERBLUE1",
        "ZARN_COLOR_DODGERBLUE2",
        "ZARN_COLOR_DODGERBLUE3",
        "ZARN_COLOR_DODGERBLUE4",
        "ZARN_COLOR_STEELBLUE1",
        "ZARN_COLOR_STEELBLUE2",
        "ZARN_COLOR_STEELBLUE3",
        "ZARN_COLOR_STEELBLUE4",
        "ZARN_COLOR_DEEPSKYBLUE1",
        "ZARN_COLOR_DEEPSKYBLUE2",
        "ZARN_COLOR_DEEPSKYBLUE3",
        "ZARN_COLOR_DEEPSKYBLUE4",
        "ZARN_COLOR_SKYBLUE1",
        "ZARN_COLOR_SKYBLUE2",
        "ZARN_COLOR_SKYBLUE3",
        "ZARN_COLOR_SKYBLUE4",
        "ZARN_COLOR_LIGHTSKYBLUE1",
        "ZARN_COLOR_LIGHTSKYBLUE2",
        "ZARN_COLOR_LIGHTSKYBLUE3",
        "ZARN_COLOR_LIGHTSKYBLUE4",
        "ZARN_COLOR_SLATEGRAY1",
        "ZARN_COLOR_SLATEGRAY2",
        "ZARN_COLOR_SLATEGRAY3",
        "ZARN_COLOR_SLATEGRAY4",
        "ZARN_COLOR_LIGHTSTEELBLUE1",
        "ZARN_COLOR_LIGHTSTEELBLUE2",
        "ZARN_COLOR_LIGHTSTEELBLUE3",
        "ZARN_COLOR_LIGHTSTEELBLUE4",
        "ZARN_COLOR_LIGHTBLUE1",
        "ZARN_COLOR_LIGHTBLUE2",
        "ZARN_COLOR_LIGHTBLUE3",
        "ZARN_COLOR_LIGHTBLUE4",
        "ZARN_COLOR_LIGHTCYAN1",
        "ZARN_COLOR_LIGHTCYAN2",
        "ZARN_COLOR_LIGHTCYAN3",
        "ZARN_COLOR_LIGHTCYAN4",
        "ZARN_COLOR_PALETURQUOISE1",
        "ZARN_COLOR_PALETURQUOISE2",
        "ZARN_COLOR_PALETURQUOISE3",
        "ZARN_COLOR_PALETURQUOISE4",
        "ZARN_COLOR_CADETBLUE1",
        "ZARN_COLOR_CADETBLUE2",
        "ZARN_COLOR_CADETBLUE3",
        "ZARN_COLOR_CADETBLUE4",
        "ZARN_COLOR_TURQUOISE1",
        "ZARN_COLOR_TURQUOISE2",
        "ZARN_COLOR_TURQUOISE3",
        "ZARN_COLOR_TURQUOISE4",
        "ZARN_COLOR_CYAN1",
        "ZARN_COLOR_CYAN2",
        "ZARN_COLOR_CYAN3",
        "ZARN_COLOR_CYAN4",
        "ZARN_COLOR_DARKSLATEGRAY1",
        "ZARN_COLOR_DARKSLATEGRAY2",
        "ZARN_COLOR_DARKSLATEGRAY3",
        "ZARN_COLOR_DARKSLATEGRAY4",
        "ZARN_COLOR_AQUAMARINE1",
        "ZARN_COLOR_AQUAMARINE2",
        "ZARN_COLOR_AQUAMARINE3",
        "ZARN_COLOR_AQUAMARINE4",
        "ZARN_COLOR_DARKSEAGREEN1",
        "ZARN_COLOR_DARKSEAGREEN2",
        "ZARN_COLOR_DARKSEAGREEN3",
        "ZARN_COLOR_DARKSEAGREEN4",
        "ZARN_COLOR_SEAGREEN1",
        "ZARN_COLOR_SEAGREEN2",
        "ZARN_COLOR_SEAGREEN3",
        "ZARN_COLOR_SEAGREEN4",
        "ZARN_COLOR_PALEGREEN1",
        "ZARN_COLOR_PALEGREEN2",
        "ZARN_COLOR_PALEGREEN3",
        "ZARN_COLOR_PALEGREEN4",
        "ZARN_COLOR_SPRINGGREEN1",
        "ZARN_COLOR_SPRINGGREEN2",
        "ZARN_COLOR_SPRINGGREEN3",
        "ZARN_COLOR_SPRINGGREEN4",
        "ZARN_COLOR_GREEN1",
        "ZARN_COLOR_GREEN2",
        "ZARN_COLOR_GREEN3",
        "ZARN_COLOR_GREEN4",
        "ZARN_COLOR_CHARTREUSE1",
        "ZARN_COLOR_CHARTREUSE2",
        "ZARN_COLOR_CHARTREUSE3",
        "ZARN_COLOR_CHARTREUSE4",
        "ZARN_COLOR_OLIVEDRAB1",
        "ZARN_COLOR_OLIVEDRAB2",
        "ZARN_COLOR_OLIVEDRAB3",
        "ZARN_COLOR_OLIVEDRAB4",
        "ZARN_COLOR_DARKOLIVEGREEN1",
        "ZARN_COLOR_DARKOLIVEGREEN2",
        "ZARN_COLOR_DARKOLIVEGREEN3",
        "ZARN_COLOR_DARKOLIVEGREEN4",
        "ZARN_COLOR_KHAKI1",
        "ZARN_COLOR_KHAKI2",
        "ZARN_COLOR_KHAKI3",
        "ZARN_COLOR_KHAKI4",
        "ZARN_COLOR_LIGHTGOLDENROD1",
        "ZARN_COLOR_LIGHTGOLDENROD2",
        "ZARN_COLOR_LIGHTGOLDENROD3",
        "ZARN_COLOR_LIGHTGOLDENROD4",
        "ZARN_COLOR_LIGHTYELLOW1",
        "ZARN_COLOR_LIGHTYELLOW2",
        "ZARN_COLOR_LIGHTYELLOW3",
        "ZARN_COLOR_LIGHTYELLOW4",
        "ZARN_COLOR_YELLOW1",
        "ZARN_COLOR_YELLOW2",
        "ZARN_COLOR_YELLOW3",
        "ZARN_COLOR_YELLOW4",
        "ZARN_COLOR_GOLD1",
        "ZARN_COLOR_GOLD2",
        "ZARN_COLOR_GOLD3",
        "ZARN_COLOR_GOLD4",
        "ZARN_COLOR_GOLDENROD1",
        "ZARN_COLOR_GOLDENROD2",
        "ZARN_COLOR_GOLDENROD3",
        "ZARN_COLOR_GOLDENROD4",
        "ZARN_COLOR_DARKGOLDENROD1",
        "ZARN_COLOR_DARKGOLDENROD2",
        "ZARN_COLOR_DARKGOLDENROD3",
        "ZARN_COLOR_DARKGOLDENROD4",
        "ZARN_COLOR_ROSYBROWN1",
        "ZARN_COLOR_ROSYBROWN2",
        "ZARN_COLOR_ROSYBROWN3",
        "ZARN_COLOR_ROSYBROWN4",
        "ZARN_COLOR_INDIANRED1",
        "ZARN_COLOR_INDIANRED2",
        "ZARN_COLOR_INDIANRED3",
        "ZARN_COLOR_INDIANRED4",
        "ZARN_COLOR_SIENNA1",
        "ZARN_COLOR_SIENNA2",
        "ZARN_COLOR_SIENNA3",
        "ZARN_COLOR_SIENNA4",
        "ZARN_COLOR_BURLYWOOD1",
        "ZARN_COLOR_BURLYWOOD2",
        "ZARN_COLOR_BURLYWOOD3",
        "ZARN_COLOR_BURLYWOOD4",
        "ZARN_COLOR_WHEAT1",
        "ZARN_COLOR_WHEAT2",
        "ZARN_COLOR_WHEAT3",
        "ZARN_COLOR_WHEAT4",
        "ZARN_COLOR_TAN1",
        "ZARN_COLOR_TAN2",
        "ZARN_COLOR_TAN3",
        "ZARN_COLOR_TAN4",
        "ZARN_COLOR_CHOCOLATE1",
        "ZARN_COLOR_CHOCOLATE2",
        "ZARN_COLOR_CHOCOLATE3",
        "ZARN_COLOR_CHOCOLATE4",
        "ZARN_COLOR_FIREBRICK1",
        "ZARN_COLOR_FIREBRICK2",
        "ZARN_COLOR_FIREBRICK3",
        "ZARN_COLOR_FIREBRICK4",
        "ZARN_COLOR_BROWN1",
        "ZARN_COLOR_BROWN2",
        "ZARN_COLOR_BROWN3",
        "ZARN_COLOR_BROWN4",
        "ZARN_COLOR_SALMON1",
        "ZARN_COLOR_SALMON2",
        "ZARN_COLOR_SALMON3",
        "ZARN_COLOR_SALMON4",
        "ZARN_COLOR_LIGHTSALMON1",
        "ZARN_COLOR_LIGHTSALMON2",
        "ZARN_COLOR_LIGHTSALMON3",
        "ZARN_COLOR_LIGHTSALMON4",
        "ZARN_COLOR_ORANGE1",
        "ZARN_COLOR_ORANGE2",
        "ZARN_COLOR_ORANGE3",
        "ZARN_COLOR_ORANGE4",
        "ZARN_COLOR_DARKORANGE1",
        "ZARN_COLOR_DARKORANGE2",
        "ZARN_COLOR_DARKORANGE3",
        "ZARN_COLOR_DARKORANGE4",
        "ZARN_COLOR_CORAL1",
        "ZARN_COLOR_CORAL2",
        "ZARN_COLOR_CORAL3",
        "ZARN_COLOR_CORAL4",
        "ZARN_COLOR_TOMATO1",
        "ZARN_COLOR_TOMATO2",
        "ZARN_COLOR_TOMATO3",
        "ZARN_COLOR_TOMATO4",
        "ZARN_COLOR_ORANGERED1",
        "ZARN_COLOR_ORANGERED2",
        "ZARN_COLOR_ORANGERED3",
        "ZARN_COLOR_ORANGERED4",
        "ZARN_COLOR_RED1",
        "ZARN_COLOR_RED2",
        "ZARN_COLOR_RED3",
        "ZARN_COLOR_RED4",
        "ZARN_COLOR_DEEPPINK1",
        "ZARN_COLOR_DEEPPINK2",
        "ZARN_COLOR_DEEPPINK3",
        "ZARN_COLOR_DEEPPINK4",
        "ZARN_COLOR_HOTPINK1",
        "ZARN_COLOR_HOTPINK2",
        "ZARN_COLOR_HOTPINK3",
        "ZARN_COLOR_HOTPINK4",
        "ZARN_COLOR_PINK1",
        "ZARN_COLOR_PINK2",
        "ZARN_COLOR_PINK3",
        "ZARN_COLOR_PINK4",
        "ZARN_COLOR_LIGHTPINK1",
        "ZARN_COLOR_LIGHTPINK2",
        "ZARN_COLOR_LIGHTPINK3",
        "ZARN_COLOR_LIGHTPINK4",
        "ZARN_COLOR_PALEVIOLETRED1",
        "ZARN_COLOR_PALEVIOLETRED2",
        "ZARN_COLOR_PALEVIOLETRED3",
        "ZARN_COLOR_PALEVIOLETRED4",
        "ZARN_COLOR_MAROON1",
        "ZARN_COLOR_MAROON2",
        "ZARN_COLOR_MAROON3",
        "ZARN_COLOR_MAROON4",
        "ZARN_COLOR_VIOLETRED1",
        "ZARN_COLOR_VIOLETRED2",
        "ZARN_COLOR_VIOLETRED3",
        "ZARN_COLOR_VIOLETRED4",
        "ZARN_COLOR_MAGENTA1",
        "ZARN_COLOR_MAGENTA2",
        "ZARN_COLOR_MAGENTA3",
        "ZARN_COLOR_MAGENTA4",
        "ZARN_COLOR_ORCHID1",
        "ZARN_COLOR_ORCHID2",
        "ZARN_COLOR_ORCHID3",
        "ZARN_COLOR_ORCHID4",
        "ZARN_COLOR_PLUM1",
        "ZARN_COLOR_PLUM2",
        "ZARN_COLOR_PLUM3",
        "ZARN_COLOR_PLUM4",
        "ZARN_COLOR_MEDIUMORCHID1",
        "ZARN_COLOR_MEDIUMORCHID2",
        "ZARN_COLOR_MEDIUMORCHID3",
        "ZARN_COLOR_MEDIUMORCHID4",
        "ZARN_COLOR_DARKORCHID1",
        "ZARN_COLOR_DARKORCHID2",
        "ZARN_COLOR_DARKORCHID3",
        "ZARN_COLOR_DARKORCHID4",
        "ZARN_COLOR_PURPLE1",
        "ZARN_COLOR_PURPLE2",
        "ZARN_COLOR_PURPLE3",
        "ZARN_COLOR_PURPLE4",
        "ZARN_COLOR_MEDIUMPURPLE1",
        "ZARN_COLOR_MEDIUMPURPLE2",
        "ZARN_COLOR_MEDIUMPURPLE3",
        "ZARN_COLOR_MEDIUMPURPLE4",
        "ZARN_COLOR_THISTLE1",
        "ZARN_COLOR_THISTLE2",
        "ZARN_COLOR_THISTLE3",
        "ZARN_COLOR_THISTLE4",
        "ZARN_COLOR_GRAY0",
        "ZARN_COLOR_GREY0",
        "ZARN_COLOR_GRAY1",
        "ZARN_COLOR_GREY1",
        "ZARN_COLOR_GRAY2",
        "ZARN_COLOR_GREY2",
        "ZARN_COLOR_GRAY3",
        "ZARN_COLOR_GREY3",
        "ZARN_COLOR_GRAY4",
        "ZARN_COLOR_GREY4",
        "ZARN_COLOR_GRAY5",
        "ZARN_COLOR_GREY5",
        "ZARN_COLOR_GRAY6",
        "ZARN_COLOR_GREY6",
        "ZARN_COLOR_GRAY7",
        "ZARN_COLOR_GREY7",
        "ZARN_COLOR_GRAY8",
        "ZARN_COLOR_GREY8",
        "ZARN_COLOR_GRAY9",
        "ZARN_COLOR_GREY9",
        "ZARN_COLOR_GRAY10",
        "ZARN_COLOR_GREY10",
        "ZARN_COLOR_GRAY11",
        "ZARN_COLOR_GREY11",
        "ZARN_COLOR_GRAY12",
        "ZARN_COLOR_GREY12",
        "ZARN_COLOR_GRAY13",
        "ZARN_COLOR_GREY13",
        "ZARN_COLOR_GRAY14",
        "ZARN_COLOR_GREY14",
        "ZARN_COLOR_GRAY15",
        "ZARN_COLOR_GREY15",
        "ZARN_COLOR_GRAY16",
        "ZARN_COLOR_GREY16",
        "ZARN_COLOR_GRAY17",
        "ZARN_COLOR_GREY17",
        "ZARN_COLOR_GRAY18",
        "ZARN_COLOR_GREY18",
        "ZARN_COLOR_GRAY19",
        "ZARN_COLOR_GREY19",
        "ZARN_COLOR_GRAY20",
        "ZARN_COLOR_GREY20",
        "ZARN_COLOR_GRAY21",
        "ZARN_COLOR_GREY21",
        "ZARN_COLOR_GRAY22",
        "ZARN_COLOR_GREY22",
        "ZARN_COLOR_GRAY23",
        "ZARN_COLOR_GREY23",
        "ZARN_COLOR_GRAY24",
        "ZARN_COLOR_GREY24",
        "ZARN_COLOR_GRAY25",
        "ZARN_COLOR_GREY25",
        "ZARN_COLOR_GRAY26",
        "ZARN_COLOR_GREY26",
        "ZARN_COLOR_GRAY27",
        "ZARN_COLOR_GREY27",
        "ZARN_COLOR_GRAY28",
        "ZARN_COLOR_GREY28",
        "ZARN_COLOR_GRAY29",
        "ZARN_COLOR_GREY29",
        "ZARN_COLOR_GRAY30",
        "ZARN_COLOR_GREY30",
        "ZARN_COLOR_GRAY31",
        "ZARN_COLOR_GREY31",
        "ZARN_COLOR_GRAY32",
        "ZARN_COLOR_GREY32",
        "ZARN_COLOR_GRAY33",
        "ZARN_COLOR_GREY33",
        "ZARN_COLOR_GRAY34",
        "ZARN_COLOR_GREY34",
        "ZARN_COLOR_GRAY35",
        "ZARN_COLOR_GREY35",
        "ZARN_COLOR_GRAY36",
        "ZARN_COLOR_GREY36",
        "ZARN_COLOR_GRAY37",
        "ZARN_COLOR_GREY37",
        "ZARN_COLOR_GRAY38",
        "ZARN_COLOR_GREY38",
        "ZARN_COLOR_GRAY39",
        "ZARN_COLOR_GREY39",
        "ZARN_COLOR_GRAY40",
        "ZARN_COLOR_GREY40",
        "ZARN_COLOR_GRAY41",
        "ZARN_COLOR_GREY41",
        "ZARN_COLOR_GRAY42",
        "ZARN_COLOR_GREY42",
        "ZARN_COLOR_GRAY43",
        "ZARN_COLOR_GREY43",
        "ZARN_COLOR_GRAY44",
        "ZARN_COLOR_GREY44",
        "ZARN_COLOR_GRAY45",
        "ZARN_COLOR_GREY45",
        "ZARN_COLOR_GRAY46",
        "ZARN_COLOR_GREY46",
        "ZARN_COLOR_GRAY47",
        "ZARN_COLOR_GREY47",
        "ZARN_COLOR_GRAY48",
        "ZARN_COLOR_GREY48",
        "ZARN_COLOR_GRAY49",
        "ZARN_COLOR_GREY49",
        "ZARN_COLOR_GRAY50",
        "ZARN_COLOR_GREY50",
        "ZARN_COLOR_GRAY51",
        "ZARN_COLOR_GREY51",
        "ZARN_COLOR_GRAY52",
        "ZARN_COLOR_GREY52",
        "ZARN_COLOR_GRAY53",
        "ZARN_COLOR_GREY53",
        "ZARN_COLOR_GRAY54",
        "ZARN_COLOR_GREY54",
        "ZARN_COLOR_GRAY55",
        "ZARN_COLOR_GREY55",
        "ZARN_COLOR_GRAY56",
        "ZARN_COLOR_GREY56",
        "ZARN_COLOR_GRAY57",
        "ZARN_COLOR_GREY57",
        "ZARN_COLOR_GRAY58",
        "ZARN_COLOR_GREY58",
        "ZARN_COLOR_GRAY59",
        "ZARN_COLOR_GREY59",
        "ZARN_COLOR_GRAY60",
        "ZARN_COLOR_GREY60",
        "ZARN_COLOR_GRAY61",
        "ZARN_COLOR_GREY61",
        "ZARN_COLOR_GRAY62",
        "ZARN_COLOR_GREY62",
        "ZARN_COLOR_GRAY63",
        "ZARN_COLOR_GREY63",
        "ZARN_COLOR_GRAY64",
        "ZARN_COLOR_GREY64",
        "ZARN_COLOR_GRAY65",
        "ZARN_COLOR_GREY65",
        "ZARN_COLOR_GRAY66",
        "ZARN_COLOR_GREY66",
        "ZARN_COLOR_GRAY67",
        "ZARN_COLOR_GREY67",
        "ZARN_COLOR_GRAY68",
        "ZARN_COLOR_GREY68",
        "ZARN_COLOR_GRAY69",
        "ZARN_COLOR_GREY69",
        "ZARN_COLOR_GRAY70",
        "ZARN_COLOR_GREY70",
        "ZARN_COLOR_GRAY71",
        "ZARN_COLOR_GREY71",
        "ZARN_COLOR_GRAY72",
        "ZARN_COLOR_GREY72",
        "ZARN_COLOR_GRAY73",
        "ZARN_COLOR_GREY73",
        "ZARN_COLOR_GRAY74",
        "ZARN_COLOR_GREY74",
        "ZARN_COLOR_GRAY75",
        "ZARN_COLOR_GREY75",
        "ZARN_COLOR_GRAY76",
        "ZARN_COLOR_GREY76",
        "ZARN_COLOR_GRAY77",
        "ZARN_COLOR_GREY77",
        "ZARN_COLOR_GRAY78",
        "ZARN_COLOR_GREY78",
        "ZARN_COLOR_GRAY79",
        "ZARN_COLOR_GREY79",
        "ZARN_COLOR_GRAY80",
        "ZARN_COLOR_GREY80",
        "ZARN_COLOR_GRAY81",
        "ZARN_COLOR_GREY81",
        "ZARN_COLOR_GRAY82",
        "ZARN_COLOR_GREY82",
        "ZARN_COLOR_GRAY83",
        "ZARN_COLOR_GREY83",
        "ZARN_COLOR_GRAY84",
        "ZARN_COLOR_GREY84",
        "ZARN_COLOR_GRAY85",
        "ZARN_COLOR_GREY85",
        "ZARN_COLOR_GRAY86",
        "ZARN_COLOR_GREY86",
        "ZARN_COLOR_GRAY87",
        "ZARN_COLOR_GREY87",
        "ZARN_COLOR_GRAY88",
        "ZARN_COLOR_GREY88",
        "ZARN_COLOR_GRAY89",
        "ZARN_COLOR_GREY89",
        "ZARN_COLOR_GRAY90",
        "ZARN_COLOR_GREY90",
        "ZARN_COLOR_GRAY91",
        "ZARN_COLOR_GREY91",
        "ZARN_COLOR_GRAY92",
        "ZARN_COLOR_GREY92",
        "ZARN_COLOR_GRAY93",
        "ZARN_COLOR_GREY93",
        "ZARN_COLOR_GRAY94",
        "ZARN_COLOR_GREY94",
        "ZARN_COLOR_GRAY95",
        "ZARN_COLOR_GREY95",
        "ZARN_COLOR_GRAY96",
        "ZARN_COLOR_GREY96",
        "ZARN_COLOR_GRAY97",
        "ZARN_COLOR_GREY97",
        "ZARN_COLOR_GRAY98",
        "ZARN_COLOR_GREY98",
        "ZARN_COLOR_GRAY99",
        "ZARN_COLOR_GREY99",
        "ZARN_COLOR_GRAY100",
        "ZARN_COLOR_GREY100",
        "ZARN_COLOR_DARK_GREY",
        "ZARN_COLOR_DARKGREY",
        "ZARN_COLOR_DARK_GRAY",
        "ZARN_COLOR_DARKGRAY",
        "ZARN_COLOR_DARK_BLUE",
        "ZARN_COLOR_DARKBLUE",
        "ZARN_COLOR_DARK_CYAN",
        "ZARN_COLOR_DARKCYAN",
        "ZARN_COLOR_DARK_MAGENTA",
        "ZARN_COLOR_DARKMAGENTA",
        "ZARN_COLOR_DARK_RED",
        "ZARN_COLOR_DARKRED",
        "ZARN_COLOR_LIGHT_GREEN",
        "ZARN_COLOR_LIGHTGREEN",
        // FIN des noms générés
    };
    // Partner of couleur_string: entry i here must be the colour named by entry i there. The names
    // are placed by position and the colours by a written index, so a name inserted in the middle
    // would shift the later names while the colours stayed put, and clicks would then report wrong
    // names. The size 752 comes back in the drawing loop and as 751 in the click test; the four
    // numbers have to change together. The declaration gives no values, the assignments below fill
    // every slot from 0 to 751 before the first drawing.
    ZARN_Color couleur[752];
    // Used for the window, for the black background and, through the division by 27, for the width
    // of a cell, so the three stay in step when it changes: 675 would give cells of 25 pixels. It
    // must stay at 27 or more. Below that the cell width becomes 0, and the click computation
    // would divide by zero.
    const int largeur = 640;
    // Plays the same part vertically, with 28 lines instead of 27 columns. Below 28 the height of
    // a cell would be 0, and reading a click would again divide by zero.
    const int hauteur = 480;
    // With 27 cells per line, 752 colours fill 27 whole lines (729 cells) and leave 23 for one
    // more, which makes the 28 lines used for the cell height. The 28 is written by hand and does
    // not follow this value: 20 cells per line would need 38 lines, and with cells still 17 pixels
    // high the grid would be 646 pixels tall, more than the window.
    const int nb_case_largeur = 27;                      // cases par ligne
    // The integer division rounds 23.7 down, so 27 cells cover 621 pixels and a black strip of 19
    // pixels is left on the right. Rounding up to 24 would need 648 pixels and cut the last
    // column. The last column runs from x = 598 to x = 620.
    const int largeur_case = largeur / nb_case_largeur;  // 23 pixels
    const int hauteur_case = hauteur / 28;               // 17 pixels, pour 28 lignes de cases
    // Both clicks of a turn write into these same two variables. The cell number therefore has to
    // be worked out between the two waits: after the second one, the position that chose the
    // colour is gone.
    int x, y;                                            // la position du dernier clic
    // Not always a valid index. Inside the window, line and column can reach 28 and 27, which
    // gives numbers up to 27 * 28 + 27 = 783, so it has to be compared with 751 before it is used
    // on the name table.
    int couleur_obtenu;                                  // le numéro de la case cliquée

    // Initialisation : les 752 couleurs, dans l'ordre des noms (la table des couleurs de X).
    // DÉBUT des couleurs générées par tools/make_color_table.py (ne pas modifier à la main)
    couleur[0] = ZARN_rgba(255, 250, 250, 255);
    // The same colour fills entries 1 and 2 because the names come in two spellings, GHOST_WHITE
    // and GHOSTWHITE. The repeat is needed: dropping one of the two would break the match between
    // names and colours for the rest of the table. On screen, two equal neighbours look like one
    // cell of double width, but a click still tells them apart.
    couleur[1] = ZARN_rgba(248, 248, 255, 255);
    couleur[2] = ZARN_rgba(248, 248, 255, 255);
    couleur[3] = ZARN_rgba(245, 245, 245, 255);
    couleur[4] = ZARN_rgba(245, 245, 245, 255);
    // A name made of a single word, such as GAINSBORO, has one entry, where a name of several
    // words has two or more. The number of entries per colour thus varies in this first part of
    // the table, and an index cannot be computed from the rank of the colour: it has to be read
    // from the list.
    couleur[5] = ZARN_rgba(220, 220, 220, 255);
    couleur[6] = ZARN_rgba(255, 250, 240, 255);
    couleur[7] = ZARN_rgba(255, 250, 240, 255);
    couleur[8] = ZARN_rgba(253, 245, 230, 255);
    couleur[9] = ZARN_rgba(253, 245, 230, 255);
    couleur[10] = ZARN_rgba(250, 240, 230, 255);
    // Entries 11 and 12 hold (250, 235, 215), while ANTIQUEWHITE1, at 232, holds (255, 239, 219).
    // The name without a digit is not just another way to write shade 1, so one must not be
    // replaced by the other without comparing the numbers.
    couleur[11] = ZARN_rgba(250, 235, 215, 255);
    couleur[12] = ZARN_rgba(250, 235, 215, 255);
    couleur[13] = ZARN_rgba(255, 239, 213, 255);
    couleur[14] = ZARN_rgba(255, 239, 213, 255);
    couleur[15] = ZARN_rgba(255, 235, 205, 255);
    couleur[16] = ZARN_rgba(255, 235, 205, 255);
    couleur[17] = ZARN_rgba(255, 228, 196, 255);
    couleur[18] = ZARN_rgba(255, 218, 185, 255);
    couleur[19] = ZARN_rgba(255, 218, 185, 255);
    couleur[20] = ZARN_rgba(255, 222, 173, 255);
    couleur[21] = ZARN_rgba(255, 222, 173, 255);
    couleur[22] = ZARN_rgba(255, 228, 181, 255);
    couleur[23] = ZARN_rgba(255, 248, 220, 255);
    couleur[24] = ZARN_rgba(255, 255, 240, 255);
    couleur[25] = ZARN_rgba(255, 250, 205, 255);
    couleur[26] = ZARN_rgba(255, 250, 205, 255);
    // Entry 27 opens the second line of the grid: 27 % 27 = 0 and 27 / 27 = 1, so its cell starts
    // at x = 0, y = 17. The line breaks come from the index alone; the table has no marker for
    // them.
    couleur[27] = ZARN_rgba(255, 245, 238, 255);
    couleur[28] = ZARN_rgba(240, 255, 240, 255);
    couleur[29] = ZARN_rgba(245, 255, 250, 255);
    couleur[30] = ZARN_rgba(245, 255, 250, 255);
    couleur[31] = ZARN_rgba(240, 255, 255, 255);
    couleur[32] = ZARN_rgba(240, 248, 255, 255);
    couleur[33] = ZARN_rgba(240, 248, 255, 255);
    couleur[34] = ZARN_rgba(230, 230, 250, 255);
    couleur[35] = ZARN_rgba(255, 240, 245, 255);
    couleur[36] = ZARN_rgba(255, 240, 245, 255);
    couleur[37] = ZARN_rgba(255, 228, 225, 255);
    couleur[38] = ZARN_rgba(255, 228, 225, 255);
    // WHITE, with its three channels at the maximum, is also the value of GRAY100 and GREY100, at
    // 736 and 737.
    couleur[39] = ZARN_rgba(255, 255, 255, 255);
    couleur[40] = ZARN_rgba(0, 0, 0, 255);
    // Four entries for one colour, because two choices combine: with or without the underscore,
    // and GRAY or GREY. DARK_SLATE_GRAY, DARKSLATEGRAY, DARK_SLATE_GREY and DARKSLATEGREY take 41
    // to 44 in that order, and the next three greys are laid out in the same way up to 56.
    couleur[41] = ZARN_rgba(47, 79, 79, 255);
    couleur[42] = ZARN_rgba(47, 79, 79, 255);
    couleur[43] = ZARN_rgba(47, 79, 79, 255);
    couleur[44] = ZARN_rgba(47, 79, 79, 255);
    couleur[45] = ZARN_rgba(105, 105, 105, 255);
    couleur[46] = ZARN_rgba(105, 105, 105, 255);
    couleur[47] = ZARN_rgba(105, 105, 105, 255);
    couleur[48] = ZARN_rgba(105, 105, 105, 255);
    couleur[49] = ZARN_rgba(112, 128, 144, 255);
    couleur[50] = ZARN_rgba(112, 128, 144, 255);
    couleur[51] = ZARN_rgba(112, 128, 144, 255);
    couleur[52] = ZARN_rgba(112, 128, 144, 255);
    couleur[53] = ZARN_rgba(119, 136, 153, 255);
    couleur[54] = ZARN_rgba(119, 136, 153, 255);
    couleur[55] = ZARN_rgba(119, 136, 153, 255);
    couleur[56] = ZARN_rgba(119, 136, 153, 255);
    // GRAY and GREY without a number are 190, a level missing from the numbered scale further
    // down: GRAY74 is 189 and GRAY75 is 191. Being single words, they take two entries and not
    // four.
    couleur[57] = ZARN_rgba(190, 190, 190, 255);
    couleur[58] = ZARN_rgba(190, 190, 190, 255);
    // The spelling GREY comes first here, the reverse of entries 41 to 58: 59 and 60 are
    // LIGHT_GREY and LIGHTGREY, 61 and 62 the GRAY forms. The four values are equal, so a mistake
    // in this order would not show in the grid, only in the name given after a click.
    couleur[59] = ZARN_rgba(211, 211, 211, 255);
    couleur[60] = ZARN_rgba(211, 211, 211, 255);
    couleur[61] = ZARN_rgba(211, 211, 211, 255);
    couleur[62] = ZARN_rgba(211, 211, 211, 255);
    couleur[63] = ZARN_rgba(25, 25, 112, 255);
    couleur[64] = ZARN_rgba(25, 25, 112, 255);
    // Three names share this value: NAVY alone, then NAVY_BLUE and NAVYBLUE. It is a group of odd
    // size, one more reason not to assume that the entries go in pairs.
    couleur[65] = ZARN_rgba(0, 0, 128, 255);
    couleur[66] = ZARN_rgba(0, 0, 128, 255);
    couleur[67] = ZARN_rgba(0, 0, 128, 255);
    couleur[68] = ZARN_rgba(100, 149, 237, 255);
    couleur[69] = ZARN_rgba(100, 149, 237, 255);
    couleur[70] = ZARN_rgba(72, 61, 139, 255);
    couleur[71] = ZARN_rgba(72, 61, 139, 255);
    // SLATE_BLUE is (106, 90, 205), and the nearest numbered shade is SLATEBLUE3, at 278, with
    // (105, 89, 205). The gap of one unit is invisible to the eye but real, so the two entries are
    // not interchangeable in an exact comparison.
    couleur[72] = ZARN_rgba(106, 90, 205, 255);
    couleur[73] = ZARN_rgba(106, 90, 205, 255);
    couleur[74] = ZARN_rgba(123, 104, 238, 255);
    couleur[75] = ZARN_rgba(123, 104, 238, 255);
    couleur[76] = ZARN_rgba(132, 112, 255, 255);
    couleur[77] = ZARN_rgba(132, 112, 255, 255);
    // MEDIUM_BLUE and BLUE3, at 286, are the same colour under unrelated names. A click gives the
    // name of the cell hit and says nothing of such twins.
    couleur[78] = ZARN_rgba(0, 0, 205, 255);
    couleur[79] = ZARN_rgba(0, 0, 205, 255);
    couleur[80] = ZARN_rgba(65, 105, 225, 255);
    couleur[81] = ZARN_rgba(65, 105, 225, 255);
    couleur[82] = ZARN_rgba(0, 0, 255, 255);
    couleur[83] = ZARN_rgba(30, 144, 255, 255);
    couleur[84] = ZARN_rgba(30, 144, 255, 255);
    couleur[85] = ZARN_rgba(0, 191, 255, 255);
    couleur[86] = ZARN_rgba(0, 191, 255, 255);
    // SKY_BLUE and LIGHT_SKY_BLUE, two entries further on, differ in the blue channel alone, 235
    // against 250. Their four cells follow one another on the same line and are hard to tell apart
    // without clicking.
    couleur[87] = ZARN_rgba(135, 206, 235, 255);
    couleur[88] = ZARN_rgba(135, 206, 235, 255);
    couleur[89] = ZARN_rgba(135, 206, 250, 255);
    couleur[90] = ZARN_rgba(135, 206, 250, 255);
    couleur[91] = ZARN_rgba(70, 130, 180, 255);
    couleur[92] = ZARN_rgba(70, 130, 180, 255);
    couleur[93] = ZARN_rgba(176, 196, 222, 255);
    couleur[94] = ZARN_rgba(176, 196, 222, 255);
    couleur[95] = ZARN_rgba(173, 216, 230, 255);
    couleur[96] = ZARN_rgba(173, 216, 230, 255);
    couleur[97] = ZARN_rgba(176, 224, 230, 255);
    couleur[98] = ZARN_rgba(176, 224, 230, 255);
    couleur[99] = ZARN_rgba(175, 238, 238, 255);
    couleur[100] = ZARN_rgba(175, 238, 238, 255);
    couleur[101] = ZARN_rgba(0, 206, 209, 255);
    couleur[102] = ZARN_rgba(0, 206, 209, 255);
    couleur[103] = ZARN_rgba(72, 209, 204, 255);
    couleur[104] = ZARN_rgba(72, 209, 204, 255);
    couleur[105] = ZARN_rgba(64, 224, 208, 255);
    // CYAN is full green plus full blue. It has one entry here and comes back as CYAN1, at 336,
    // where it heads a run of four shades.
    couleur[106] = ZARN_rgba(0, 255, 255, 255);
    couleur[107] = ZARN_rgba(224, 255, 255, 255);
    couleur[108] = ZARN_rgba(224, 255, 255, 255);
    couleur[109] = ZARN_rgba(95, 158, 160, 255);
    couleur[110] = ZARN_rgba(95, 158, 160, 255);
    // MEDIUM_AQUAMARINE equals AQUAMARINE3, at 346, whereas AQUAMARINE without a digit, two
    // entries below, equals AQUAMARINE1, at 344.
    couleur[111] = ZARN_rgba(102, 205, 170, 255);
    couleur[112] = ZARN_rgba(102, 205, 170, 255);
    couleur[113] = ZARN_rgba(127, 255, 212, 255);
    couleur[114] = ZARN_rgba(0, 100, 0, 255);
    couleur[115] = ZARN_rgba(0, 100, 0, 255);
    couleur[116] = ZARN_rgba(85, 107, 47, 255);
    couleur[117] = ZARN_rgba(85, 107, 47, 255);
    couleur[118] = ZARN_rgba(143, 188, 143, 255);
    couleur[119] = ZARN_rgba(143, 188, 143, 255);
    // SEA_GREEN equals SEAGREEN4, at 355, the darkest of its numbered shades, and not SEAGREEN1.
    // The place of the plain name among its shades changes from one colour to the next.
    couleur[120] = ZARN_rgba(46, 139, 87, 255);
    couleur[121] = ZARN_rgba(46, 139, 87, 255);
    couleur[122] = ZARN_rgba(60, 179, 113, 255);
    couleur[123] = ZARN_rgba(60, 179, 113, 255);
    couleur[124] = ZARN_rgba(32, 178, 170, 255);
    couleur[125] = ZARN_rgba(32, 178, 170, 255);
    couleur[126] = ZARN_rgba(152, 251, 152, 255);
    couleur[127] = ZARN_rgba(152, 251, 152, 255);
    couleur[128] = ZARN_rgba(0, 255, 127, 255);
    couleur[129] = ZARN_rgba(0, 255, 127, 255);
    couleur[130] = ZARN_rgba(124, 252, 0, 255);
    couleur[131] = ZARN_rgba(124, 252, 0, 255);
    // GREEN is full green here, as in the X table. In CSS the name green means (0, 128, 0) and
    // this value is called lime, so values taken from a web page must not be used to check this
    // entry.
    couleur[132] = ZARN_rgba(0, 255, 0, 255);
    couleur[133] = ZARN_rgba(127, 255, 0, 255);
    couleur[134] = ZARN_rgba(0, 250, 154, 255);
    couleur[135] = ZARN_rgba(0, 250, 154, 255);
    couleur[136] = ZARN_rgba(173, 255, 47, 255);
    couleur[137] = ZARN_rgba(173, 255, 47, 255);
    couleur[138] = ZARN_rgba(50, 205, 50, 255);
    couleur[139] = ZARN_rgba(50, 205, 50, 255);
    // The order of the words matters: YELLOW_GREEN is (154, 205, 50), while GREEN_YELLOW, at 136,
    // is the brighter (173, 255, 47). The first one also comes back as OLIVEDRAB3, at 374.
    couleur[140] = ZARN_rgba(154, 205, 50, 255);
    couleur[141] = ZARN_rgba(154, 205, 50, 255);
    couleur[142] = ZARN_rgba(34, 139, 34, 255);
    couleur[143] = ZARN_rgba(34, 139, 34, 255);
    couleur[144] = ZARN_rgba(107, 142, 35, 255);
    couleur[145] = ZARN_rgba(107, 142, 35, 255);
    couleur[146] = ZARN_rgba(189, 183, 107, 255);
    couleur[147] = ZARN_rgba(189, 183, 107, 255);
    couleur[148] = ZARN_rgba(240, 230, 140, 255);
    couleur[149] = ZARN_rgba(238, 232, 170, 255);
    couleur[150] = ZARN_rgba(238, 232, 170, 255);
    // LIGHT_GOLDENROD_YELLOW is a very pale (250, 250, 210). It should not be confused with
    // LIGHT_GOLDENROD, at 157, which is (238, 221, 130): the last word changes the colour and not
    // just the spelling.
    couleur[151] = ZARN_rgba(250, 250, 210, 255);
    couleur[152] = ZARN_rgba(250, 250, 210, 255);
    couleur[153] = ZARN_rgba(255, 255, 224, 255);
    couleur[154] = ZARN_rgba(255, 255, 224, 255);
    couleur[155] = ZARN_rgba(255, 255, 0, 255);
    couleur[156] = ZARN_rgba(255, 215, 0, 255);
    couleur[157] = ZARN_rgba(238, 221, 130, 255);
    couleur[158] = ZARN_rgba(238, 221, 130, 255);
    couleur[159] = ZARN_rgba(218, 165, 32, 255);
    couleur[160] = ZARN_rgba(184, 134, 11, 255);
    couleur[161] = ZARN_rgba(184, 134, 11, 255);
    couleur[162] = ZARN_rgba(188, 143, 143, 255);
    couleur[163] = ZARN_rgba(188, 143, 143, 255);
    couleur[164] = ZARN_rgba(205, 92, 92, 255);
    couleur[165] = ZARN_rgba(205, 92, 92, 255);
    // SADDLE_BROWN is the same colour as CHOCOLATE4, at 435. Likewise PERU, at 169, equals TAN3,
    // at 430.
    couleur[166] = ZARN_rgba(139, 69, 19, 255);
    couleur[167] = ZARN_rgba(139, 69, 19, 255);
    couleur[168] = ZARN_rgba(160, 82, 45, 255);
    couleur[169] = ZARN_rgba(205, 133, 63, 255);
    couleur[170] = ZARN_rgba(222, 184, 135, 255);
    couleur[171] = ZARN_rgba(245, 245, 220, 255);
    couleur[172] = ZARN_rgba(245, 222, 179, 255);
    couleur[173] = ZARN_rgba(244, 164, 96, 255);
    couleur[174] = ZARN_rgba(244, 164, 96, 255);
    couleur[175] = ZARN_rgba(210, 180, 140, 255);
    couleur[176] = ZARN_rgba(210, 105, 30, 255);
    couleur[177] = ZARN_rgba(178, 34, 34, 255);
    couleur[178] = ZARN_rgba(165, 42, 42, 255);
    couleur[179] = ZARN_rgba(233, 150, 122, 255);
    couleur[180] = ZARN_rgba(233, 150, 122, 255);
    couleur[181] = ZARN_rgba(250, 128, 114, 255);
    couleur[182] = ZARN_rgba(255, 160, 122, 255);
    couleur[183] = ZARN_rgba(255, 160, 122, 255);
    couleur[184] = ZARN_rgba(255, 165, 0, 255);
    // DARK_ORANGE has 140 for its green channel, while DARKORANGE1, at 456, has 127. Just above,
    // ORANGE does equal ORANGE1, at 452: whether shade 1 repeats the plain colour has to be looked
    // up each time.
    couleur[185] = ZARN_rgba(255, 140, 0, 255);
    couleur[186] = ZARN_rgba(255, 140, 0, 255);
    couleur[187] = ZARN_rgba(255, 127, 80, 255);
    couleur[188] = ZARN_rgba(240, 128, 128, 255);
    couleur[189] = ZARN_rgba(240, 128, 128, 255);
    couleur[190] = ZARN_rgba(255, 99, 71, 255);
    couleur[191] = ZARN_rgba(255, 69, 0, 255);
    couleur[192] = ZARN_rgba(255, 69, 0, 255);
    couleur[193] = ZARN_rgba(255, 0, 0, 255);
    couleur[194] = ZARN_rgba(255, 105, 180, 255);
    couleur[195] = ZARN_rgba(255, 105, 180, 255);
    couleur[196] = ZARN_rgba(255, 20, 147, 255);
    couleur[197] = ZARN_rgba(255, 20, 147, 255);
    couleur[198] = ZARN_rgba(255, 192, 203, 255);
    couleur[199] = ZARN_rgba(255, 182, 193, 255);
    couleur[200] = ZARN_rgba(255, 182, 193, 255);
    couleur[201] = ZARN_rgba(219, 112, 147, 255);
    couleur[202] = ZARN_rgba(219, 112, 147, 255);
    // MAROON is a pinkish (176, 48, 96) in the X table, where CSS gives the dark red (128, 0, 0)
    // to that name. Its numbered shades do not start from it either: MAROON1, at 496, is (255, 52,
    // 179).
    couleur[203] = ZARN_rgba(176, 48, 96, 255);
    couleur[204] = ZARN_rgba(199, 21, 133, 255);
    couleur[205] = ZARN_rgba(199, 21, 133, 255);
    couleur[206] = ZARN_rgba(208, 32, 144, 255);
    couleur[207] = ZARN_rgba(208, 32, 144, 255);
    couleur[208] = ZARN_rgba(255, 0, 255, 255);
    couleur[209] = ZARN_rgba(238, 130, 238, 255);
    couleur[210] = ZARN_rgba(221, 160, 221, 255);
    couleur[211] = ZARN_rgba(218, 112, 214, 255);
    couleur[212] = ZARN_rgba(186, 85, 211, 255);
    couleur[213] = ZARN_rgba(186, 85, 211, 255);
    couleur[214] = ZARN_rgba(153, 50, 204, 255);
    couleur[215] = ZARN_rgba(153, 50, 204, 255);
    couleur[216] = ZARN_rgba(148, 0, 211, 255);
    couleur[217] = ZARN_rgba(148, 0, 211, 255);
    couleur[218] = ZARN_rgba(138, 43, 226, 255);
    couleur[219] = ZARN_rgba(138, 43, 226, 255);
    // PURPLE is another name on which X and CSS disagree: (160, 32, 240) here, (128, 0, 128) in
    // CSS. PURPLE1, at 524, is close but different, with (155, 48, 255).
    couleur[220] = ZARN_rgba(160, 32, 240, 255);
    couleur[221] = ZARN_rgba(147, 112, 219, 255);
    couleur[222] = ZARN_rgba(147, 112, 219, 255);
    // THISTLE ends the part with irregular groups. From the next entry to 535, the names have no
    // underscore inside the colour and end with a digit from 1 to 4.
    couleur[223] = ZARN_rgba(216, 191, 216, 255);
    // From here the index can be computed: 78 families of four shades follow one another, so shade
    // n of family f, counted from 0, is at 224 + 4 * f + n - 1. RED is family 62, and RED3 is at
    // 224 + 248 + 2 = 474. The rule stops at 535, and the names obey the same one.
    couleur[224] = ZARN_rgba(255, 250, 250, 255);
    couleur[225] = ZARN_rgba(238, 233, 233, 255);
    couleur[226] = ZARN_rgba(205, 201, 201, 255);
    // The digit goes from light to dark. In each family the strongest channel takes the values
    // 255, 238, 205 and 139, and the others go down with it, as in SNOW4 where 139 remains of the
    // 255 of SNOW1. A family whose strongest channel left this sequence would be a sign of a
    // shifted entry.
    couleur[227] = ZARN_rgba(139, 137, 137, 255);
    couleur[228] = ZARN_rgba(255, 245, 238, 255);
    couleur[229] = ZARN_rgba(238, 229, 222, 255);
    couleur[230] = ZARN_rgba(205, 197, 191, 255);
    couleur[231] = ZARN_rgba(139, 134, 130, 255);
    couleur[232] = ZARN_rgba(255, 239, 219, 255);
    couleur[233] = ZARN_rgba(238, 223, 204, 255);
    couleur[234] = ZARN_rgba(205, 192, 176, 255);
    couleur[235] = ZARN_rgba(139, 131, 120, 255);
    couleur[236] = ZARN_rgba(255, 228, 196, 255);
    couleur[237] = ZARN_rgba(238, 213, 183, 255);
    couleur[238] = ZARN_rgba(205, 183, 158, 255);
    couleur[239] = ZARN_rgba(139, 125, 107, 255);
    couleur[240] = ZARN_rgba(255, 218, 185, 255);
    couleur[241] = ZARN_rgba(238, 203, 173, 255);
    couleur[242] = ZARN_rgba(205, 175, 149, 255);
    couleur[243] = ZARN_rgba(139, 119, 101, 255);
    couleur[244] = ZARN_rgba(255, 222, 173, 255);
    couleur[245] = ZARN_rgba(238, 207, 161, 255);
    couleur[246] = ZARN_rgba(205, 179, 139, 255);
    couleur[247] = ZARN_rgba(139, 121, 94, 255);
    couleur[248] = ZARN_rgba(255, 250, 205, 255);
    couleur[249] = ZARN_rgba(238, 233, 191, 255);
    couleur[250] = ZARN_rgba(205, 201, 165, 255);
    couleur[251] = ZARN_rgba(139, 137, 112, 255);
    couleur[252] = ZARN_rgba(255, 248, 220, 255);
    couleur[253] = ZARN_rgba(238, 232, 205, 255);
    couleur[254] = ZARN_rgba(205, 200, 177, 255);
    couleur[255] = ZARN_rgba(139, 136, 120, 255);
    couleur[256] = ZARN_rgba(255, 255, 240, 255);
    couleur[257] = ZARN_rgba(238, 238, 224, 255);
    couleur[258] = ZARN_rgba(205, 205, 193, 255);
    couleur[259] = ZARN_rgba(139, 139, 131, 255);
    couleur[260] = ZARN_rgba(240, 255, 240, 255);
    couleur[261] = ZARN_rgba(224, 238, 224, 255);
    couleur[262] = ZARN_rgba(193, 205, 193, 255);
    couleur[263] = ZARN_rgba(131, 139, 131, 255);
    couleur[264] = ZARN_rgba(255, 240, 245, 255);
    couleur[265] = ZARN_rgba(238, 224, 229, 255);
    couleur[266] = ZARN_rgba(205, 193, 197, 255);
    couleur[267] = ZARN_rgba(139, 131, 134, 255);
    couleur[268] = ZARN_rgba(255, 228, 225, 255);
    couleur[269] = ZARN_rgba(238, 213, 210, 255);
    couleur[270] = ZARN_rgba(205, 183, 181, 255);
    couleur[271] = ZARN_rgba(139, 125, 123, 255);
    couleur[272] = ZARN_rgba(240, 255, 255, 255);
    couleur[273] = ZARN_rgba(224, 238, 238, 255);
    couleur[274] = ZARN_rgba(193, 205, 205, 255);
    couleur[275] = ZARN_rgba(131, 139, 139, 255);
    couleur[276] = ZARN_rgba(131, 111, 255, 255);
    couleur[277] = ZARN_rgba(122, 103, 238, 255);
    couleur[278] = ZARN_rgba(105, 89, 205, 255);
    couleur[279] = ZARN_rgba(71, 60, 139, 255);
    couleur[280] = ZARN_rgba(72, 118, 255, 255);
    couleur[281] = ZARN_rgba(67, 110, 238, 255);
    couleur[282] = ZARN_rgba(58, 95, 205, 255);
    couleur[283] = ZARN_rgba(39, 64, 139, 255);
    // The blue family uses a single channel, which shows the four levels bare: 255, 238, 205, 139.
    // BLUE1 repeats BLUE, at 82, and BLUE4 will come back as DARK_BLUE, at 742.
    couleur[284] = ZARN_rgba(0, 0, 255, 255);
    couleur[285] = ZARN_rgba(0, 0, 238, 255);
    couleur[286] = ZARN_rgba(0, 0, 205, 255);
    couleur[287] = ZARN_rgba(0, 0, 139, 255);
    couleur[288] = ZARN_rgba(30, 144, 255, 255);
    couleur[289] = ZARN_rgba(28, 134, 238, 255);
    couleur[290] = ZARN_rgba(24, 116, 205, 255);
    couleur[291] = ZARN_rgba(16, 78, 139, 255);
    couleur[292] = ZARN_rgba(99, 184, 255, 255);
    couleur[293] = ZARN_rgba(92, 172, 238, 255);
    couleur[294] = ZARN_rgba(79, 148, 205, 255);
    couleur[295] = ZARN_rgba(54, 100, 139, 255);
    couleur[296] = ZARN_rgba(0, 191, 255, 255);
    couleur[297] = ZARN_rgba(0, 178, 238, 255);
    couleur[298] = ZARN_rgba(0, 154, 205, 255);
    couleur[299] = ZARN_rgba(0, 104, 139, 255);
    couleur[300] = ZARN_rgba(135, 206, 255, 255);
    couleur[301] = ZARN_rgba(126, 192, 238, 255);
    couleur[302] = ZARN_rgba(108, 166, 205, 255);
    couleur[303] = ZARN_rgba(74, 112, 139, 255);
    couleur[304] = ZARN_rgba(176, 226, 255, 255);
    couleur[305] = ZARN_rgba(164, 211, 238, 255);
    couleur[306] = ZARN_rgba(141, 182, 205, 255);
    couleur[307] = ZARN_rgba(96, 123, 139, 255);
    // SLATEGRAY1 is a light blue, (198, 226, 255), far from SLATE_GRAY, at 49, which is (112, 128,
    // 144). The numbered shades of this name exist in the GRAY spelling alone, so the family keeps
    // its four entries and the computation by fours stays valid.
    couleur[308] = ZARN_rgba(198, 226, 255, 255);
    couleur[309] = ZARN_rgba(185, 211, 238, 255);
    couleur[310] = ZARN_rgba(159, 182, 205, 255);
    couleur[311] = ZARN_rgba(108, 123, 139, 255);
    couleur[312] = ZARN_rgba(202, 225, 255, 255);
    couleur[313] = ZARN_rgba(188, 210, 238, 255);
    couleur[314] = ZARN_rgba(162, 181, 205, 255);
    couleur[315] = ZARN_rgba(110, 123, 139, 255);
    couleur[316] = ZARN_rgba(191, 239, 255, 255);
    couleur[317] = ZARN_rgba(178, 223, 238, 255);
    couleur[318] = ZARN_rgba(154, 192, 205, 255);
    couleur[319] = ZARN_rgba(104, 131, 139, 255);
    couleur[320] = ZARN_rgba(224, 255, 255, 255);
    couleur[321] = ZARN_rgba(209, 238, 238, 255);
    couleur[322] = ZARN_rgba(180, 205, 205, 255);
    couleur[323] = ZARN_rgba(122, 139, 139, 255);
    couleur[324] = ZARN_rgba(187, 255, 255, 255);
    couleur[325] = ZARN_rgba(174, 238, 238, 255);
    couleur[326] = ZARN_rgba(150, 205, 205, 255);
    couleur[327] = ZARN_rgba(102, 139, 139, 255);
    couleur[328] = ZARN_rgba(152, 245, 255, 255);
    couleur[329] = ZARN_rgba(142, 229, 238, 255);
    couleur[330] = ZARN_rgba(122, 197, 205, 255);
    couleur[331] = ZARN_rgba(83, 134, 139, 255);
    couleur[332] = ZARN_rgba(0, 245, 255, 255);
    couleur[333] = ZARN_rgba(0, 229, 238, 255);
    couleur[334] = ZARN_rgba(0, 197, 205, 255);
    couleur[335] = ZARN_rgba(0, 134, 139, 255);
    couleur[336] = ZARN_rgba(0, 255, 255, 255);
    couleur[337] = ZARN_rgba(0, 238, 238, 255);
    couleur[338] = ZARN_rgba(0, 205, 205, 255);
    couleur[339] = ZARN_rgba(0, 139, 139, 255);
    // Despite its name, DARKSLATEGRAY1 is a bright cyan tone, (151, 255, 255), where
    // DARK_SLATE_GRAY, at 41, is (47, 79, 79). The word DARK belongs to the name of the family and
    // does not describe the shade.
    couleur[340] = ZARN_rgba(151, 255, 255, 255);
    couleur[341] = ZARN_rgba(141, 238, 238, 255);
    couleur[342] = ZARN_rgba(121, 205, 205, 255);
    couleur[343] = ZARN_rgba(82, 139, 139, 255);
    couleur[344] = ZARN_rgba(127, 255, 212, 255);
    couleur[345] = ZARN_rgba(118, 238, 198, 255);
    couleur[346] = ZARN_rgba(102, 205, 170, 255);
    couleur[347] = ZARN_rgba(69, 139, 116, 255);
    couleur[348] = ZARN_rgba(193, 255, 193, 255);
    couleur[349] = ZARN_rgba(180, 238, 180, 255);
    couleur[350] = ZARN_rgba(155, 205, 155, 255);
    couleur[351] = ZARN_rgba(105, 139, 105, 255);
    couleur[352] = ZARN_rgba(84, 255, 159, 255);
    couleur[353] = ZARN_rgba(78, 238, 148, 255);
    couleur[354] = ZARN_rgba(67, 205, 128, 255);
    couleur[355] = ZARN_rgba(46, 139, 87, 255);
    couleur[356] = ZARN_rgba(154, 255, 154, 255);
    // PALEGREEN2 has the same value as LIGHT_GREEN, which closes the table at 750 and 751.
    // PALE_GREEN itself, at 126, is (152, 251, 152) and matches none of the four shades.
    couleur[357] = ZARN_rgba(144, 238, 144, 255);
    couleur[358] = ZARN_rgba(124, 205, 124, 255);
    couleur[359] = ZARN_rgba(84, 139, 84, 255);
    couleur[360] = ZARN_rgba(0, 255, 127, 255);
    couleur[361] = ZARN_rgba(0, 238, 118, 255);
    couleur[362] = ZARN_rgba(0, 205, 102, 255);
    couleur[363] = ZARN_rgba(0, 139, 69, 255);
    couleur[364] = ZARN_rgba(0, 255, 0, 255);
    couleur[365] = ZARN_rgba(0, 238, 0, 255);
    couleur[366] = ZARN_rgba(0, 205, 0, 255);
    couleur[367] = ZARN_rgba(0, 139, 0, 255);
    couleur[368] = ZARN_rgba(127, 255, 0, 255);
    couleur[369] = ZARN_rgba(118, 238, 0, 255);
    couleur[370] = ZARN_rgba(102, 205, 0, 255);
    couleur[371] = ZARN_rgba(69, 139, 0, 255);
    // The two names OLIVE_DRAB and OLIVEDRAB, at 144 and 145, hold the much darker (107, 142, 35).
    // The closest shade is the fourth one, (105, 139, 34), and not this first one.
    couleur[372] = ZARN_rgba(192, 255, 62, 255);
    couleur[373] = ZARN_rgba(179, 238, 58, 255);
    couleur[374] = ZARN_rgba(154, 205, 50, 255);
    couleur[375] = ZARN_rgba(105, 139, 34, 255);
    couleur[376] = ZARN_rgba(202, 255, 112, 255);
    couleur[377] = ZARN_rgba(188, 238, 104, 255);
    couleur[378] = ZARN_rgba(162, 205, 90, 255);
    couleur[379] = ZARN_rgba(110, 139, 61, 255);
    couleur[380] = ZARN_rgba(255, 246, 143, 255);
    couleur[381] = ZARN_rgba(238, 230, 133, 255);
    couleur[382] = ZARN_rgba(205, 198, 115, 255);
    couleur[383] = ZARN_rgba(139, 134, 78, 255);
    couleur[384] = ZARN_rgba(255, 236, 139, 255);
    couleur[385] = ZARN_rgba(238, 220, 130, 255);
    couleur[386] = ZARN_rgba(205, 190, 112, 255);
    couleur[387] = ZARN_rgba(139, 129, 76, 255);
    couleur[388] = ZARN_rgba(255, 255, 224, 255);
    couleur[389] = ZARN_rgba(238, 238, 209, 255);
    couleur[390] = ZARN_rgba(205, 205, 180, 255);
    couleur[391] = ZARN_rgba(139, 139, 122, 255);
    couleur[392] = ZARN_rgba(255, 255, 0, 255);
    couleur[393] = ZARN_rgba(238, 238, 0, 255);
    couleur[394] = ZARN_rgba(205, 205, 0, 255);
    couleur[395] = ZARN_rgba(139, 139, 0, 255);
    couleur[396] = ZARN_rgba(255, 215, 0, 255);
    couleur[397] = ZARN_rgba(238, 201, 0, 255);
    couleur[398] = ZARN_rgba(205, 173, 0, 255);
    couleur[399] = ZARN_rgba(139, 117, 0, 255);
    couleur[400] = ZARN_rgba(255, 193, 37, 255);
    couleur[401] = ZARN_rgba(238, 180, 34, 255);
    couleur[402] = ZARN_rgba(205, 155, 29, 255);
    couleur[403] = ZARN_rgba(139, 105, 20, 255);
    couleur[404] = ZARN_rgba(255, 185, 15, 255);
    couleur[405] = ZARN_rgba(238, 173, 14, 255);
    couleur[406] = ZARN_rgba(205, 149, 12, 255);
    couleur[407] = ZARN_rgba(139, 101, 8, 255);
    couleur[408] = ZARN_rgba(255, 193, 193, 255);
    couleur[409] = ZARN_rgba(238, 180, 180, 255);
    couleur[410] = ZARN_rgba(205, 155, 155, 255);
    couleur[411] = ZARN_rgba(139, 105, 105, 255);
    couleur[412] = ZARN_rgba(255, 106, 106, 255);
    couleur[413] = ZARN_rgba(238, 99, 99, 255);
    couleur[414] = ZARN_rgba(205, 85, 85, 255);
    couleur[415] = ZARN_rgba(139, 58, 58, 255);
    couleur[416] = ZARN_rgba(255, 130, 71, 255);
    couleur[417] = ZARN_rgba(238, 121, 66, 255);
    couleur[418] = ZARN_rgba(205, 104, 57, 255);
    couleur[419] = ZARN_rgba(139, 71, 38, 255);
    couleur[420] = ZARN_rgba(255, 211, 155, 255);
    couleur[421] = ZARN_rgba(238, 197, 145, 255);
    couleur[422] = ZARN_rgba(205, 170, 125, 255);
    couleur[423] = ZARN_rgba(139, 115, 85, 255);
    couleur[424] = ZARN_rgba(255, 231, 186, 255);
    couleur[425] = ZARN_rgba(238, 216, 174, 255);
    couleur[426] = ZARN_rgba(205, 186, 150, 255);
    couleur[427] = ZARN_rgba(139, 126, 102, 255);
    couleur[428] = ZARN_rgba(255, 165, 79, 255);
    couleur[429] = ZARN_rgba(238, 154, 73, 255);
    couleur[430] = ZARN_rgba(205, 133, 63, 255);
    couleur[431] = ZARN_rgba(139, 90, 43, 255);
    couleur[432] = ZARN_rgba(255, 127, 36, 255);
    couleur[433] = ZARN_rgba(238, 118, 33, 255);
    couleur[434] = ZARN_rgba(205, 102, 29, 255);
    couleur[435] = ZARN_rgba(139, 69, 19, 255);
    couleur[436] = ZARN_rgba(255, 48, 48, 255);
    couleur[437] = ZARN_rgba(238, 44, 44, 255);
    couleur[438] = ZARN_rgba(205, 38, 38, 255);
    couleur[439] = ZARN_rgba(139, 26, 26, 255);
    couleur[440] = ZARN_rgba(255, 64, 64, 255);
    couleur[441] = ZARN_rgba(238, 59, 59, 255);
    couleur[442] = ZARN_rgba(205, 51, 51, 255);
    couleur[443] = ZARN_rgba(139, 35, 35, 255);
    couleur[444] = ZARN_rgba(255, 140, 105, 255);
    couleur[445] = ZARN_rgba(238, 130, 98, 255);
    couleur[446] = ZARN_rgba(205, 112, 84, 255);
    couleur[447] = ZARN_rgba(139, 76, 57, 255);
    couleur[448] = ZARN_rgba(255, 160, 122, 255);
    couleur[449] = ZARN_rgba(238, 149, 114, 255);
    couleur[450] = ZARN_rgba(205, 129, 98, 255);
    couleur[451] = ZARN_rgba(139, 87, 66, 255);
    couleur[452] = ZARN_rgba(255, 165, 0, 255);
    couleur[453] = ZARN_rgba(238, 154, 0, 255);
    couleur[454] = ZARN_rgba(205, 133, 0, 255);
    couleur[455] = ZARN_rgba(139, 90, 0, 255);
    couleur[456] = ZARN_rgba(255, 127, 0, 255);
    couleur[457] = ZARN_rgba(238, 118, 0, 255);
    couleur[458] = ZARN_rgba(205, 102, 0, 255);
    couleur[459] = ZARN_rgba(139, 69, 0, 255);
    // CORAL1 and CORAL, at 187, are neighbours in colour but not equal: (255, 114, 86) against
    // (255, 127, 80).
    couleur[460] = ZARN_rgba(255, 114, 86, 255);
    couleur[461] = ZARN_rgba(238, 106, 80, 255);
    couleur[462] = ZARN_rgba(205, 91, 69, 255);
    couleur[463] = ZARN_rgba(139, 62, 47, 255);
    couleur[464] = ZARN_rgba(255, 99, 71, 255);
    couleur[465] = ZARN_rgba(238, 92, 66, 255);
    couleur[466] = ZARN_rgba(205, 79, 57, 255);
    couleur[467] = ZARN_rgba(139, 54, 38, 255);
    couleur[468] = ZARN_rgba(255, 69, 0, 255);
    couleur[469] = ZARN_rgba(238, 64, 0, 255);
    couleur[470] = ZARN_rgba(205, 55, 0, 255);
    couleur[471] = ZARN_rgba(139, 37, 0, 255);
    // The red family mirrors the blue one, with the four levels in the red channel. RED1 equals
    // RED, at 193, and RED4 equals DARK_RED, at 748.
    couleur[472] = ZARN_rgba(255, 0, 0, 255);
    couleur[473] = ZARN_rgba(238, 0, 0, 255);
    couleur[474] = ZARN_rgba(205, 0, 0, 255);
    couleur[475] = ZARN_rgba(139, 0, 0, 255);
    // The families do not follow the order of the plain names: DEEPPINK comes before HOTPINK here,
    // while HOT_PINK, at 194, comes before DEEP_PINK, at 196. Deducing the place of a family from
    // the first part of the table would swap these two.
    couleur[476] = ZARN_rgba(255, 20, 147, 255);
    couleur[477] = ZARN_rgba(238, 18, 137, 255);
    couleur[478] = ZARN_rgba(205, 16, 118, 255);
    couleur[479] = ZARN_rgba(139, 10, 80, 255);
    couleur[480] = ZARN_rgba(255, 110, 180, 255);
    couleur[481] = ZARN_rgba(238, 106, 167, 255);
    couleur[482] = ZARN_rgba(205, 96, 144, 255);
    couleur[483] = ZARN_rgba(139, 58, 98, 255);
    couleur[484] = ZARN_rgba(255, 181, 197, 255);
    couleur[485] = ZARN_rgba(238, 169, 184, 255);
    couleur[486] = ZARN_rgba(205, 145, 158, 255);
    couleur[487] = ZARN_rgba(139, 99, 108, 255);
    couleur[488] = ZARN_rgba(255, 174, 185, 255);
    couleur[489] = ZARN_rgba(238, 162, 173, 255);
    couleur[490] = ZARN_rgba(205, 140, 149, 255);
    couleur[491] = ZARN_rgba(139, 95, 101, 255);
    couleur[492] = ZARN_rgba(255, 130, 171, 255);
    couleur[493] = ZARN_rgba(238, 121, 159, 255);
    couleur[494] = ZARN_rgba(205, 104, 137, 255);
    couleur[495] = ZARN_rgba(139, 71, 93, 255);
    couleur[496] = ZARN_rgba(255, 52, 179, 255);
    couleur[497] = ZARN_rgba(238, 48, 167, 255);
    couleur[498] = ZARN_rgba(205, 41, 144, 255);
    couleur[499] = ZARN_rgba(139, 28, 98, 255);
    couleur[500] = ZARN_rgba(255, 62, 150, 255);
    couleur[501] = ZARN_rgba(238, 58, 140, 255);
    couleur[502] = ZARN_rgba(205, 50, 120, 255);
    couleur[503] = ZARN_rgba(139, 34, 82, 255);
    // MAGENTA1 equals MAGENTA, at 208, and the fourth shade, (139, 0, 139), is the value that
    // DARK_MAGENTA takes at 746.
    couleur[504] = ZARN_rgba(255, 0, 255, 255);
    couleur[505] = ZARN_rgba(238, 0, 238, 255);
    couleur[506] = ZARN_rgba(205, 0, 205, 255);
    couleur[507] = ZARN_rgba(139, 0, 139, 255);
    couleur[508] = ZARN_rgba(255, 131, 250, 255);
    couleur[509] = ZARN_rgba(238, 122, 233, 255);
    couleur[510] = ZARN_rgba(205, 105, 201, 255);
    couleur[511] = ZARN_rgba(139, 71, 137, 255);
    couleur[512] = ZARN_rgba(255, 187, 255, 255);
    couleur[513] = ZARN_rgba(238, 174, 238, 255);
    couleur[514] = ZARN_rgba(205, 150, 205, 255);
    couleur[515] = ZARN_rgba(139, 102, 139, 255);
    couleur[516] = ZARN_rgba(224, 102, 255, 255);
    couleur[517] = ZARN_rgba(209, 95, 238, 255);
    couleur[518] = ZARN_rgba(180, 82, 205, 255);
    couleur[519] = ZARN_rgba(122, 55, 139, 255);
    couleur[520] = ZARN_rgba(191, 62, 255, 255);
    couleur[521] = ZARN_rgba(178, 58, 238, 255);
    couleur[522] = ZARN_rgba(154, 50, 205, 255);
    couleur[523] = ZARN_rgba(104, 34, 139, 255);
    couleur[524] = ZARN_rgba(155, 48, 255, 255);
    couleur[525] = ZARN_rgba(145, 44, 238, 255);
    couleur[526] = ZARN_rgba(125, 38, 205, 255);
    couleur[527] = ZARN_rgba(85, 26, 139, 255);
    couleur[528] = ZARN_rgba(171, 130, 255, 255);
    couleur[529] = ZARN_rgba(159, 121, 238, 255);
    couleur[530] = ZARN_rgba(137, 104, 205, 255);
    couleur[531] = ZARN_rgba(93, 71, 139, 255);
    // Last family of four: 78 * 4 = 312 entries counted from 224 lead to 536, where the scale of
    // greys begins.
    couleur[532] = ZARN_rgba(255, 225, 255, 255);
    couleur[533] = ZARN_rgba(238, 210, 238, 255);
    couleur[534] = ZARN_rgba(205, 181, 205, 255);
    couleur[535] = ZARN_rgba(139, 123, 139, 255);
    // Another rule starts here: level n, from 0 to 100, has GRAYn at 536 + 2 * n and GREYn just
    // after it. GRAY25 is thus at 586 and GREY25 at 587. The two spellings alternate one by one,
    // unlike entries 41 to 56, where the two GRAY forms come before the two GREY ones. Level 0 is
    // black, the same value as entry 40.
    couleur[536] = ZARN_rgba(0, 0, 0, 255);
    couleur[537] = ZARN_rgba(0, 0, 0, 255);
    // The number is a percentage of white brought to the range 0 to 255: 1 % is 2.55, rounded to
    // 3, and 2 % is 5.1, rounded to 5. The three channels are equal, which makes the colour
    // neutral, and neighbouring levels are 2 or 3 units apart.
    couleur[538] = ZARN_rgba(3, 3, 3, 255);
    couleur[539] = ZARN_rgba(3, 3, 3, 255);
    couleur[540] = ZARN_rgba(5, 5, 5, 255);
    couleur[541] = ZARN_rgba(5, 5, 5, 255);
    couleur[542] = ZARN_rgba(8, 8, 8, 255);
    couleur[543] = ZARN_rgba(8, 8, 8, 255);
    couleur[544] = ZARN_rgba(10, 10, 10, 255);
    couleur[545] = ZARN_rgba(10, 10, 10, 255);
    couleur[546] = ZARN_rgba(13, 13, 13, 255);
    couleur[547] = ZARN_rgba(13, 13, 13, 255);
    couleur[548] = ZARN_rgba(15, 15, 15, 255);
    couleur[549] = ZARN_rgba(15, 15, 15, 255);
    couleur[550] = ZARN_rgba(18, 18, 18, 255);
    couleur[551] = ZARN_rgba(18, 18, 18, 255);
    couleur[552] = ZARN_rgba(20, 20, 20, 255);
    couleur[553] = ZARN_rgba(20, 20, 20, 255);
    couleur[554] = ZARN_rgba(23, 23, 23, 255);
    couleur[555] = ZARN_rgba(23, 23, 23, 255);
    // Level 10 is exactly 25.5 and is rounded up to 26. The other levels that fall on a half do
    // not all follow it, as level 50 shows further on.
    couleur[556] = ZARN_rgba(26, 26, 26, 255);
    couleur[557] = ZARN_rgba(26, 26, 26, 255);
    couleur[558] = ZARN_rgba(28, 28, 28, 255);
    couleur[559] = ZARN_rgba(28, 28, 28, 255);
    couleur[560] = ZARN_rgba(31, 31, 31, 255);
    couleur[561] = ZARN_rgba(31, 31, 31, 255);
    couleur[562] = ZARN_rgba(33, 33, 33, 255);
    couleur[563] = ZARN_rgba(33, 33, 33, 255);
    couleur[564] = ZARN_rgba(36, 36, 36, 255);
    couleur[565] = ZARN_rgba(36, 36, 36, 255);
    couleur[566] = ZARN_rgba(38, 38, 38, 255);
    couleur[567] = ZARN_rgba(38, 38, 38, 255);
    couleur[568] = ZARN_rgba(41, 41, 41, 255);
    couleur[569] = ZARN_rgba(41, 41, 41, 255);
    couleur[570] = ZARN_rgba(43, 43, 43, 255);
    couleur[571] = ZARN_rgba(43, 43, 43, 255);
    couleur[572] = ZARN_rgba(46, 46, 46, 255);
    couleur[573] = ZARN_rgba(46, 46, 46, 255);
    couleur[574] = ZARN_rgba(48, 48, 48, 255);
    couleur[575] = ZARN_rgba(48, 48, 48, 255);
    couleur[576] = ZARN_rgba(51, 51, 51, 255);
    couleur[577] = ZARN_rgba(51, 51, 51, 255);
    couleur[578] = ZARN_rgba(54, 54, 54, 255);
    couleur[579] = ZARN_rgba(54, 54, 54, 255);
    couleur[580] = ZARN_rgba(56, 56, 56, 255);
    couleur[581] = ZARN_rgba(56, 56, 56, 255);
    couleur[582] = ZARN_rgba(59, 59, 59, 255);
    couleur[583] = ZARN_rgba(59, 59, 59, 255);
    couleur[584] = ZARN_rgba(61, 61, 61, 255);
    couleur[585] = ZARN_rgba(61, 61, 61, 255);
    couleur[586] = ZARN_rgba(64, 64, 64, 255);
    couleur[587] = ZARN_rgba(64, 64, 64, 255);
    couleur[588] = ZARN_rgba(66, 66, 66, 255);
    couleur[589] = ZARN_rgba(66, 66, 66, 255);
    couleur[590] = ZARN_rgba(69, 69, 69, 255);
    couleur[591] = ZARN_rgba(69, 69, 69, 255);
    couleur[592] = ZARN_rgba(71, 71, 71, 255);
    couleur[593] = ZARN_rgba(71, 71, 71, 255);
    couleur[594] = ZARN_rgba(74, 74, 74, 255);
    couleur[595] = ZARN_rgba(74, 74, 74, 255);
    couleur[596] = ZARN_rgba(77, 77, 77, 255);
    couleur[597] = ZARN_rgba(77, 77, 77, 255);
    couleur[598] = ZARN_rgba(79, 79, 79, 255);
    couleur[599] = ZARN_rgba(79, 79, 79, 255);
    couleur[600] = ZARN_rgba(82, 82, 82, 255);
    couleur[601] = ZARN_rgba(82, 82, 82, 255);
    couleur[602] = ZARN_rgba(84, 84, 84, 255);
    couleur[603] = ZARN_rgba(84, 84, 84, 255);
    couleur[604] = ZARN_rgba(87, 87, 87, 255);
    couleur[605] = ZARN_rgba(87, 87, 87, 255);
    couleur[606] = ZARN_rgba(89, 89, 89, 255);
    couleur[607] = ZARN_rgba(89, 89, 89, 255);
    couleur[608] = ZARN_rgba(92, 92, 92, 255);
    couleur[609] = ZARN_rgba(92, 92, 92, 255);
    couleur[610] = ZARN_rgba(94, 94, 94, 255);
    couleur[611] = ZARN_rgba(94, 94, 94, 255);
    couleur[612] = ZARN_rgba(97, 97, 97, 255);
    couleur[613] = ZARN_rgba(97, 97, 97, 255);
    couleur[614] = ZARN_rgba(99, 99, 99, 255);
    couleur[615] = ZARN_rgba(99, 99, 99, 255);
    couleur[616] = ZARN_rgba(102, 102, 102, 255);
    couleur[617] = ZARN_rgba(102, 102, 102, 255);
    // Level 41 is 104.55, rounded to 105, which is also the value of DIM_GRAY and its three other
    // spellings, at 45 to 48.
    couleur[618] = ZARN_rgba(105, 105, 105, 255);
    couleur[619] = ZARN_rgba(105, 105, 105, 255);
    couleur[620] = ZARN_rgba(107, 107, 107, 255);
    couleur[621] = ZARN_rgba(107, 107, 107, 255);
    couleur[622] = ZARN_rgba(110, 110, 110, 255);
    couleur[623] = ZARN_rgba(110, 110, 110, 255);
    couleur[624] = ZARN_rgba(112, 112, 112, 255);
    couleur[625] = ZARN_rgba(112, 112, 112, 255);
    couleur[626] = ZARN_rgba(115, 115, 115, 255);
    couleur[627] = ZARN_rgba(115, 115, 115, 255);
    couleur[628] = ZARN_rgba(117, 117, 117, 255);
    couleur[629] = ZARN_rgba(117, 117, 117, 255);
    couleur[630] = ZARN_rgba(120, 120, 120, 255);
    couleur[631] = ZARN_rgba(120, 120, 120, 255);
    couleur[632] = ZARN_rgba(122, 122, 122, 255);
    couleur[633] = ZARN_rgba(122, 122, 122, 255);
    couleur[634] = ZARN_rgba(125, 125, 125, 255);
    couleur[635] = ZARN_rgba(125, 125, 125, 255);
    // Level 50 is exactly 127.5 and is stored as 127, whereas levels 10, 30 and 70 were rounded up
    // to 26, 77 and 179. Level 90, at 716, goes down as well, from 229.5 to 229. Replacing the
    // scale by one plain rounding formula would therefore change some of these entries by one
    // unit.
    couleur[636] = ZARN_rgba(127, 127, 127, 255);
    couleur[637] = ZARN_rgba(127, 127, 127, 255);
    couleur[638] = ZARN_rgba(130, 130, 130, 255);
    couleur[639] = ZARN_rgba(130, 130, 130, 255);
    couleur[640] = ZARN_rgba(133, 133, 133, 255);
    couleur[641] = ZARN_rgba(133, 133, 133, 255);
    couleur[642] = ZARN_rgba(135, 135, 135, 255);
    couleur[643] = ZARN_rgba(135, 135, 135, 255);
    couleur[644] = ZARN_rgba(138, 138, 138, 255);
    couleur[645] = ZARN_rgba(138, 138, 138, 255);
    couleur[646] = ZARN_rgba(140, 140, 140, 255);
    couleur[647] = ZARN_rgba(140, 140, 140, 255);
    couleur[648] = ZARN_rgba(143, 143, 143, 255);
    couleur[649] = ZARN_rgba(143, 143, 143, 255);
    couleur[650] = ZARN_rgba(145, 145, 145, 255);
    couleur[651] = ZARN_rgba(145, 145, 145, 255);
    couleur[652] = ZARN_rgba(148, 148, 148, 255);
    couleur[653] = ZARN_rgba(148, 148, 148, 255);
    couleur[654] = ZARN_rgba(150, 150, 150, 255);
    couleur[655] = ZARN_rgba(150, 150, 150, 255);
    couleur[656] = ZARN_rgba(153, 153, 153, 255);
    couleur[657] = ZARN_rgba(153, 153, 153, 255);
    couleur[658] = ZARN_rgba(156, 156, 156, 255);
    couleur[659] = ZARN_rgba(156, 156, 156, 255);
    couleur[660] = ZARN_rgba(158, 158, 158, 255);
    couleur[661] = ZARN_rgba(158, 158, 158, 255);
    couleur[662] = ZARN_rgba(161, 161, 161, 255);
    couleur[663] = ZARN_rgba(161, 161, 161, 255);
    couleur[664] = ZARN_rgba(163, 163, 163, 255);
    couleur[665] = ZARN_rgba(163, 163, 163, 255);
    couleur[666] = ZARN_rgba(166, 166, 166, 255);
    couleur[667] = ZARN_rgba(166, 166, 166, 255);
    couleur[668] = ZARN_rgba(168, 168, 168, 255);
    couleur[669] = ZARN_rgba(168, 168, 168, 255);
    couleur[670] = ZARN_rgba(171, 171, 171, 255);
    couleur[671] = ZARN_rgba(171, 171, 171, 255);
    couleur[672] = ZARN_rgba(173, 173, 173, 255);
    couleur[673] = ZARN_rgba(173, 173, 173, 255);
    couleur[674] = ZARN_rgba(176, 176, 176, 255);
    couleur[675] = ZARN_rgba(176, 176, 176, 255);
    couleur[676] = ZARN_rgba(179, 179, 179, 255);
    couleur[677] = ZARN_rgba(179, 179, 179, 255);
    couleur[678] = ZARN_rgba(181, 181, 181, 255);
    couleur[679] = ZARN_rgba(181, 181, 181, 255);
    couleur[680] = ZARN_rgba(184, 184, 184, 255);
    couleur[681] = ZARN_rgba(184, 184, 184, 255);
    couleur[682] = ZARN_rgba(186, 186, 186, 255);
    couleur[683] = ZARN_rgba(186, 186, 186, 255);
    couleur[684] = ZARN_rgba(189, 189, 189, 255);
    couleur[685] = ZARN_rgba(189, 189, 189, 255);
    couleur[686] = ZARN_rgba(191, 191, 191, 255);
    couleur[687] = ZARN_rgba(191, 191, 191, 255);
    couleur[688] = ZARN_rgba(194, 194, 194, 255);
    couleur[689] = ZARN_rgba(194, 194, 194, 255);
    couleur[690] = ZARN_rgba(196, 196, 196, 255);
    couleur[691] = ZARN_rgba(196, 196, 196, 255);
    couleur[692] = ZARN_rgba(199, 199, 199, 255);
    couleur[693] = ZARN_rgba(199, 199, 199, 255);
    couleur[694] = ZARN_rgba(201, 201, 201, 255);
    couleur[695] = ZARN_rgba(201, 201, 201, 255);
    couleur[696] = ZARN_rgba(204, 204, 204, 255);
    couleur[697] = ZARN_rgba(204, 204, 204, 255);
    couleur[698] = ZARN_rgba(207, 207, 207, 255);
    couleur[699] = ZARN_rgba(207, 207, 207, 255);
    couleur[700] = ZARN_rgba(209, 209, 209, 255);
    couleur[701] = ZARN_rgba(209, 209, 209, 255);
    couleur[702] = ZARN_rgba(212, 212, 212, 255);
    couleur[703] = ZARN_rgba(212, 212, 212, 255);
    couleur[704] = ZARN_rgba(214, 214, 214, 255);
    couleur[705] = ZARN_rgba(214, 214, 214, 255);
    couleur[706] = ZARN_rgba(217, 217, 217, 255);
    couleur[707] = ZARN_rgba(217, 217, 217, 255);
    couleur[708] = ZARN_rgba(219, 219, 219, 255);
    couleur[709] = ZARN_rgba(219, 219, 219, 255);
    couleur[710] = ZARN_rgba(222, 222, 222, 255);
    couleur[711] = ZARN_rgba(222, 222, 222, 255);
    couleur[712] = ZARN_rgba(224, 224, 224, 255);
    couleur[713] = ZARN_rgba(224, 224, 224, 255);
    couleur[714] = ZARN_rgba(227, 227, 227, 255);
    couleur[715] = ZARN_rgba(227, 227, 227, 255);
    couleur[716] = ZARN_rgba(229, 229, 229, 255);
    couleur[717] = ZARN_rgba(229, 229, 229, 255);
    couleur[718] = ZARN_rgba(232, 232, 232, 255);
    couleur[719] = ZARN_rgba(232, 232, 232, 255);
    couleur[720] = ZARN_rgba(235, 235, 235, 255);
    couleur[721] = ZARN_rgba(235, 235, 235, 255);
    couleur[722] = ZARN_rgba(237, 237, 237, 255);
    couleur[723] = ZARN_rgba(237, 237, 237, 255);
    couleur[724] = ZARN_rgba(240, 240, 240, 255);
    couleur[725] = ZARN_rgba(240, 240, 240, 255);
    couleur[726] = ZARN_rgba(242, 242, 242, 255);
    couleur[727] = ZARN_rgba(242, 242, 242, 255);
    // Level 96 is 244.8, rounded to 245, the value of WHITE_SMOKE, at 3 and 4.
    couleur[728] = ZARN_rgba(245, 245, 245, 255);
    // Entry 729 is 27 * 27, the first cell of the last line, drawn at y = 459. From here to 751
    // there are 23 cells, so columns 23 to 26 of that line stay black.
    couleur[729] = ZARN_rgba(245, 245, 245, 255);
    couleur[730] = ZARN_rgba(247, 247, 247, 255);
    couleur[731] = ZARN_rgba(247, 247, 247, 255);
    couleur[732] = ZARN_rgba(250, 250, 250, 255);
    couleur[733] = ZARN_rgba(250, 250, 250, 255);
    couleur[734] = ZARN_rgba(252, 252, 252, 255);
    couleur[735] = ZARN_rgba(252, 252, 252, 255);
    // Level 100 gives 255, plain white. The 101 levels in two spellings take 202 entries, and 536
    // + 202 = 738 is where the scale ends.
    couleur[736] = ZARN_rgba(255, 255, 255, 255);
    couleur[737] = ZARN_rgba(255, 255, 255, 255);
    // Names without a digit come back for the last 14 entries, so the plain names are split
    // between the two ends of the table. DARK_GREY, at 169, is darker than the GREY of entry 58,
    // at 190; in CSS, where gray is 128, the darkgray of the same value is the lighter of the two.
    // It lies between levels 66 and 67 of the scale, 168 and 171, and matches neither.
    couleur[738] = ZARN_rgba(169, 169, 169, 255);
    couleur[739] = ZARN_rgba(169, 169, 169, 255);
    couleur[740] = ZARN_rgba(169, 169, 169, 255);
    couleur[741] = ZARN_rgba(169, 169, 169, 255);
    // DARK_BLUE repeats BLUE4, at 287. The next three names do the same with the fourth shade of
    // their own family, which is why their strongest channels are at 139.
    couleur[742] = ZARN_rgba(0, 0, 139, 255);
    couleur[743] = ZARN_rgba(0, 0, 139, 255);
    // DARK_CYAN is CYAN4, at 339, with green and blue both at 139.
    couleur[744] = ZARN_rgba(0, 139, 139, 255);
    couleur[745] = ZARN_rgba(0, 139, 139, 255);
    couleur[746] = ZARN_rgba(139, 0, 139, 255);
    couleur[747] = ZARN_rgba(139, 0, 139, 255);
    // DARK_RED is RED4, at 475; the two spellings take 748 and 749.
    couleur[748] = ZARN_rgba(139, 0, 0, 255);
    couleur[749] = ZARN_rgba(139, 0, 0, 255);
    // LIGHT_GREEN breaks the series of fourth shades: it repeats PALEGREEN2, at 357, and so has
    // 238 for its strongest channel.
    couleur[750] = ZARN_rgba(144, 238, 144, 255);
    couleur[751] = ZARN_rgba(144, 238, 144, 255);
    // FIN des couleurs générées

    ZARN_create_window("beginner - 9 - colors", "colors", largeur, hauteur);

    // Boucle : chaque tour demande deux clics, le premier choisit, le second efface le cadre.
    while (1) {
        // La grille : la case i est à la colonne i % 27 et à la ligne i / 27.
        ZARN_draw_filled_rectangle(0, 0, largeur, hauteur, ZARN_rgba(0, 0, 0, 255));
        // The whole grid is drawn again at each turn, since this is what removes the frame left by
        // the previous choice: nothing keeps a copy of the pixels it covered. The bound is the
        // size of the two tables; a larger one would read past the end of couleur, a smaller one
        // would leave black cells that still answer a click.
        for (int i = 0; i < 752; i++) {
            ZARN_draw_filled_rectangle(largeur_case * (i % nb_case_largeur),
                                       hauteur_case * (i / nb_case_largeur), largeur_case,
                                       hauteur_case, couleur[i]);
        }
        // The update comes after the 752 cells and before the wait. One update per grid shows it
        // in one go, and without it the user would be asked to click on a picture not yet
        // displayed.
        ZARN_actualise_window();

        // Le clic qui choisit : divisions entières, pour retrouver la ligne et la colonne.
        // À droite de la grille, la colonne vaut 27 : c'est la case 0 de la ligne suivante.
        ZARN_wait_mouse(&x, &y);
        couleur_obtenu = nb_case_largeur * (y / hauteur_case) + (x / largeur_case);
        if (couleur_obtenu <= 751) {
            // The terminal keeps one line per accepted choice, so the names stay readable after
            // the frame has gone. The name goes through "%s" and points to a literal of the table:
            // there is nothing to copy or to free.
            printf("Couleur : %s \n", couleur_string[couleur_obtenu]);
            // The frame is drawn over the grid, in the top left corner whatever the cell chosen,
            // so it hides the first colours until the next turn. Its three colours are fixed: the
            // chosen colour is given by its name and not used to paint the frame. The 9 is the
            // space between lines, without visible use here since a name fits on one line.
            ZARN_draw_adapted_text_box(0, 0, couleur_string[couleur_obtenu], 9,
                                       ZARN_rgba(255, 0, 0, 255), ZARN_rgba(0, 255, 0, 255),
                                       ZARN_rgba(0, 0, 0, 255), ZARN_TEXT_CENTER);
        }
        // Placed outside the test, so it also runs after a click with no colour, when it shows the
        // same grid again. The rest of the turn is then unchanged: a second click is still awaited
        // before a new choice can be made.
        ZARN_actualise_window();

        // Le clic qui efface le cadre : sa position ne sert pas.
        ZARN_wait_mouse(&x, &y);
    }
}
