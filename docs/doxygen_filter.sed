# Turns the plain comments of the public headers into the documentation comments that Doxygen
# reads: the first comment of a header describes the file, a comment at the start of a line
# documents what follows it, a comment after code on its line documents that code. Section
# rules (/* ----- ...) and the marks around generated parts (/* DÉBUT ..., /* FIN ...) stay
# plain comments.
/^[[:space:]]*\/\* ---/b
/^[[:space:]]*\/\* \(DÉBUT\|FIN\) /b
1s|^/\* \(.*\)$|/** @file\n * \1|
1b
s|^\([[:space:]]*\)/\* |\1/** |
s|^\([[:space:]]*\)/\*$|\1/**|
s|\([^[:space:]/][[:space:]]*\)/\* \(.*\*/\)[[:space:]]*$|\1/**< \2|
