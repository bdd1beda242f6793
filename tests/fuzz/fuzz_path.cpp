// Fuzzes the path functions on arbitrary bytes: the input is split at its NUL bytes into up to
// four strings, which are joined, split and tested.
#include <cstdlib>
#include <string>
#include <vector>

#include "ZARN/ZARN_path.h"
#include "common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4) parts.emplace_back();
        else parts.back().push_back(char(data[i]));
    }
    for (const std::string& part : parts) {
        const char* p = part.c_str();
        (void)ZARN_path_is_absolute(p);
        (void)ZARN_path_is_relative(p);
        (void)ZARN_path_exists(p);
        (void)ZARN_path_is_a_file(p);
        (void)ZARN_path_is_a_directory(p);
        char* base = ZARN_get_base_name(p);
        char* parent = ZARN_get_directory_name(p);
        // and the parts that the split gives, split again
        if (parent) free(ZARN_get_directory_name(parent));
        if (base) free(ZARN_get_base_name(base));
        free(base);
        free(parent);
    }
    const char* a = parts[0].c_str();
    const char* b = parts.size() > 1 ? parts[1].c_str() : nullptr;
    const char* c = parts.size() > 2 ? parts[2].c_str() : nullptr;
    const char* d = parts.size() > 3 ? parts[3].c_str() : nullptr;
    free(ZARN_build_path(a, nullptr));
    free(ZARN_build_path(a, b, nullptr));
    free(ZARN_build_path(a, b, c, nullptr));
    free(ZARN_build_path(a, b, c, d, nullptr));
    return 0;
}
