// Putting values into links: what goes into a query string is percent-encoded, so a value can
// never add a parameter or end the address.
#pragma once

#include <string>
#include <string_view>

namespace pelagic {

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX. Ordinary
// package identifiers come out unchanged.
std::string PercentEncode(std::string_view value);

}  // namespace pelagic
