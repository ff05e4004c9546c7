// Names for the rows of a table of cases: a row's `what` with every character that a test name
// may not hold replaced by '_', so a failing row is named after what it tries.
#pragma once

#include <cctype>
#include <string>

namespace engine::testing {

struct NameFromWhat {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    }
};

}  // namespace engine::testing
