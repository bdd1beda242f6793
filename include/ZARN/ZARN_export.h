/* ZARN: the marks that open and close the declarations of each public header. They give the
 * functions C linkage in C++ programs, and keep them visible outside the shared library,
 * whose other symbols are hidden. */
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
