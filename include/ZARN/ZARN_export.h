/* ZARN : les marques qui ouvrent et ferment les déclarations de chaque en-tête. Elles donnent
 * aux fonctions l'édition de liens du C dans les programmes en C++, et les gardent visibles
 * hors de la bibliothèque partagée, dont les autres symboles sont cachés. */
#ifndef ZARN_EXPORT_H
#define ZARN_EXPORT_H

#if defined(__GNUC__) && __GNUC__ >= 4
#define ZARN_VISIBLE_PUSH _Pragma("GCC visibility push(default)")
#define ZARN_VISIBLE_POP _Pragma("GCC visibility pop")
#else
#define ZARN_VISIBLE_PUSH
#define ZARN_VISIBLE_POP
#endif

#ifdef __cplusplus
#define ZARN_BEGIN_DECLS extern "C" { ZARN_VISIBLE_PUSH
#define ZARN_END_DECLS ZARN_VISIBLE_POP }
#else
#define ZARN_BEGIN_DECLS ZARN_VISIBLE_PUSH
#define ZARN_END_DECLS ZARN_VISIBLE_POP
#endif

#endif
