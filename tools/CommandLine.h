#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// The program's arguments when there are exactly as many as the usage names ("<resources
// folder>"); otherwise the usage goes to standard error and there are none.
std::optional<std::vector<std::string>> arguments(int argc, char** argv,
                                                  std::initializer_list<const char*> names);

} // namespace tools
