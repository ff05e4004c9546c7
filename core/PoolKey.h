// The name of an object pool category, as records that point into the pool keep it: a string
// that is copied, compared and assigned like one, stored as a pointer to the one copy of that
// name the game keeps. A crowd of creatures each holding its category this way holds a pointer
// each, not a string each.
#pragma once

#include <string>
#include <string_view>

namespace pelagic {

class PoolKey {
public:
    PoolKey() : name_(&Empty()) {}
    // Implicit both ways: a key reads and is written as the string it is.
    PoolKey(const std::string& name) : name_(&Intern(name)) {}

    const std::string& str() const { return *name_; }
    operator const std::string&() const { return *name_; }
    bool empty() const { return name_->empty(); }

    // One stored copy per name, so equal keys hold the same pointer.
    friend bool operator==(const PoolKey& a, const PoolKey& b) { return a.name_ == b.name_; }
    friend bool operator==(const PoolKey& a, std::string_view b) { return *a.name_ == b; }

private:
    static const std::string& Empty();
    // The stored copy of `name`, made on first use and kept for the whole run (a game has a
    // few dozen categories).
    static const std::string& Intern(const std::string& name);

    const std::string* name_;
};

}  // namespace pelagic
