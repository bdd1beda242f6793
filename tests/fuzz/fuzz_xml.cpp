// Fuzzes the XML loader and its three getters. The input's first line holds the paths to read,
// separated by '|' (none: a few general ones); the rest of the input is the XML file.
#include <cstdlib>
#include <string>
#include <vector>

#include "ZARN/ZARN_xml.h"
#include "common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t end_of_line = input.find('\n');
    std::string first = end_of_line == std::string::npos ? std::string() : input.substr(0, end_of_line);
    std::string document = end_of_line == std::string::npos ? input : input.substr(end_of_line + 1);

    std::vector<std::string> paths;
    for (size_t start = 0; start < first.size() && paths.size() < 8;) {
        size_t bar = first.find('|', start);
        if (bar == std::string::npos) bar = first.size();
        paths.push_back(first.substr(start, bar - start));
        start = bar + 1;
    }
    if (paths.empty()) paths = {"/*", "/*/*", "//*[2]", "/*/@*", "//text()"};

    ZARN_Xml* xml = ZARN_load_xml(fuzz::write_file("input.xml", document).c_str());
    for (const std::string& path : paths) {
        free(ZARN_get_string_value_from_xml(xml, nullptr, path.c_str()));
        (void)ZARN_get_integer_value_from_xml(xml, nullptr, path.c_str());
        (void)ZARN_get_double_value_from_xml(xml, nullptr, path.c_str());
    }
    ZARN_free_xml(xml);
    return 0;
}
