#include "core/PoolKey.h"

#include <mutex>
#include <set>

namespace pelagic {

const std::string& PoolKey::Empty() {
    static const std::string* empty = &Intern(std::string());
    return *empty;
}

const std::string& PoolKey::Intern(const std::string& name) {
    // Never freed: keys outlive every record that holds one, statics included.
    static auto* names = new std::set<std::string, std::less<>>();
    static std::mutex guard;
    std::lock_guard lock(guard);
    return *names->insert(name).first;
}

}  // namespace pelagic
