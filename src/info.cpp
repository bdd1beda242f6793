// Library information: the library's name, version, licence and source address, fixed when
// it is built (the version and address come from the generated build_info.h). No state.

#include "build_info.h"
#include "internal.h"

extern "C" {

const char* ZARN_get_package_name(void) { return "ZARN"; }

const char* ZARN_get_version(void) { return ZARN_BUILD_VERSION; }

const char* ZARN_get_licence(void) { return "GNU GPL v3+"; }

const char* ZARN_get_web_distribution(void) { return ZARN_BUILD_SOURCE_URL; }

}  // extern "C"
